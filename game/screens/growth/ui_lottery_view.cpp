/*
 * Runs lottery draws and shows their results, and lets the player browse quality rates level by
 * level. A draw button leads to onLotteryBtnClick(), which has the player fill lotteryRewardArray;
 * showLotteryReward() turns that array into cells and opens the reward popup. The odds popup works
 * on choose_group_type and choose_group_level, which are set on opening and moved by the two step
 * buttons, with a redraw after each change. Browsing levels changes only this view's fields, not
 * the player's lottery level.
 */
#include "game/screens/growth/ui_lottery_view.hpp"

#include <string>

#include "game/masterdata/game_const.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/growth/reward_item_cell.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

void UILotteryView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  // Go by the count passed, not the widget name: LotteryTenBtn makes 1 draw and LotteryThreeBtn
  // makes 10. The count in the refusal rule must match the one in the action, or the button would
  // be judged by the cost of a different draw.
  LotteryTenBtn = UIUtil::FindScaleButton(root, "ContentRoot/Panel1/LotteryTenBtn");
  BoundButton::Bind(
      LotteryTenBtn,
      BoundRule::guarded(PlayerRule([](const PlyPlayer& p) { return p.beginLotteryRefusal(1); }),
                         [this] { onLotteryBtnClick(1, 1); }));
  LotteryThreeBtn = UIUtil::FindScaleButton(root, "ContentRoot/Panel1/LotteryThreeBtn");
  BoundButton::Bind(
      LotteryThreeBtn,
      BoundRule::guarded(PlayerRule([](const PlyPlayer& p) { return p.beginLotteryRefusal(10); }),
                         [this] { onLotteryBtnClick(1, 10); }));
  // The layout's odds button shows group 1, the group both draw buttons use.
  OpenGroupDetialPanelBtn = UIUtil::FindScaleButton(root, "ContentRoot/Panel1/OpenGroupDetialPanelBtn");
  if (OpenGroupDetialPanelBtn)
    OpenGroupDetialPanelBtn->onClick.addListener([this] { onOpenGroupDetialPanelBtnClick(1); });

  RewardPanel = UIUtil::FindObj(root, "ContentRoot/RewardPanel");
  CloseHint = UIUtil::FindObj(root, "ContentRoot/CloseHint");
  CloseHintBg = UIUtil::FindObj(root, "ContentRoot/CloseHintBg");
  // The popup is switched on while its list and button are set up; showRewardPanel(false) below
  // hides it again and brings up the closing hint.
  setShown(RewardPanel, true);
  RewardGroup = std::make_unique<UIWrapGroup>(
      root, "ContentRoot/RewardPanel/RewardPanelContent/RewardList/RewardListView/RewardListContent",
      "Prefabs/UI/WrapGroup/RewardItemCell");
  GetRewardBtn = UIUtil::FindScaleButton(root, "ContentRoot/RewardPanel/RewardPanelContent/GetRewardBtn");
  // Closing the popup calls nothing on the player, because the draw was already carried out by
  // beginLottery(). The cells stay in RewardList until the next successful draw replaces them.
  if (GetRewardBtn) GetRewardBtn->onClick.addListener([this] { showRewardPanel(false); });
  showRewardPanel(false);

  const std::string g = "ContentRoot/GroupDetialPanel/GroupDetialPanelContent/";
  GroupDetialPanel = UIUtil::FindObj(root, "ContentRoot/GroupDetialPanel");
  GroupDetialPanelMaskBtn =
      UIUtil::FindScaleButton(root, "ContentRoot/GroupDetialPanel/GroupDetialPanelMaskBtn");
  if (GroupDetialPanelMaskBtn)
    GroupDetialPanelMaskBtn->onClick.addListener([this] { setShown(GroupDetialPanel, false); });
  setShown(GroupDetialPanel, false);
  ReduceGroupLevelBtn = UIUtil::FindScaleButton(root, g + "ReduceGroupLevelBtn");
  // The step buttons use this view's own rules instead of a PlayerRule, as the limits depend on
  // the level being browsed and not on the player.
  BoundButton::Bind(ReduceGroupLevelBtn, BoundRule::guarded([this] { return reduceGroupLevelRefusal(); },
                                                            [this] { onReduceGroupLevelBtnClick(); }));
  AddGroupLevelBtn = UIUtil::FindScaleButton(root, g + "AddGroupLevelBtn");
  BoundButton::Bind(AddGroupLevelBtn, BoundRule::guarded([this] { return addGroupLevelRefusal(); },
                                                         [this] { onAddGroupLevelBtnClick(); }));
  GroupLevel = UIUtil::FindText(root, g + "GroupLevel");
  for (int q = 1; q <= kQualityCount; ++q)
    QualityRate[q - 1] = UIUtil::FindText(root, g + "QualityRate" + std::to_string(q));
}

