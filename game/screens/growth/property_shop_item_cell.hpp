#pragma once
// One offer of today's property-shop stock: what it gives, its price, the
// pieces bought against the limit and the buy button.
#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/wrap_group_cell.hpp"

class UIPropertyShopView;
class UIScaleButton;

class PropertyShopItemCell : public WrapGroupCell {
 public:
  PropertyShopItemCell(int itemId, UIPropertyShopView* mainView);

  int itemId;
  UIPropertyShopView* mainView;
  UIScaleButton* BuyBtn = nullptr;
  eng::Text* Value = nullptr;
  eng::Text* Cost = nullptr;
  eng::Text* Count = nullptr;
  eng::Image* Special = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
  void onBuyBtnClick();
  int RealCompareTo(const WrapGroupCell& other) const override;
};
