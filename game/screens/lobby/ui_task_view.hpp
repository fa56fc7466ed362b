/*
 * Declares a view that owns its task cells and the group displaying them; initTaskList() can be
 * called again, since it empties the list before building it.
 */
#pragma once
// The task screen ("UITask"): the daily tasks with their progress, claimable
// once done.
#include <memory>
#include <string>
#include <vector>

#include "game/screens/lobby/task_cell.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"

class UIScaleButton;

class UITaskView : public UIBaseView {
 public:
  std::vector<std::unique_ptr<TaskCell>> TaskList;

  void initTaskList();
  void clearTaskList();
  void onMaskBtnClick();
  void onRefresh() {}

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onUpdateSecond() override {}
  void onInit(const std::string& name) override { UIBaseView::onInit(name); }
  void onDestroy() override { UIBaseView::onDestroy(); }

 private:
  UIScaleButton* MaskBtn = nullptr;
  // Members are destroyed in reverse order, so the group goes before the cells in TaskList.
  std::unique_ptr<UIWrapGroup> TaskGroup;
};
