#pragma once
// The shop screen ("UIShop"): three shops behind three tabs, their offers with
// price and daily limit, the balances, one unit bought per press.
#include <memory>
#include <vector>

#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"

class UIScaleButton;

class UIShopView : public UIBaseView {
 public:
  std::vector<std::unique_ptr<WrapGroupCell>> ShopItemList;
  int choose_shop_type = 1;

  void onMaskBtnClick();
  void onChooseShopType(int type);
  void initShopItemList();
  void clearShopItemList();
  void onRefresh();
  void onShopItemBtnClick(int id);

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
  eng::Text* Coin = nullptr;
  eng::Text* Diamond = nullptr;
  eng::Text* TowerCoin = nullptr;
};
