#pragma once
// One drawn reward of the lottery's reward popup: frame, icon, name and count.
#include "game/masterdata/shared_records.hpp"
#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/wrap_group_cell.hpp"

class UILotteryView;

class RewardItemCell : public WrapGroupCell {
 public:
  RewardItemCell(int id, DropConfigElement config, UILotteryView* mainView);

  int id;
  DropConfigElement config;
  UILotteryView* mainView;
  eng::Image* ItemQaulity = nullptr;
  eng::Image* ItemImg = nullptr;
  eng::Text* ItemName = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
  int RealCompareTo(const WrapGroupCell& other) const override;
};
