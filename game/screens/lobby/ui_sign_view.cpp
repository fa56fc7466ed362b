/*
 * Fills the sign-in list from master data. awake() wires the mask button and creates the group,
 * start() then builds one cell per MstSignDict entry, sorts the cells and passes them to the
 * group. The view itself does no later redraw.
 */
#include "game/screens/lobby/ui_sign_view.hpp"

#include "game/masterdata/master_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void UISignView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  SignList.clear();
  SignGroup = std::make_unique<UIWrapGroup>(root, "ContentRoot/SignList/SignListView/SignListContent",
                                            "Prefabs/UI/WrapGroup/SignCell");
}

void UISignView::start() {
  UIBaseView::start();
  initSignList();
}

// Clear() needs living cells, so it runs before the list drops them.
void UISignView::clearSignList() {
  for (auto& cell : SignList) cell->Clear();
  SignList.clear();
}

void UISignView::initSignList() {
  // Lets the list be built again without duplicates.
  clearSignList();
  for (const auto& [id, row] : MasterManager::Instance().MstSignDict)
    SignList.push_back(std::make_unique<SignCell>(id, this));
  WrapGroupCell::sortCells(SignList);
  if (SignGroup) SignGroup->reset(SignList);
}

void UISignView::onMaskBtnClick() { UIManager::Instance().CloseUI("UISign"); }
