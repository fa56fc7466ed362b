#pragma once
// Holds the place of the settings panel: it only closes on its mask.
#include "game/ui/ui_base_view.hpp"

class UIScaleButton;

class UISettingView : public UIBaseView {
 public:
  void onRefresh() {}

 protected:
  void awake() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  UIScaleButton* MaskBtn = nullptr;
};
