#pragma once
// One line of the bought-property list: the property and its value times the
// pieces bought in all.
#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/wrap_group_cell.hpp"

class UIPropertyShopView;

class PropertyShopPropertyCell : public WrapGroupCell {
 public:
  PropertyShopPropertyCell(int itemId, UIPropertyShopView* mainView);

  int itemId;
  UIPropertyShopView* mainView;
  eng::Text* Value = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
  int RealCompareTo(const WrapGroupCell& other) const override;
};
