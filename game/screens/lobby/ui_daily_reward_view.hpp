#pragma once
// The once-a-day diamond reward that the day's first rewarded ad unlocks; it
// grows by 50 with every earlier claim.
#include "game/ui/ui_base_view.hpp"

namespace eng {
class Text;
}
class UIScaleButton;

class UIDailyRewardView : public UIBaseView {
 public:
  UIScaleButton* MaskBtn = nullptr;
  UIScaleButton* GetFirstRewardBtn = nullptr;
  eng::Text* ExtraCount = nullptr;

  void onRefresh();
  void onNewDay() override { onRefresh(); }
  void onGetFirstRewardBtnClick();
  void onMaskBtnClick();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
};
