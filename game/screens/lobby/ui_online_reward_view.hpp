#pragma once
// The online-time screen ("UIOnlineReward"): rewards for seconds online today,
// redrawn every second so that a reward turns claimable once its time is reached.
#include <memory>
#include <string>
#include <vector>

#include "game/screens/lobby/online_reward_cell.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"

class UIScaleButton;

class UIOnlineRewardView : public UIBaseView {
 public:
  std::vector<std::unique_ptr<OnlineRewardCell>> OnlineRewardList;

  void initOnlineRewardList();
  void clearOnlineRewardList();
  void onMaskBtnClick();
  void onRefresh() {}

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onUpdateSecond() override;
  void onNewDay() override { onUpdateSecond(); }
  void onInit(const std::string& name) override { UIBaseView::onInit(name); }
  void onDestroy() override { UIBaseView::onDestroy(); }

 private:
  UIScaleButton* MaskBtn = nullptr;
  std::unique_ptr<UIWrapGroup> OnlineRewardGroup;
};
