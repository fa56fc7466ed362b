#pragma once
// The time left on the energy buff and the once-a-day ad that extends it.
#include "game/shell/refusal.hpp"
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
  // The reward's own refusal, then videos being closed.
  static Refusal watchRefusal();
  void onMaskBtnClick();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
};
