#pragma once
// The sword-star screen ("UISwordStar"): the current and the next row of the
// sword-star track with the cost of the next row. It only displays.
#include <array>

#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"

class UIScaleButton;

class UISwordStarView : public UIBaseView {
 public:
  void onRefresh();
  void onUpgradeBtnClick() { onRefresh(); }
  void onMaskBtnClick();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onDestroy() override { UIBaseView::onDestroy(); }

 private:
  UIScaleButton* MaskBtn = nullptr;
  eng::Text* NowLevel = nullptr;
  std::array<eng::Text*, 7> NowProperty{};
  eng::Text* NextLevel = nullptr;
  std::array<eng::Text*, 7> NextProperty{};
  eng::Text* UpgradeCostItem = nullptr;
  eng::Text* UpgradeCostCoin = nullptr;
  eng::SceneObject* NextPanel = nullptr;
  UIScaleButton* UpgradeBtn = nullptr;
};
