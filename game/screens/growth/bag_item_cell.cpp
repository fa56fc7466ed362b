/*
 * Shows one bag item by joining its master row with the count the player holds, and hands a press
 * to the view. The cell stores only the item id, so each refresh takes the count from the player
 * again.
 */
#include "game/screens/growth/bag_item_cell.hpp"

#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/growth/ui_bag_view.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

BagItemCell::BagItemCell(int itemId, UIBagView* mainView) : itemId(itemId), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/BagItemCell";
}

void BagItemCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  ClickBtn = UIUtil::FindScaleButton(obj, "ClickBtn");
  ItemBg = UIUtil::FindImage(obj, "ItemBg");
  ItemImg = UIUtil::FindImage(obj, "ItemImg");
  ItemCount = UIUtil::FindText(obj, "ItemCount");
  ItemName = UIUtil::FindText(obj, "ItemName");
  if (ClickBtn) ClickBtn->onClick.addListener([this] { onClickBtnClick(); });
  onRefresh();
}

void BagItemCell::onRefresh() {
  const MstItem* item = MasterManager::Instance().getItem(itemId);
  PlyPlayer* p = DataManager::Instance().player.get();
  // An id without a master row, or no player, leaves the widgets as they were.
  if (!item || !p) return;
  setSprite(ItemBg, MasterManager::getItemQualityPath(item->quality));
  setSprite(ItemImg, item->path);
  // The count is shortened by FormatNumber, unlike the chip counts of the artifact cells, which
  // are written out in full.
  setText(ItemCount, "数量：" + CommonUtil::FormatNumber(p->getItemCount(itemId)));
  setText(ItemName, item->name);
}

void BagItemCell::onClickBtnClick() {
  if (mainView) mainView->onClickItemBtn(itemId);
}

// Sorted by item id, not by count or quality, so the order holds while counts change.
int BagItemCell::RealCompareTo(const WrapGroupCell& other) const {
  return itemId < static_cast<const BagItemCell&>(other).itemId ? -1 : 1;
}
