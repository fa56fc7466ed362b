#pragma once
// The gold-finger screen ("UIGoldFinger"): four fixed offers, each with its
// price in a chip item and in spirit stones beside what is held.
#include <array>

#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"

class UIScaleButton;

class UIGoldFingerView : public UIBaseView {
 public:
  static constexpr int kOfferCount = 4;

  // Index n - 1 is offer n.
  std::array<UIScaleButton*, kOfferCount> BuyBtn{};
  std::array<eng::Text*, kOfferCount> Desc{};
  std::array<eng::Text*, kOfferCount> RewardDesc{};
  std::array<eng::Text*, kOfferCount> NeedChip{};
  std::array<eng::Text*, kOfferCount> NeedCoin{};

  void onMaskBtnClick();
  void onRefresh();
  void onBuyBtnClick(int id);

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  UIScaleButton* MaskBtn = nullptr;
};
