/*
 * Lists the sword-advance levels, one cell per master row, and draws each against the player's
 * current advance level. The view only builds, sorts and clears the list; the cells look up their
 * own row and the player whenever they refresh. A cell's id is both its level and its key in the
 * master table, so comparing it with sword_advance_level decides how the cell looks and which
 * refusal it gives.
 */
#include "game/screens/growth/ui_sword_advance_view.hpp"

#include <fmt/format.h>

#include <string>

#include "engine/ui/image.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

SwordAdvanceCell::SwordAdvanceCell(int id, UISwordAdvanceView* mainView) : id(id), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/SwordAdvanceCell";
}

void SwordAdvanceCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  UpgradeBtn = UIUtil::FindScaleButton(obj, "UpgradeBtn");
  Level = UIUtil::FindText(obj, "Level");
  Property = UIUtil::FindText(obj, "Property");
  SwordLevel = UIUtil::FindText(obj, "SwordLevel");
  ItemCount = UIUtil::FindText(obj, "ItemCount");
  CoinCount = UIUtil::FindText(obj, "CoinCount");
  FinishState = UIUtil::FindText(obj, "FinishState");
  Bg = UIUtil::FindImage(obj, "");
  // The same refusal check serves the binding here and the press handler, so both judge a press by
  // one rule.
  BoundButton::Bind(UpgradeBtn, BoundRule::guarded([this] { return upgradeRefusal(); },
                                                   [this] { onUpgradeBtnClick(); }, [this] { onRefresh(); }));
  // Comes last because it writes to the widgets found above.
  onRefresh();
}

void SwordAdvanceCell::onRefresh() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p) return;
  // The title needs only the id, so it is set even when the level has no master row.
  setText(Level, "化圣" + std::to_string(id) + "级");
  const MstSwordAdvance* row = MasterManager::Instance().getSwordAdvance(id);
  if (!row) return;
  setText(Property,
          "获得属性：" + fmt::format("[{0}] {1}", StringManager::GetPropertyString(row->property.id),
                                     StringManager::GetPropertyValueStr(::Property(row->property))));
  setText(SwordLevel, "剑灵 Lv" + std::to_string(row->need_sword_level));
  setText(ItemCount, "圣灵草 x" + std::to_string(row->cost_item_count));
  setText(CoinCount, "灵石 x" + CommonUtil::FormatNumber(eng::BigInt(row->cost_coin)));
  // At advance level 3, cells 1 to 3 show the finished text on a white background, while cell 4
  // and later ones show the button on grey. Exactly one of the two widgets is meant to be visible.
  const bool ahead = p->sword_advance_level < id;
  setShown(UpgradeBtn, ahead);
  setShown(FinishState, !ahead);
  if (Bg) Bg->setColor(CommonUtil::GetColor(ahead ? "#7E7E7E" : "#FFFFFF"));
}

// Lower levels come first. The cast is unchecked, so the list may hold only cells of this type.
int SwordAdvanceCell::RealCompareTo(const WrapGroupCell& other) const {
  return id < static_cast<const SwordAdvanceCell&>(other).id ? -1 : 1;
}

Refusal SwordAdvanceCell::upgradeRefusal() const {
  const PlyPlayer* p = DataManager::Instance().player.get();
  // At advance level 3 only the cell with id 4 passes this test. Other cells, and a missing
  // player, get the message to unlock the previous level first.
  if (!p || p->sword_advance_level + 1 != id) return Refusal::because("请先解锁上一级");
  // No rule advances the level: the next level's press only redraws its cell.
  return Refusal::silently();
}

void SwordAdvanceCell::onUpgradeBtnClick() {
  refuse(upgradeRefusal());
  onRefresh();
}

void UISwordAdvanceView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  SwordAdvanceGroup = std::make_unique<UIWrapGroup>(
      root, "ContentRoot/SwordAdvanceList/SwordAdvanceListView/SwordAdvanceListContent",
      "Prefabs/UI/WrapGroup/SwordAdvanceCell");
}

void UISwordAdvanceView::start() {
  UIBaseView::start();
  // Needs the group that awake creates, since the new cells are handed to it.
  initSwordAdvanceList();
  onRefresh();
}

void UISwordAdvanceView::onDestroy() {
  // Clear the cells while the view is still whole, because they point back to it.
  clearSwordAdvanceList();
  UIBaseView::onDestroy();
}

void UISwordAdvanceView::onMaskBtnClick() { UIManager::Instance().CloseUI("UISwordAdvance"); }

void UISwordAdvanceView::clearSwordAdvanceList() {
  for (auto& cell : SwordAdvanceList) cell->Clear();
  SwordAdvanceList.clear();
}

void UISwordAdvanceView::initSwordAdvanceList() {
  // Dropping the old cells first lets the list be built again without duplicates.
  clearSwordAdvanceList();
  for (const auto& [id, row] : MasterManager::Instance().MstSwordAdvanceDict)
    if (row) SwordAdvanceList.push_back(std::make_unique<SwordAdvanceCell>(row->id, this));
  WrapGroupCell::sortCells(SwordAdvanceList);
  if (SwordAdvanceGroup) SwordAdvanceGroup->reset(SwordAdvanceList);
}
