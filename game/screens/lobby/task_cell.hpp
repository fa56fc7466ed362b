#pragma once
// A daily task: its tip, progress against the target, reward and claim button.
#include "game/screens/lobby/sign_cell.hpp"
#include "game/ui/wrap_group_cell.hpp"

class UITaskView;
class UIScaleButton;
namespace eng {
class Text;
}

class TaskCell : public WrapGroupCell {
 public:
  TaskCell(int id, UITaskView* mainView);

  int id;
  UITaskView* mainView;
  UIScaleButton* GetRewardBtn = nullptr;
  eng::Text* Progress = nullptr;
  eng::Text* Reward = nullptr;
  eng::Text* Tips = nullptr;
  ClaimButton claim;

  void OnCreateComplete() override;
  void onRefresh() override;
  void onGetRewardBtnClick();
  int RealCompareTo(const WrapGroupCell& other) const override;
};
