/*
 * Looks up the hub's widgets by path and routes its three buttons through the UI manager by screen
 * name: two open another screen and the mask closes this one. The view keeps no player data, and
 * awake does all the wiring before start runs.
 */
#include "game/screens/growth/ui_ancient_equip_view.hpp"

#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void UIAncientEquipView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  OpenAncientWeaponBtn = UIUtil::FindScaleButton(root, "ContentRoot/OpenAncientWeaponBtn");
  OpenAncientClothBtn = UIUtil::FindScaleButton(root, "ContentRoot/OpenAncientClothBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  // The lookup result is tested before a listener is attached. The two opening listeners capture
  // nothing, so unlike the mask's they do not depend on this view.
  if (OpenAncientWeaponBtn)
    OpenAncientWeaponBtn->onClick.addListener([] { UIManager::Instance().OpenUI("UIAncientWeapon"); });
  if (OpenAncientClothBtn)
    OpenAncientClothBtn->onClick.addListener([] { UIManager::Instance().OpenUI("UIAncientCloth"); });
  WeaponImg = UIUtil::FindImage(root, "ContentRoot/WeaponImg");
  WeaponName = UIUtil::FindText(root, "ContentRoot/WeaponName");
  WeaponValue = UIUtil::FindText(root, "ContentRoot/WeaponValue");
  ClothImg = UIUtil::FindImage(root, "ContentRoot/ClothImg");
  ClothName = UIUtil::FindText(root, "ContentRoot/ClothName");
  ClothValue = UIUtil::FindText(root, "ContentRoot/ClothValue");
}

void UIAncientEquipView::start() {
  UIBaseView::start();
  onRefresh();
}

void UIAncientEquipView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIAncientEquip"); }
