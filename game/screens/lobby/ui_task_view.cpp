/*
 * Fills the task list from the master tasks of type 1. awake() wires the mask button and creates
 * the group; start() then builds the cells, sorts them and hands them over. What a cell displays
 * is left to TaskCell, which gets the task's id and this view.
 */
#include "game/screens/lobby/ui_task_view.hpp"

#include "game/masterdata/master_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void UITaskView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  TaskList.clear();
  TaskGroup = std::make_unique<UIWrapGroup>(root, "ContentRoot/TaskList/TaskListView/TaskListContent",
                                            "Prefabs/UI/WrapGroup/TaskCell");
}

void UITaskView::start() {
  UIBaseView::start();
  initTaskList();
}

// The cells are cleared while still owned, then destroyed with the list entries.
void UITaskView::clearTaskList() {
  for (auto& cell : TaskList) cell->Clear();
  TaskList.clear();
}

void UITaskView::initTaskList() {
  clearTaskList();
  // The array holds pointers and may contain null entries, which get no cell.
  for (const MstTask* task : MasterManager::Instance().getTaskArrayByTaskType(1))
    if (task) TaskList.push_back(std::make_unique<TaskCell>(task->id, this));
  WrapGroupCell::sortCells(TaskList);
  if (TaskGroup) TaskGroup->reset(TaskList);
}

void UITaskView::onMaskBtnClick() { UIManager::Instance().CloseUI("UITask"); }
