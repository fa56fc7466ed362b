/*
 * Declares a screen that only routes clicks: awake sets up its buttons, and its refresh and
 * per-second hooks do nothing.
 */
#pragma once
// The activity hub ("UIActivity"): opens the challenge and tower screens.
#include <string>

#include "game/ui/ui_base_view.hpp"

class UIScaleButton;

class UIActivityView : public UIBaseView {
 public:
  // The buttons are null until awake finds them, so check them before use.
  UIScaleButton* MaskBtn = nullptr;
  UIScaleButton* OpenChallengeBtn = nullptr;
  UIScaleButton* OpenTowerBtn = nullptr;

  void onMaskBtnClick();
  void onRefresh() {}

 protected:
  void awake() override;
  void start() override { UIBaseView::start(); }
  void update(float dt) override { UIBaseView::update(dt); }
  void onUpdateSecond() override {}
  void onInit(const std::string& name) override { UIBaseView::onInit(name); }
  void onDestroy() override {}

 private:
  void onOpenSystemBtnClick(const std::string& name);
};
