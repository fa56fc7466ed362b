#pragma once
// A role talent of the browse list: its frame and coloured name; a press
// opens the talent's popup.
#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/wrap_group_cell.hpp"

class UIRoleTalentListView;
class UIScaleButton;

class RoleTalentCell : public WrapGroupCell {
 public:
  RoleTalentCell(int id, UIRoleTalentListView* mainView);

  int id;
  UIRoleTalentListView* mainView;
  UIScaleButton* ClickBtn = nullptr;
  eng::Image* Quality = nullptr;
  eng::Text* Name = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
  void onClickBtnClick();
  int RealCompareTo(const WrapGroupCell& other) const override;
};
