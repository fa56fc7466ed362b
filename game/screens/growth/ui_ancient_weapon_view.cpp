/*
 * Runs a row of three tabs, where the chosen one is marked by its caption colour. awake gives each
 * button a type from 1 to 3, start selects type 1, and every choice passes through
 * onChooseShopType, which records it in choose_shop_type.
 */
#include "game/screens/growth/ui_ancient_weapon_view.hpp"

#include <array>

#include "game/shell/common_util.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void UIAncientWeaponView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  OpenCoinBtn = UIUtil::FindScaleButton(root, "ContentRoot/OpenCoinBtn");
  OpenDiamondBtn = UIUtil::FindScaleButton(root, "ContentRoot/OpenDiamondBtn");
  OpenTowerCoinBtn = UIUtil::FindScaleButton(root, "ContentRoot/OpenTowerCoinBtn");
  if (OpenCoinBtn) OpenCoinBtn->onClick.addListener([this] { onChooseShopType(1); });
  if (OpenDiamondBtn) OpenDiamondBtn->onClick.addListener([this] { onChooseShopType(2); });
  if (OpenTowerCoinBtn) OpenTowerCoinBtn->onClick.addListener([this] { onChooseShopType(3); });
  ShopItemGroup = std::make_unique<UIWrapGroup>(root, "ContentRoot/List/ListView/ListContent",
                                                "Prefabs/UI/WrapGroup/AncientWeaponCell");
}

void UIAncientWeaponView::start() {
  UIBaseView::start();
  onChooseShopType(1);
}

void UIAncientWeaponView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIAncientWeapon"); }

void UIAncientWeaponView::onChooseShopType(int type) {
  choose_shop_type = type;
  // The check comes after the assignment, so a type outside 1 to 3 is recorded but leaves the
  // colours alone.
  if (type < 1 || type > 3) return;
  // The order must match the types given in awake. For type 2, index 1 satisfies i + 1 == type, so
  // OpenDiamondBtn gets #D1FF00 and the others turn white.
  const std::array<UIScaleButton*, 3> tabs{OpenCoinBtn, OpenDiamondBtn, OpenTowerCoinBtn};
  for (int i = 0; i < 3; ++i)
    if (tabs[i]) tabs[i]->setStringColor(CommonUtil::GetColor(i + 1 == type ? "#D1FF00" : "#FFFFFF"));
}
