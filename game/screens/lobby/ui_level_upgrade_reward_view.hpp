/*
 * Declares the reward panel, whose labels are all drawn by onRefresh, called from start, once a
 * second and after a claim.
 */
#pragma once
// 10 diamonds for every level gained since the last claim.
#include "game/ui/ui_base_view.hpp"

namespace eng {
class Text;
}
class UIScaleButton;

class UILevelUpgradeRewardView : public UIBaseView {
 public:
  UIScaleButton* MaskBtn = nullptr;
  UIScaleButton* GetRewardBtn = nullptr;

  void onRefresh();
  void onUpdateSecond() override { onRefresh(); }
  void onGetRewardBtnClick();
  void onMaskBtnClick();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  // Both are null until awake runs, and onRefresh skips a null one.
  eng::Text* Level = nullptr;
  eng::Text* TotalDiamond = nullptr;
};
