/*
 * Draws one owned piece of equipment in the grid and passes presses on to the screen. The cell
 * holds only the piece's id, so onRefresh looks the piece up again through the current player each
 * time it runs. OnCreateComplete has to fetch the widgets before its first onRefresh, because
 * until then the widget pointers are null and the setters skip them.
 */
#include "game/screens/growth/equip_cell.hpp"

#include <string>

#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/growth/ui_equip_view.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

EquipCell::EquipCell(int64_t equipId, UIEquipView* mainView) : equipId(equipId), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/EquipCell";
}

void EquipCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  ClickBtn = UIUtil::FindScaleButton(obj, "ClickBtn");
  EquipBg = UIUtil::FindImage(obj, "EquipBg");
  EquipImg = UIUtil::FindImage(obj, "EquipImg");
  EquipLevel = UIUtil::FindText(obj, "EquipLevel");
  UpgradeLevel = UIUtil::FindText(obj, "UpgradeLevel");
  LockState = UIUtil::FindText(obj, "LockState");
  if (ClickBtn) ClickBtn->onClick.addListener([this] { onClickBtnClick(); });
  onRefresh();
}

// With no player, or when the id no longer finds a piece, the cell keeps the look it last had.
void EquipCell::onRefresh() {
  PlyPlayer* player = DataManager::Instance().player.get();
  const PlyEquip* equip = player ? player->getEquip(equipId) : nullptr;
  if (!equip) return;
  setSprite(EquipBg, MasterManager::getItemQualityPath(equip->quality));
  if (const MstEquipModel* model = MasterManager::Instance().getEquipModel(equip->model_id))
    setSprite(EquipImg, model->equip_path);
  setText(EquipLevel, std::to_string(equip->level) + "级");
  setShown(LockState, equip->is_lock == 1);
  // Below 1 the text is emptied rather than showing "0", which also clears a number drawn earlier.
  setText(UpgradeLevel, equip->upgrade_level >= 1 ? std::to_string(equip->upgrade_level) : std::string());
}

void EquipCell::onClickBtnClick() {
  if (mainView) mainView->onClickEquipBtn(equipId, this);
}

// Ascending by equipId. The cast is unchecked, so other must be an EquipCell too.
int EquipCell::RealCompareTo(const WrapGroupCell& other) const {
  return equipId < static_cast<const EquipCell&>(other).equipId ? -1 : 1;
}
