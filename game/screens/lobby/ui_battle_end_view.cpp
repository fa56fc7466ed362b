/*
 * Looks up the exit button of the battle-end panel and gives it an empty handler.
 */
#include "game/screens/lobby/ui_battle_end_view.hpp"

#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void UIBattleEndView::awake() {
  UIBaseView::awake();
  ExitBtn = UIUtil::FindScaleButton(sceneObject(), "ContentRoot/ExitBtn");
  if (ExitBtn) ExitBtn->onClick.addListener([] {});
}
