#pragma once
// An item of the bag list: frame, picture, count and name; a press opens the
// item's detail popup.
#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/wrap_group_cell.hpp"

class UIBagView;
class UIScaleButton;

class BagItemCell : public WrapGroupCell {
 public:
  BagItemCell(int itemId, UIBagView* mainView);

  int itemId;
  UIBagView* mainView;
  UIScaleButton* ClickBtn = nullptr;
  eng::Image* ItemBg = nullptr;
  eng::Image* ItemImg = nullptr;
  eng::Text* ItemCount = nullptr;
  eng::Text* ItemName = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
  void onClickBtnClick();
  int RealCompareTo(const WrapGroupCell& other) const override;
};
