/*
 * Declares a list cell that binds its claim button when its object is created and rewrites its
 * texts on refresh.
 */
#pragma once
// A reward for seconds online today, with its claim button.
#include "game/screens/lobby/sign_cell.hpp"
#include "game/ui/wrap_group_cell.hpp"

class UIOnlineRewardView;
class UIScaleButton;
namespace eng {
class Text;
}

class OnlineRewardCell : public WrapGroupCell {
 public:
  OnlineRewardCell(int id, UIOnlineRewardView* mainView);

  int id;
  UIOnlineRewardView* mainView;
  UIScaleButton* GetRewardBtn = nullptr;
  eng::Text* Time = nullptr;
  eng::Text* Reward = nullptr;
  // Its callbacks hold the addresses of this member and of the cell, so the cell must stay in
  // place while the button is live.
  ClaimButton claim;

  void OnCreateComplete() override;
  void onRefresh() override;
  void onGetRewardBtnClick();
  int RealCompareTo(const WrapGroupCell& other) const override;
};
