#pragma once
// An offer of the shop list: reward picture and name, price, daily limit and
// the buy button (not pressable once today's limit is used up).
#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/shell/refusal.hpp"
#include "game/ui/wrap_group_cell.hpp"

class UIShopView;
class UIScaleButton;

class ShopItemCell : public WrapGroupCell {
 public:
  ShopItemCell(int id, UIShopView* mainView);

  int id;
  UIShopView* mainView;
  UIScaleButton* BuyBtn = nullptr;
  eng::Image* Quality = nullptr;
  eng::Image* Img = nullptr;
  eng::Text* Reward = nullptr;
  eng::Text* Cost = nullptr;
  eng::Text* Limit = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
  void onBuyBtnClick();
  // The look: the day's count and whether the button can be pressed.
  void drawLimit(const Refusal& refusal);
  int RealCompareTo(const WrapGroupCell& other) const override;
};
