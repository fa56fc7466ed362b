#pragma once
// A star level of the role-star list: property, needs, and either the
// upgrade button (grey, still ahead) or the reached mark (white).
#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/shell/refusal.hpp"
#include "game/ui/wrap_group_cell.hpp"

class UIRoleStarView;
class UIScaleButton;

class RoleStarCell : public WrapGroupCell {
 public:
  RoleStarCell(int id, UIRoleStarView* mainView);

  int id;
  UIRoleStarView* mainView;
  UIScaleButton* UpgradeBtn = nullptr;
  eng::Text* Level = nullptr;
  eng::Text* Property = nullptr;
  eng::Text* SwordLevel = nullptr;
  eng::Text* ItemCount = nullptr;
  eng::Text* CoinCount = nullptr;
  eng::Text* FinishState = nullptr;
  eng::Image* Bg = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
  void onUpgradeBtnClick();
  // The level after the reached one only; then the rule's own refusal.
  Refusal upgradeRefusal() const;
  int RealCompareTo(const WrapGroupCell& other) const override;
};
