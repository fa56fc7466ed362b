/*
 * Fills one cloth's cell from the player's state, the master row of its id and the numbers from
 * ancientClothNumbers. OnCreateComplete finds the widgets, ties the press to the view and makes
 * the first refresh. Each refresh reads everything anew, including the view's choose_id, so a
 * changed choice shows only once the cells are refreshed.
 */
#include "game/screens/growth/ancient_cloth_cell.hpp"

#include <string>

#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/growth/ui_ancient_cloth_view.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

AncientClothCell::AncientClothCell(int id, UIAncientClothView* mainView) : id(id), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/AncientClothCell";
}

void AncientClothCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  Bg = obj ? obj->getComponent<eng::Image>() : nullptr;
  Quality = UIUtil::FindImage(obj, "Quality");
  Img = UIUtil::FindImage(obj, "Img");
  Level = UIUtil::FindText(obj, "Level");
  Chip = UIUtil::FindText(obj, "Chip");
  WearTips = UIUtil::FindText(obj, "WearTips");
  Progress = UIUtil::FindSlider(obj, "Progress");
  ClickBtn = UIUtil::FindScaleButton(obj, "ClickBtn");
  if (ClickBtn)
    ClickBtn->onClick.addListener([this] {
      if (mainView) mainView->onClickItemBtn(id);
    });
  onRefresh();
}

void AncientClothCell::onRefresh() {
  PlyPlayer* p = DataManager::Instance().player.get();
  const MasterManager& mst = MasterManager::Instance();
  const MstAncientCloth* row = mst.getAncientCloth(id);
  // Without a master row or a player the cell keeps what it showed before.
  if (!row || !p) return;
  const AncientClothNumbers n = ancientClothNumbers(*p, *row);
  setShown(WearTips, p->ancient_cloth_wear_id == id);
  setSprite(Quality, MasterManager::getArtifactQualityPath(row->quality));
  setSprite(Img, mst.getItemPath(id));
  setText(Level, std::to_string(n.level));
  // Sets the bar without firing its change listeners, since this is display and not input.
  if (Progress) Progress->setValueWithoutNotify(n.progress);
  setText(Chip, p->getItemCount(id).get_str() + "/" + std::to_string(n.need));
  const bool chosen = mainView && mainView->choose_id == id;
  if (Bg) Bg->setColor(CommonUtil::GetColor(chosen ? "#D5FF12" : "#FFFFFF"));
}

// Smaller id first. There is no result for a tie, so a list should hold each id once.
int AncientClothCell::RealCompareTo(const WrapGroupCell& other) const {
  return id < static_cast<const AncientClothCell&>(other).id ? -1 : 1;
}
