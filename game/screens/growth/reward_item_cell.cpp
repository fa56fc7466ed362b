#include "game/screens/growth/reward_item_cell.hpp"

#include <utility>

#include "game/masterdata/master_manager.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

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

namespace {

// A drawn piece of equipment (an equipment-drop id, not an item): the picture
// of the first model of the drop's first equipment type, the frame of its
// lowest quality, and "装备" with the count.
void showEquipment(RewardItemCell& cell) {
  const MasterManager& mst = MasterManager::Instance();
  const MstEquipDrop* drop = mst.getEquipDrop(cell.config.model_id);
  if (!drop) return;
  int quality = 0;
  for (const auto& q : drop->quality_pool)
    if (quality == 0 || q.id < quality) quality = q.id;
  setSprite(cell.ItemQaulity, MasterManager::getItemQualityPath(quality > 0 ? quality : 1));
  if (!drop->equip_type.empty())
    for (const auto& [id, model] : mst.MstEquipModelDict)
      if (model->equip_type == drop->equip_type.front()) {
        setSprite(cell.ItemImg, model->equip_path);
        break;
      }
  setText(cell.ItemName, "装备 x" + cell.config.count.get_str());
}

}  // namespace

void RewardItemCell::onRefresh() {
  if (config.type == 2) {
    showEquipment(*this);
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
