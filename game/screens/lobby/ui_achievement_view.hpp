#pragma once
// Holds the place of the achievement panel: it only closes on its mask.
#include "game/ui/ui_base_view.hpp"

class UIScaleButton;

class UIAchievementView : public UIBaseView {
 public:
  void onRefresh() {}

 protected:
  void awake() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  UIScaleButton* MaskBtn = nullptr;
};
