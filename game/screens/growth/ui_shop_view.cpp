/*
 * Builds a tabbed list of offers and redraws it after a purchase. A tab press stores the shop
 * type, recolours the tabs and rebuilds the cells from the master rows of that type. A cell gets a
 * pointer to this view, and onShopItemBtnClick passes an offer id on to the player. The balances
 * are read from the player on each refresh, so nothing here caches them.
 */
#include "game/screens/growth/ui_shop_view.hpp"

#include <array>
#include <string>

#include "game/masterdata/game_const.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/growth/shop_item_cell.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

void UIShopView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  OpenCoinBtn = UIUtil::FindScaleButton(root, "ContentRoot/OpenCoinBtn");
  OpenDiamondBtn = UIUtil::FindScaleButton(root, "ContentRoot/OpenDiamondBtn");
  OpenTowerCoinBtn = UIUtil::FindScaleButton(root, "ContentRoot/OpenTowerCoinBtn");
  // The numbers passed by the three tabs are the shop types that getShopArrayByType is later asked
  // for.
  if (OpenCoinBtn) OpenCoinBtn->onClick.addListener([this] { onChooseShopType(1); });
  if (OpenDiamondBtn) OpenDiamondBtn->onClick.addListener([this] { onChooseShopType(2); });
  if (OpenTowerCoinBtn) OpenTowerCoinBtn->onClick.addListener([this] { onChooseShopType(3); });
  ShopItemGroup = std::make_unique<UIWrapGroup>(root, "ContentRoot/ShopItemList/ShopItemListView/ShopItemListContent",
                                                "Prefabs/UI/WrapGroup/ShopItemCell");
  Coin = UIUtil::FindText(root, "ContentRoot/Coin");
  Diamond = UIUtil::FindText(root, "ContentRoot/Diamond");
  TowerCoin = UIUtil::FindText(root, "ContentRoot/TowerCoin");
}

void UIShopView::start() {
  UIBaseView::start();
  // Choosing a type also builds the list, so the first tab is filled and highlighted on opening.
  onChooseShopType(1);
  onRefresh();
}

void UIShopView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIShop"); }

void UIShopView::onChooseShopType(int type) {
  choose_shop_type = type;
  if (type >= 1 && type <= 3) {
    // Types start at 1 and the array at 0: type 2 matches i = 1, so the diamond tab turns #FF3400
    // and the others black. A type outside 1 to 3 leaves the colours alone but is still stored and
    // listed.
    const std::array<UIScaleButton*, 3> tabs{OpenCoinBtn, OpenDiamondBtn, OpenTowerCoinBtn};
    for (int i = 0; i < 3; ++i)
      if (tabs[i]) tabs[i]->setStringColor(CommonUtil::GetColor(i + 1 == type ? "#FF3400" : "#000000"));
  }
  initShopItemList();
}

void UIShopView::clearShopItemList() {
  // Clear must run while the cells still exist; emptying the vector then destroys them.
  for (auto& cell : ShopItemList) cell->Clear();
  ShopItemList.clear();
}

void UIShopView::initShopItemList() {
  clearShopItemList();
  for (const MstShop* row : MasterManager::Instance().getShopArrayByType(choose_shop_type))
    ShopItemList.push_back(std::make_unique<ShopItemCell>(row->id, this));
  // Sort before the reset, so that the group receives the cells in their final order.
  WrapGroupCell::sortCells(ShopItemList);
  if (ShopItemGroup) ShopItemGroup->reset(ShopItemList);
}

void UIShopView::onRefresh() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p) return;
  setText(Coin, "灵石 " + CommonUtil::FormatNumber(p->coin));
  setText(Diamond, "钻石 " + CommonUtil::FormatNumber(p->diamond));
  setText(TowerCoin, "怨灵碎片 " + p->getItemCount(ItemConfigId::tower_coin).get_str());
}

void UIShopView::onShopItemBtnClick(int id) {
  PlyPlayer* p = DataManager::Instance().player.get();
  // A missing player or a failed purchase ends here with nothing redrawn.
  if (!p || !p->buyShopItem(id, 1)) return;
  onRefresh();
  // Every cell is redrawn, not just the one bought, since the purchase changed player data they
  // all may show.
  for (auto& cell : ShopItemList) cell->onRefresh();
}
