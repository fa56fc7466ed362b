/*
 * Builds the list of reward cells and keeps it current. awake() wires the mask button and creates
 * the wrap group, then start() fills OnlineRewardList from master data and hands it to that group.
 * From then on onUpdateSecond() redraws the cells in place without rebuilding the list.
 */
#include "game/screens/lobby/ui_online_reward_view.hpp"

#include "game/masterdata/master_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void UIOnlineRewardView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  OnlineRewardList.clear();
  OnlineRewardGroup = std::make_unique<UIWrapGroup>(
      root, "ContentRoot/OnlineRewardList/OnlineRewardListView/OnlineRewardListContent",
      "Prefabs/UI/WrapGroup/OnlineRewardCell");
}

void UIOnlineRewardView::start() {
  UIBaseView::start();
  initOnlineRewardList();
}

void UIOnlineRewardView::onUpdateSecond() {
  for (auto& cell : OnlineRewardList) cell->onRefresh();
}

// Clear() runs on the cells while the list still owns them; the second step destroys them.
void UIOnlineRewardView::clearOnlineRewardList() {
  for (auto& cell : OnlineRewardList) cell->Clear();
  OnlineRewardList.clear();
}

void UIOnlineRewardView::initOnlineRewardList() {
  // Emptying first keeps a repeated call from listing a reward twice.
  clearOnlineRewardList();
  for (const auto& [id, row] : MasterManager::Instance().MstOnlineRewardDict)
    OnlineRewardList.push_back(std::make_unique<OnlineRewardCell>(id, this));
  // Sorting comes before reset() so that the group receives the cells in their final order.
  WrapGroupCell::sortCells(OnlineRewardList);
  if (OnlineRewardGroup) OnlineRewardGroup->reset(OnlineRewardList);
}

void UIOnlineRewardView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIOnlineReward"); }
