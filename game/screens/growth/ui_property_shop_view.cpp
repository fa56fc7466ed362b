/*
 * Fills two scrolling lists, the properties already bought and the items on offer, from the
 * player's data. awake() builds the two wrap groups and start() fills them, so the groups exist by
 * the time the lists are handed over. Each list is rebuilt by clearing, creating cells, sorting
 * and resetting its group, and an "empty" object is shown when no cell results. The per-second
 * hook refreshes the existing cells in place, while a new day rebuilds the item list alone.
 */
#include "game/screens/growth/ui_property_shop_view.hpp"

#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/property_shop_item_cell.hpp"
#include "game/screens/growth/property_shop_property_cell.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void UIPropertyShopView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  PropertyShopPropertyGroup = std::make_unique<UIWrapGroup>(
      root,
      "ContentRoot/PropertyShopPropertyList/PropertyShopPropertyListView/PropertyShopPropertyListContent",
      "Prefabs/UI/WrapGroup/PropertyShopPropertyCell");
  PropertyShopItemGroup = std::make_unique<UIWrapGroup>(
      root, "ContentRoot/PropertyShopItemList/PropertyShopItemListView/PropertyShopItemListContent",
      "Prefabs/UI/WrapGroup/PropertyShopItemCell");
  PropertyShopPropertyListEmpty = UIUtil::FindObj(root, "ContentRoot/PropertyShopPropertyListEmpty");
  PropertyShopItemListEmpty = UIUtil::FindObj(root, "ContentRoot/PropertyShopItemListEmpty");
}

void UIPropertyShopView::start() {
  UIBaseView::start();
  initPropertyShopPropertyList();
  initPropertyShopItemList();
}

// The cells are cleared and destroyed before the base class tears the view down, as they were
// created with a pointer to this view.
void UIPropertyShopView::onDestroy() {
  clearList(PropertyShopPropertyList);
  clearList(PropertyShopItemList);
  UIBaseView::onDestroy();
}

void UIPropertyShopView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIPropertyShop"); }

// Clear() has to run on each cell while it still exists; list.clear() then destroys the cells,
// since the vector owns them through unique_ptr.
void UIPropertyShopView::clearList(std::vector<std::unique_ptr<WrapGroupCell>>& list) {
  for (auto& cell : list) cell->Clear();
  list.clear();
}

// Without a player the list stays empty, and the group reset and the empty notice still run, so
// old entries do not remain on screen.
void UIPropertyShopView::initPropertyShopPropertyList() {
  clearList(PropertyShopPropertyList);
  if (PlyPlayer* p = DataManager::Instance().player.get())
    for (const auto& [id, entry] : p->property_shop_buy_array)
      PropertyShopPropertyList.push_back(std::make_unique<PropertyShopPropertyCell>(entry.id, this));
  WrapGroupCell::sortCells(PropertyShopPropertyList);
  if (PropertyShopPropertyGroup) PropertyShopPropertyGroup->reset(PropertyShopPropertyList);
  if (PropertyShopPropertyListEmpty) PropertyShopPropertyListEmpty->setActive(PropertyShopPropertyList.empty());
}

void UIPropertyShopView::initPropertyShopItemList() {
  clearList(PropertyShopItemList);
  if (PlyPlayer* p = DataManager::Instance().player.get()) {
    const MasterManager& mst = MasterManager::Instance();
    for (const auto& [id, entry] : p->property_shop_item_array) {
      const MstPropertyShop* row = mst.getPropertyShop(entry.shop_id);
      // An entry whose shop_id has no master row is left out, because its limit cannot be read.
      if (!row) continue;
      // A limit of 0 or less means unlimited. With a limit of 3, an entry with count 2 is listed
      // and one with count 3 is dropped; with a limit of 0 the count does not matter.
      if (row->buy_limit <= 0 || entry.count < row->buy_limit)
        PropertyShopItemList.push_back(std::make_unique<PropertyShopItemCell>(entry.id, this));
    }
  }
  WrapGroupCell::sortCells(PropertyShopItemList);
  if (PropertyShopItemGroup) PropertyShopItemGroup->reset(PropertyShopItemList);
  // Checked after filtering, so the notice also appears when the player has entries but all of
  // them were left out.
  if (PropertyShopItemListEmpty) PropertyShopItemListEmpty->setActive(PropertyShopItemList.empty());
}

// Refreshes cells without adding or removing any. An item that reaches its limit leaves the list
// only when initPropertyShopItemList() runs again.
void UIPropertyShopView::onUpdateSecond() {
  for (auto& cell : PropertyShopPropertyList) cell->onRefresh();
  for (auto& cell : PropertyShopItemList) cell->onRefresh();
}
