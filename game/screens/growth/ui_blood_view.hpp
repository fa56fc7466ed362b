#pragma once
// The bloodline screen ("UIBlood"): six kinds raised with the free points the
// character level gives, and a reset that takes every point back for diamonds.
#include <array>

#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"

class UIScaleButton;

class UIBloodView : public UIBaseView {
 public:
  void onRefresh();
  void onUpdateSecond() override { onRefresh(); }
  void onUpgradeBtnClick(int id);
  void onResetBtnClick();
  void onStartBtnClick(int id);
  void onMaskBtnClick();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onDestroy() override {}

 private:
  UIScaleButton* MaskBtn = nullptr;
  UIScaleButton* ResetBtn = nullptr;
  eng::Text* TotalPoint = nullptr;
  std::array<UIScaleButton*, 6> UpgradeBtn{};
  std::array<eng::Text*, 6> Name{};
  std::array<eng::Text*, 6> Value{};
  std::array<eng::Text*, 6> TotalValue{};
};

// One bloodline kind as the screen shows it: name, battle property raised and
// its value per level in ten-thousandths.
struct BloodKind {
  int id;
  const char* name;
  int propertyId;
  int perLevel;
};
extern const std::array<BloodKind, 6> kBloodKinds;
