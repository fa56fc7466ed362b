/*
 * Closes the "UIMonsterRecord" screen when its mask button is pressed; the base view handles
 * everything else.
 */
#include "game/screens/lobby/ui_monster_record_view.hpp"

#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void UIMonsterRecordView::awake() {
  UIBaseView::awake();
  MaskBtn = UIUtil::FindScaleButton(sceneObject(), "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([] { UIManager::Instance().CloseUI("UIMonsterRecord"); });
}
