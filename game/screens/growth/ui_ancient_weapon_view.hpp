#pragma once
// The ancient-weapon screen ("UIAncientWeapon"): three tabs over a list that
// stays empty; the weapons themselves live on the sword screen.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"

class UIScaleButton;

class UIAncientWeaponView : public UIBaseView {
 public:
  std::vector<std::unique_ptr<WrapGroupCell>> ShopItemList;
  int32_t choose_shop_type = 1;

  void onMaskBtnClick();
  void onChooseShopType(int type);
  void initShopItemList() {}
  void clearAncientWeaponList() {}
  void onShopItemBtnClick(int) {}

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  UIScaleButton* MaskBtn = nullptr;
  UIScaleButton* OpenCoinBtn = nullptr;
  UIScaleButton* OpenDiamondBtn = nullptr;
  UIScaleButton* OpenTowerCoinBtn = nullptr;
  std::unique_ptr<UIWrapGroup> ShopItemGroup;
};
