#pragma once
// The time left on the energy buff and the once-a-day ad that extends it.
#include "game/ui/ui_base_view.hpp"

namespace eng {
class Text;
}
class UIScaleButton;

class UIEnergyView : public UIBaseView {
 public:
  UIScaleButton* MaskBtn = nullptr;
  UIScaleButton* GetRewardBtn = nullptr;
  eng::Text* EndTime = nullptr;

  void onRefresh();
  void onUpdateSecond() override { onRefresh(); }
  void onGetRewardBtnClick();
  void onMaskBtnClick();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
};
