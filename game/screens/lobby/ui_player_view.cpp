/*
 * Shows the role properties as cells and passes purchases to the player object. awake() prepares
 * the group, start() fills it with cells for ids 1 to 7, and a cell looks up its widgets in
 * OnCreateComplete() before its first draw. A press goes through the bound refusal rule to
 * onUpgradeBtnClick(), which calls the player and redraws that cell. Levels come from the player,
 * bonuses and prices from the master rows, so the cells store no copy of either. The registration
 * function for this and the related screens also lives here.
 */
#include "game/screens/lobby/ui_player_view.hpp"

#include <string>

#include "engine/core/component_registry.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/lobby/ui_accumulative_advertise_view.hpp"
#include "game/screens/lobby/ui_achievement_view.hpp"
#include "game/screens/lobby/ui_advertise_property_view.hpp"
#include "game/screens/lobby/ui_advertise_view.hpp"
#include "game/screens/lobby/ui_battle_end_view.hpp"
#include "game/screens/lobby/ui_daily_reward_view.hpp"
#include "game/screens/lobby/ui_detial_property_view.hpp"
#include "game/screens/lobby/ui_energy_view.hpp"
#include "game/screens/lobby/ui_gm_view.hpp"
#include "game/screens/lobby/ui_history_record_view.hpp"
#include "game/screens/lobby/ui_level_upgrade_reward_view.hpp"
#include "game/screens/lobby/ui_mail_view.hpp"
#include "game/screens/lobby/ui_monster_record_view.hpp"
#include "game/screens/lobby/ui_setting_view.hpp"
#include "game/screens/lobby/ui_time_system_view.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

// The keys are plain strings, not derived from the types, so renaming a class does not change its
// key; whatever looks a component up by name must use the same spelling.
void registerWelfareScreenComponents() {
  using eng::ComponentRegistry;
  ComponentRegistry::registerType<UIPlayerView>("UIPlayerView");
  ComponentRegistry::registerType<UIDetialPropertyView>("UIDetialPropertyView");
  ComponentRegistry::registerType<UIHistoryRecordView>("UIHistoryRecordView");
  ComponentRegistry::registerType<UITimeSystemView>("UITimeSystemView");
  ComponentRegistry::registerType<UIAdvertisePropertyView>("UIAdvertisePropertyView");
  ComponentRegistry::registerType<UIGmView>("UIGmView");
  ComponentRegistry::registerType<UISettingView>("UISettingView");
  ComponentRegistry::registerType<UIAchievementView>("UIAchievementView");
  ComponentRegistry::registerType<UIMailView>("UIMailView");
  ComponentRegistry::registerType<UIMonsterRecordView>("UIMonsterRecordView");
  ComponentRegistry::registerType<UIBattleEndView>("UIBattleEndView");
  ComponentRegistry::registerType<UIAdvertiseView>("UIAdvertiseView");
  ComponentRegistry::registerType<UIAccumulativeAdvertiseView>("UIAccumulativeAdvertiseView");
  ComponentRegistry::registerType<UIDailyRewardView>("UIDailyRewardView");
  ComponentRegistry::registerType<UILevelUpgradeRewardView>("UILevelUpgradeRewardView");
  ComponentRegistry::registerType<UIEnergyView>("UIEnergyView");
}

namespace {
// Reads one property's column from a master row. An id without an entry gives 0, which onRefresh()
// shows as no bonus or as no further level for sale.
eng::BigInt rowValue(const eng::OrderedMap<int32_t, eng::BigInt>& values, int id) {
  const eng::BigInt* v = values.find(id);
  return v ? *v : eng::BigInt(0);
}
}  // namespace

RolePropertyCell::RolePropertyCell(int id, UIPlayerView* view) : id(id), mainView(view) {
  path = "Prefabs/UI/WrapGroup/RolePropertyCell";
}

// The prefix leaves its bracket open; onRefresh() appends the level and the closing bracket. Id 2
// at level 5 becomes "生命(Lv5)".
const char* RolePropertyCell::namePrefix(int id) {
  switch (id) {
    case 1:
      return "暴击值(Lv";
    case 2:
      return "生命(Lv";
    case 3:
      return "攻速提高(Lv";
    case 4:
      return "经验增多(Lv";
    case 5:
      return "灵石增多(Lv";
    case 6:
      return "连击(Lv";
    case 7:
      return "三连击(Lv";
    default:
      return "";
  }
}