void UILotteryView::onMaskBtnClick() { UIManager::Instance().CloseUI("UILottery"); }

void UILotteryView::onLotteryBtnClick(int group, int count) {
  PlyPlayer* p = DataManager::Instance().player.get();
  // Emptied before the draw so that the popup cannot list rewards of an earlier one. A missing
  // player or a failed draw returns with the popup left as it was.
  lotteryRewardArray.clear();
  if (!p || !p->beginLottery(group, count, lotteryRewardArray)) return;
  showLotteryReward();
}

// Rebuilds the popup from lotteryRewardArray. The old cells get Clear() before they are destroyed,
// and the group is reset only once the new list is complete and sorted.
void UILotteryView::showLotteryReward() {
  for (auto& cell : RewardList) cell->Clear();
  RewardList.clear();
  // Cell ids restart at 1 for each result, and each element gets a cell of its own, so a reward
  // drawn twice appears twice. Ten elements give ids 1 to 10.
  int id = 0;
  for (const DropConfigElement& element : lotteryRewardArray)
    RewardList.push_back(std::make_unique<RewardItemCell>(++id, element, this));
  WrapGroupCell::sortCells(RewardList);
  if (RewardGroup) RewardGroup->reset(RewardList);
  showRewardPanel(true);
}

// The one place that switches the popup, which keeps it and the two hint objects in opposite
// states.
void UILotteryView::showRewardPanel(bool shown) {
  setShown(RewardPanel, shown);
  setShown(CloseHint, !shown);
  setShown(CloseHintBg, !shown);
}

void UILotteryView::onOpenGroupDetialPanelBtnClick(int group) {
  choose_group_type = group;
  // Level 1 is the fallback when there is no player or no stored level for the group; otherwise
  // browsing starts at the player's own level.
  choose_group_level = 1;
  if (PlyPlayer* p = DataManager::Instance().player.get())
    if (const int* level = p->lottery_level_array.find(group)) choose_group_level = *level;
  setShown(GroupDetialPanel, true);
  onGroupDetialPanelRefresh();
}

// Redraws the level line and the rates for the chosen group and level. Without a player only the
// level line changes.
void UILotteryView::onGroupDetialPanelRefresh() {
  setText(GroupLevel, "等级 " + std::to_string(choose_group_level));
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p) return;
  const auto weights = p->getLotteryWeightArray(choose_group_type, 1, choose_group_level);
  for (int q = 1; q <= kQualityCount; ++q) {
    const int* w = weights.find(q);
    // A quality with no entry in the weights is shown as a rate of 0, so its line does not keep
    // the value of the level browsed before.
    setText(QualityRate[q - 1], CommonUtil::FormatNumberPercent(eng::BigInt(w ? *w : 0), 2));
  }
}

Refusal UILotteryView::reduceGroupLevelRefusal() const {
  if (choose_group_level <= 1) return Refusal::because("已达最低等级");
  return Refusal::none();
}

Refusal UILotteryView::addGroupLevelRefusal() const {
  // Looks up the row of the current level, not of the next one. With rows for levels 1 to 9, level
  // 9 may still step to 10; level 10 has no row, so the step is refused there.
  if (!MasterManager::Instance().getLotteryLevel(choose_group_level)) return Refusal::because("已达最大等级");
  return Refusal::none();
}

void UILotteryView::onReduceGroupLevelBtnClick() {
  // The rule is asked again here because the method is public and may be called without the
  // button. This keeps choose_group_level from being stepped below 1.
  if (refuse(reduceGroupLevelRefusal())) return;
  choose_group_level -= 1;
  onGroupDetialPanelRefresh();
}

void UILotteryView::onAddGroupLevelBtnClick() {
  // Same guard as in the downward step: without it a direct call could move the level on past the
  // end of the table.
  if (refuse(addGroupLevelRefusal())) return;
  choose_group_level += 1;
  onGroupDetialPanelRefresh();
}
