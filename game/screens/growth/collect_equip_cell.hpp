#pragma once
// One level of a collection track: its name, up to three properties, and the
// price with a buy button until it is bought.
#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/wrap_group_cell.hpp"

class UICollectView;
class UIScaleButton;

class CollectEquipCell : public WrapGroupCell {
 public:
  CollectEquipCell(int type, int level, UICollectView* mainView);

  int type;
  int level;
  UICollectView* mainView;
  UIScaleButton* BuyBtn = nullptr;
  eng::Text* Name = nullptr;
  eng::Text* Cost = nullptr;
  eng::Text* Tips = nullptr;
  eng::Text* Property1 = nullptr;
  eng::Text* Property2 = nullptr;
  eng::Text* Property3 = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
  void onBuyBtnClick();
  int RealCompareTo(const WrapGroupCell& other) const override;
};
