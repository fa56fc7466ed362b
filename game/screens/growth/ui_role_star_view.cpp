/*
 * Lists one cell for each row of the role-star table. The wrap group is made in awake() and filled
 * from start(), which relies on that order. The view keeps no star state of its own: the cells
 * receive a row id and a pointer back to this view.
 */
#include "game/screens/growth/ui_role_star_view.hpp"

#include "game/masterdata/master_manager.hpp"
#include "game/screens/growth/role_star_cell.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void UIRoleStarView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  RoleStarGroup = std::make_unique<UIWrapGroup>(root, "ContentRoot/RoleStarList/RoleStarListView/RoleStarListContent",
                                                "Prefabs/UI/WrapGroup/RoleStarCell");
}

void UIRoleStarView::start() {
  UIBaseView::start();
  initRoleStarList();
}

void UIRoleStarView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIRoleStar"); }

// The cells are told to Clear() first, while they are still alive, and are then destroyed with the
// vector's entries.
void UIRoleStarView::clearRoleStarList() {
  for (auto& cell : RoleStarList) cell->Clear();
  RoleStarList.clear();
}

// Rebuilds the whole list: the old cells go first, then the new ones are created and sorted, and
// the group is reset last with the finished list.
void UIRoleStarView::initRoleStarList() {
  clearRoleStarList();
  for (const auto& [id, row] : MasterManager::Instance().MstRoleStarDict)
    RoleStarList.push_back(std::make_unique<RoleStarCell>(row->id, this));
  WrapGroupCell::sortCells(RoleStarList);
  if (RoleStarGroup) RoleStarGroup->reset(RoleStarList);
}
