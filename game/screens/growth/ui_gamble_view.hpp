#pragma once
// The gamble screen ("UIGamble"): today's gambles against the daily limit and
// one gamble per press, with the result text of the last one.
#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"

class UIScaleButton;

class UIGambleView : public UIBaseView {
 public:
  void onMaskBtnClick();
  void onRefresh();
  void onUpdateSecond() override { onRefresh(); }
  void onNewDay() override { onRefresh(); }
  void onStartBtnClick();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  UIScaleButton* MaskBtn = nullptr;
  UIScaleButton* StartBtn = nullptr;
  eng::Text* Reward = nullptr;
  eng::Text* Count = nullptr;
};
