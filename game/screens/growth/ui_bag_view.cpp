/*
 * Lists the player's items, opens a popup for the one tapped and uses up packet items from there.
 * A tap stores choose_item_id, which the popup's painting and both use buttons read. Using an item
 * repaints popup and cells, and when its count reaches zero the popup closes and the list is
 * rebuilt.
 */
#include "game/screens/growth/ui_bag_view.hpp"

#include <string>

#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/bag_item_cell.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

void UIBagView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  BagGroup = std::make_unique<UIWrapGroup>(root, "ContentRoot/BagList/BagListView/BagListContent",
                                           "Prefabs/UI/WrapGroup/BagItemCell");
  BagListEmpty = UIUtil::FindObj(root, "ContentRoot/BagListEmpty");
  const std::string d = "ContentRoot/ItemDetialPanel/ItemDetialContent/";
  ItemDetialPanel = UIUtil::FindObj(root, "ContentRoot/ItemDetialPanel");
  ItemDetialPanelMaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/ItemDetialPanel/ItemDetialPanelMaskBtn");
  ItemDetialItemName = UIUtil::FindText(root, d + "ItemDetialItemName");
  ItemDetialItemDesc = UIUtil::FindText(root, d + "ItemDetialItemDesc");
  ItemDetialItemCount = UIUtil::FindText(root, d + "ItemDetialItemCount");
  ItemQuality = UIUtil::FindImage(root, d + "ItemQuality");
  ItemImg = UIUtil::FindImage(root, d + "ItemImg");
  ItemDetialUseItemBtn1 = UIUtil::FindScaleButton(root, d + "ItemDetialUseItemBtn1");
  ItemDetialUseItemBtn2 = UIUtil::FindScaleButton(root, d + "ItemDetialUseItemBtn2");
  if (ItemDetialPanelMaskBtn)
    ItemDetialPanelMaskBtn->onClick.addListener([this] { setShown(ItemDetialPanel, false); });
  // The arguments 1 and 2 select a mode of use, not a number of items.
  if (ItemDetialUseItemBtn1) ItemDetialUseItemBtn1->onClick.addListener([this] { onItemDetialUseItemBtnClick(1); });
  if (ItemDetialUseItemBtn2) ItemDetialUseItemBtn2->onClick.addListener([this] { onItemDetialUseItemBtnClick(2); });
  setShown(ItemDetialPanel, false);
}

void UIBagView::start() {
  UIBaseView::start();
  initBagList();
}

void UIBagView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIBag"); }

void UIBagView::clearBagList() {
  for (auto& cell : BagList) cell->Clear();
  BagList.clear();
}

// The entries are read afresh on each call, so an item used up since the last build loses its
// cell.
void UIBagView::initBagList() {
  clearBagList();
  if (PlyPlayer* p = DataManager::Instance().player.get())
    for (const auto& [id, item] : p->item_array)
      if (item.count > 0) BagList.push_back(std::make_unique<BagItemCell>(id, this));
  WrapGroupCell::sortCells(BagList);
  if (BagGroup) BagGroup->reset(BagList);
  // Without a player the list is empty as well, so the empty notice also appears then.
  if (BagListEmpty) BagListEmpty->setActive(BagList.empty());
}

void UIBagView::onClickItemBtn(int itemId) {
  choose_item_id = itemId;
  showItemDetialPanel();
}

void UIBagView::showItemDetialPanel() {
  // Painting comes before showing, so the popup does not open with the previous item's texts.
  onItemDetialPanelRefresh();
  setShown(ItemDetialPanel, true);
}

void UIBagView::onItemDetialPanelRefresh() {
  const MstItem* item = MasterManager::Instance().getItem(choose_item_id);
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!item || !p) return;
  setText(ItemDetialItemName, item->name);
  setText(ItemDetialItemDesc, item->desc);
  setText(ItemDetialItemCount, CommonUtil::FormatNumber(p->getItemCount(choose_item_id)));
  setSprite(ItemQuality, MasterManager::getItemQualityPath(item->quality));
  setSprite(ItemImg, item->path);
  // Types 4 and 5 get both use buttons. The popup is shared by all items, so the buttons must be
  // switched off again for other types.
  const bool packet = item->type == 4 || item->type == 5;
  setShown(ItemDetialUseItemBtn1, packet);
  setShown(ItemDetialUseItemBtn2, packet);
}

void UIBagView::onItemDetialUseItemBtnClick(int useType) {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p) return;
  // Mode 1 takes one item, any other value the whole stock: with 7 held, n is 1 or 7. The count is
  // copied before usePacketItem can change it.
  const eng::BigInt n = useType == 1 ? eng::BigInt(1) : p->getItemCount(choose_item_id);
  p->usePacketItem(choose_item_id, n);
  onItemDetialPanelRefresh();
  for (auto& cell : BagList) cell->onRefresh();
  // The rebuild frees the cells, so it comes after the loop over them. While some of the item
  // remains, the popup stays open for another use.
  if (p->getItemCount(choose_item_id) <= 0) {
    setShown(ItemDetialPanel, false);
    initBagList();
  }
}