// The base call comes first, then the widgets are looked up below this cell's own object. The
// button callbacks capture this, so the cell has to outlive their use.
void RolePropertyCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  PropertyName = UIUtil::FindText(obj, "PropertyName");
  PropertyValue = UIUtil::FindText(obj, "PropertyValue");
  UpgradeCost1 = UIUtil::FindText(obj, "UpgradeCost1");
  UpgradeCost2 = UIUtil::FindText(obj, "UpgradeCost2");
  UpgradeBtn1 = UIUtil::FindScaleButton(obj, "UpgradeBtn1");
  UpgradeBtn2 = UIUtil::FindScaleButton(obj, "UpgradeBtn2");
  // Both buttons buy as many levels as are paid for, so both are refused
  // exactly when the next level is not for sale or not paid for.
  auto refusal = PlayerRule([this](const PlyPlayer& p) { return p.upgradeRolePropertyRefusal(id); });
  // The two buttons share one refusal and differ just in the count passed on: 1 here, 10 for the
  // second.
  BoundButton::Bind(UpgradeBtn1, BoundRule::guarded(
                                     refusal, [this] { onUpgradeBtnClick(1); }, [this] { onRefresh(); }));
  BoundButton::Bind(UpgradeBtn2, BoundRule::guarded(
                                     refusal, [this] { onUpgradeBtnClick(10); }, [this] { onRefresh(); }));
  onRefresh();
}

// Redraws from the current player and master data. Without a loaded player the texts keep what
// they had.
void RolePropertyCell::onRefresh() {
  PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return;
  const MasterManager& mst = MasterManager::Instance();
  const int* owned = player->role_property_level_array.find(id);
  // A property that was never bought has no entry and counts as level 0.
  const int level = owned ? *owned : 0;

  eng::BigInt value(0);
  // A missing row for the current level leaves the bonus at 0.
  if (const MstRoleProperty* row = mst.getRoleProperty(level)) value = rowValue(row->valueArray, id);
  if (PropertyName) PropertyName->setText(std::string(namePrefix(id)) + std::to_string(level) + ")");
  // Ids 1 and 2 are plain amounts, the others hundredths of a percent: a value of 150 shows as
  // "+150" for id 2 and as "+1.50%" for id 3.
  if (PropertyValue)
    PropertyValue->setText(
        "+" + (id <= 2 ? CommonUtil::FormatNumber(value) : CommonUtil::FormatNumberPercent(value, 2)));

  const MstRoleProperty* next = mst.getRoleProperty(level + 1);
  // No next row, or a row without a price for this id, both end as 0, and the text below then says
  // that the highest level is reached.
  const eng::BigInt nextPrice = next ? rowValue(next->coinArray, id) : eng::BigInt(0);
  if (UpgradeCost1)
    UpgradeCost1->setText(nextPrice > 0 ? "灵石" + CommonUtil::FormatNumber(nextPrice) : "已达最大等级");

  // Sums the prices of the next ten levels, from level + 1 to level + 10. Missing rows and prices
  // of 0 or less add nothing, so with three levels left the sum covers those three, and at the top
  // it is 0.
  eng::BigInt tenPrice(0);
  for (int k = 1; k <= 10; ++k) {
    const MstRoleProperty* row = mst.getRoleProperty(level + k);
    if (!row) continue;
    const eng::BigInt price = rowValue(row->coinArray, id);
    if (price > 0) tenPrice += price;
  }
  if (UpgradeCost2) UpgradeCost2->setText("灵石" + CommonUtil::FormatNumber(tenPrice));
}

// The redraw follows even when no player is loaded or the purchase changed nothing, so the texts
// match the player's state after any press that gets here.
void RolePropertyCell::onUpgradeBtnClick(int count) {
  if (PlyPlayer* player = DataManager::Instance().player.get()) player->upgradeRoleProperty(id, count);
  onRefresh();
}

// Orders by ascending id. The cast holds because RolePropertyList contains no other cell type, and
// the result is never 0, which suits a list whose ids are distinct.
int RolePropertyCell::RealCompareTo(const WrapGroupCell& other) const {
  return id < static_cast<const RolePropertyCell&>(other).id ? -1 : 1;
}

void UIPlayerView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([] { UIManager::Instance().CloseUI("UIPlayer"); });
  // The list starts empty here and is filled in start(), by which time the group below exists;
  // initRolePropertyList() skips the hand-over when there is no group.
  RolePropertyList.clear();
  RolePropertyGroup = std::make_unique<UIWrapGroup>(
      root, "ContentRoot/RolePropertyList/RolePropertyListView/RolePropertyListContent",
      "Prefabs/UI/WrapGroup/RolePropertyCell");
}

void UIPlayerView::start() {
  UIBaseView::start();
  initRolePropertyList();
}

// The cells get their Clear() call before the list destroys them, so no cell is used after its
// release.
void UIPlayerView::clearRolePropertyList() {
  for (auto& cell : RolePropertyList) cell->Clear();
  RolePropertyList.clear();
}

void UIPlayerView::initRolePropertyList() {
  clearRolePropertyList();
  // The range has to match the ids that namePrefix() knows; an id beyond it would show a name
  // without a prefix.
  for (int id = 1; id <= 7; ++id) RolePropertyList.push_back(std::make_unique<RolePropertyCell>(id, this));
  WrapGroupCell::sortCells(RolePropertyList);
  if (RolePropertyGroup) RolePropertyGroup->reset(RolePropertyList);
}
