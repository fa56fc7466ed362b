#pragma once
// The energy-bullet screen ("UIBullet"): five upgrade tracks of the energy
// bullet, each raised one level at a time with its own item.
#include <array>

#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"

class UIScaleButton;

class UIBulletView : public UIBaseView {
 public:
  void onRefresh();
  void onUpgradeBtnClick(int id);
  void onMaskBtnClick();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onDestroy() override {}

 private:
  UIScaleButton* MaskBtn = nullptr;
  std::array<eng::Text*, 5> Name{};
  std::array<eng::Text*, 5> Desc{};
  std::array<eng::Text*, 5> CostItem{};
  std::array<UIScaleButton*, 5> UpgradeBtn{};
};
