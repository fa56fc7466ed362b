/*
 * Lists one cell for each row of the role-form table. awake() creates the wrap group, start() then
 * builds the cells and hands them over, and later changes are shown by refreshing the cells in
 * place.
 */
#include "game/screens/growth/ui_role_form_view.hpp"

#include "game/masterdata/master_manager.hpp"
#include "game/screens/growth/role_form_cell.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void UIRoleFormView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  RoleFormGroup = std::make_unique<UIWrapGroup>(root, "ContentRoot/RoleFormList/RoleFormListView/RoleFormListContent",
                                                "Prefabs/UI/WrapGroup/RoleFormCell");
}

void UIRoleFormView::start() {
  UIBaseView::start();
  initRoleFormList();
}

void UIRoleFormView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIRoleForm"); }

// Calls Clear() on the cells before the vector that owns them destroys them.
void UIRoleFormView::clearRoleFormList() {
  for (auto& cell : RoleFormList) cell->Clear();
  RoleFormList.clear();
}

// Can be called again at any time after awake(), because it drops the old cells first and so adds
// no duplicates. Sorting comes before the reset so that the group receives the final order.
void UIRoleFormView::initRoleFormList() {
  clearRoleFormList();
  for (const auto& [id, row] : MasterManager::Instance().MstRoleFormDict)
    RoleFormList.push_back(std::make_unique<RoleFormCell>(row->id, this));
  WrapGroupCell::sortCells(RoleFormList);
  if (RoleFormGroup) RoleFormGroup->reset(RoleFormList);
}

// Keeps the cells and their order; a change that affects the order needs initRoleFormList()
// instead.
void UIRoleFormView::refreshAll() {
  for (auto& cell : RoleFormList) cell->onRefresh();
}
