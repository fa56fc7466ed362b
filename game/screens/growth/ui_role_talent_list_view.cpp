/*
 * Shows each row of the role-talent table as a cell in a scrolling list. awake() prepares the wrap
 * group and start() fills it; the content comes from master data alone, with no player needed.
 */
#include "game/screens/growth/ui_role_talent_list_view.hpp"

#include "game/masterdata/master_manager.hpp"
#include "game/screens/growth/role_talent_cell.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void UIRoleTalentListView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  RoleTalentGroup = std::make_unique<UIWrapGroup>(
      root, "ContentRoot/RoleTalentList/RoleTalentListView/RoleTalentListContent", "Prefabs/UI/WrapGroup/RoleTalentCell");
}

void UIRoleTalentListView::start() {
  UIBaseView::start();
  initRoleTalentList();
}

void UIRoleTalentListView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIRoleTalentList"); }

// Lets each cell clean up through Clear() before its owning pointer is released.
void UIRoleTalentListView::clearRoleTalentList() {
  for (auto& cell : RoleTalentList) cell->Clear();
  RoleTalentList.clear();
}

// Starts from an empty list, so a second call replaces the cells instead of doubling them. The
// group gets the list only after it has been sorted.
void UIRoleTalentListView::initRoleTalentList() {
  clearRoleTalentList();
  for (const auto& [id, row] : MasterManager::Instance().MstRoleTalentDict)
    RoleTalentList.push_back(std::make_unique<RoleTalentCell>(row->id, this));
  WrapGroupCell::sortCells(RoleTalentList);
  if (RoleTalentGroup) RoleTalentGroup->reset(RoleTalentList);
}
