#pragma once
// A role form of the role-form list: name, three properties, needs, the
// selected mark and the unlock / select / cancel button.
#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/wrap_group_cell.hpp"

class UIRoleFormView;
class UIScaleButton;

class RoleFormCell : public WrapGroupCell {
 public:
  RoleFormCell(int id, UIRoleFormView* mainView);

  int id;
  UIRoleFormView* mainView;
  UIScaleButton* UnlockBtn = nullptr;
  eng::Text* Level = nullptr;
  eng::Text* Property1 = nullptr;
  eng::Text* Property2 = nullptr;
  eng::Text* Property3 = nullptr;
  eng::Text* NeedLevel = nullptr;
  eng::Text* ItemCount = nullptr;
  eng::Text* CoinCount = nullptr;
  eng::Image* ChooseState = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
  void onUnlockBtnClick();
  int RealCompareTo(const WrapGroupCell& other) const override;
};
