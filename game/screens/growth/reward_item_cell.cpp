/*
 * Draws one lottery reward from the drop element it was built with. OnCreateComplete finds the
 * widgets and calls onRefresh, which draws either an equipment drop or an ordinary item.
 */
#include "game/screens/growth/reward_item_cell.hpp"

#include <utility>

#include "game/masterdata/master_manager.hpp"
#include "game/screens/growth/equipment_look.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

// The element is taken by value and moved in, so the cell keeps its own copy and does not depend
// on the list it came from.
RewardItemCell::RewardItemCell(int id, DropConfigElement config, UILotteryView* mainView)
    : id(id), config(std::move(config)), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/RewardItemCell";
}

void RewardItemCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  ItemQaulity = UIUtil::FindImage(obj, "ItemQaulity");
  ItemImg = UIUtil::FindImage(obj, "ItemImg");
  ItemName = UIUtil::FindText(obj, "ItemName");
  onRefresh();
}

void RewardItemCell::onRefresh() {
  // For type 2, model_id is an equipment-drop id; for other types it is an item id. Mixing them up
  // would look in the wrong table.
  if (config.type == 2) {
    showEquipmentDrop(ItemQaulity, ItemImg, ItemName, config.model_id, config.count.get_str());
    return;
  }
  const MstItem* item = MasterManager::Instance().getItem(config.model_id);
  if (!item) return;
  setSprite(ItemQaulity, MasterManager::getItemQualityPath(item->quality));
  setSprite(ItemImg, item->path);
  setText(ItemName, item->name + " x" + config.count.get_str());
}

int RewardItemCell::RealCompareTo(const WrapGroupCell& other) const {
  return id < static_cast<const RewardItemCell&>(other).id ? -1 : 1;
}
