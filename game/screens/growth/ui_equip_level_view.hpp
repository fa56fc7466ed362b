#pragma once
// The equipment-tier screen ("UIEquipLevel"): the tier of dropped equipment,
// what the next tier's trial needs, and the button that starts the trial.
#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"

class UIScaleButton;

class UIEquipLevelView : public UIBaseView {
 public:
  void onMaskBtnClick();
  void onRefresh();
  void onUpgradeBtnClick();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  UIScaleButton* MaskBtn = nullptr;
  UIScaleButton* UpgradeBtn = nullptr;
  eng::Text* NowLevel = nullptr;
  eng::Text* NextLevel = nullptr;
};
