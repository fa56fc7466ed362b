/*
 * Wires the activity hub's buttons in awake: the mask closes the hub, and the other two open a
 * screen by name through the UI manager.
 */
#include "game/screens/lobby/ui_activity_view.hpp"

#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void UIActivityView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  // The lookups come before the listeners. A button that was not found gets no listener, and the
  // others still work.
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  OpenChallengeBtn = UIUtil::FindScaleButton(root, "ContentRoot/OpenChallengeBtn");
  OpenTowerBtn = UIUtil::FindScaleButton(root, "ContentRoot/OpenTowerBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  if (OpenChallengeBtn)
    OpenChallengeBtn->onClick.addListener([this] { onOpenSystemBtnClick("UIChallenge"); });
  if (OpenTowerBtn) OpenTowerBtn->onClick.addListener([this] { onOpenSystemBtnClick("UITower"); });
}

void UIActivityView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIActivity"); }

// Makes no call to close the hub when the other screen is opened.
void UIActivityView::onOpenSystemBtnClick(const std::string& name) { UIManager::Instance().OpenUI(name); }
