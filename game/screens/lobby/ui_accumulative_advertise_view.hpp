#pragma once
// Daily ad milestones: one reward per row, claimable once a day when today's
// watch count reaches the row's need.
#include <memory>
#include <vector>

#include "game/shell/refusal.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"
#include "game/ui/wrap_group_cell.hpp"

namespace eng {
class Text;
}
class UIScaleButton;
class UIAccumulativeAdvertiseView;

class AccumulativeAdvertiseCell : public WrapGroupCell {
 public:
  int id = 0;
  UIAccumulativeAdvertiseView* mainView = nullptr;
  UIScaleButton* GetRewardBtn = nullptr;
  eng::Text* Reward = nullptr;
  eng::Text* Count = nullptr;
  bool drawable = false;
  int drawnLook = -1;  // 0 claimed, 1 claimable, 2 not done

  AccumulativeAdvertiseCell(int id, UIAccumulativeAdvertiseView* mainView);
  void OnCreateComplete() override;
  void onRefresh() override;
  void onGetRewardBtnClick();
  // Today's count and the claim's look, from the rule's check.
  void drawClaim(const Refusal& refusal);
  int RealCompareTo(const WrapGroupCell& other) const override;
};

class UIAccumulativeAdvertiseView : public UIBaseView {
 public:
  std::vector<std::unique_ptr<AccumulativeAdvertiseCell>> AccumulativeAdvertiseList;

  void initAccumulativeAdvertiseList();
  void clearAccumulativeAdvertiseList();
  void onAccumulativeAdvertiseBtnClick(int id);
  void onMaskBtnClick();
  void onRefresh() {}

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onDestroy() override { UIBaseView::onDestroy(); }

 private:
  UIScaleButton* MaskBtn = nullptr;
  std::unique_ptr<UIWrapGroup> AccumulativeAdvertiseGroup;
};
