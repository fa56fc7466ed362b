/*
 * Shows one talent, chosen by the id in the shared view parameter. The opener has to set that
 * parameter before start() runs, because start() triggers the draw that reads it. The master row
 * for the id then supplies the frame, name and description, with the quality deciding both the
 * frame sprite and the name colour.
 */
#include "game/screens/growth/ui_role_talent_detial_view.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/shared_records.hpp"
#include "game/player/data_manager.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void UIRoleTalentDetialView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  Quality = UIUtil::FindImage(root, "ContentRoot/Quality");
  Name = UIUtil::FindText(root, "ContentRoot/Name");
  Desc = UIUtil::FindText(root, "ContentRoot/Desc");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
}

void UIRoleTalentDetialView::start() {
  UIBaseView::start();
  onRefresh();
}

void UIRoleTalentDetialView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIRoleTalentDetial"); }

void UIRoleTalentDetialView::onRefresh() {
  // Opened without a hand-over, the popup keeps its template look.
  const auto& param = DataManager::Instance().viewCallBackParam;
  if (!param) return;
  const MstRoleTalent* t = MasterManager::Instance().getRoleTalent(param->intParam1);
  // An id without a master row is treated like a missing parameter: nothing is written to the
  // widgets.
  if (!t) return;
  // Each widget is checked on its own, so a layout lacking one of them still gets the others
  // filled.
  if (Quality) Quality->setSprite(UIUtil::LoadSprite(MasterManager::getTalentQualityPath(t->quality)));
  if (Name) {
    Name->setText(t->name);
    Name->setColor(CommonUtil::getColorByQuality(t->quality));
  }
  if (Desc) Desc->setText(t->desc);
}
