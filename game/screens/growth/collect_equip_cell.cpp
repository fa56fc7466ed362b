/*
 * Shows one level of a collection track and lets the player buy it. Whether it counts as bought is
 * not stored in the cell: onRefresh compares its level with the level the player has reached on
 * that track. A purchase changes that reached level, so onBuyBtnClick refreshes this cell and then
 * asks the view to refresh its cells too.
 */
#include "game/screens/growth/collect_equip_cell.hpp"

#include <string>

#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/growth/ui_collect_view.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

namespace {

std::string propertyLine(const MstProperty& p) {
  // An unused property slot has a type of 0 or less and gives an empty line, which also wipes the
  // old text.
  if (p.type <= 0) return "";
  return StringManager::GetPropertyString(p.id) + " " + StringManager::GetPropertyValueStr(Property(p));
}

}  // namespace

CollectEquipCell::CollectEquipCell(int type, int level, UICollectView* mainView)
    : type(type), level(level), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/CollectEquipCell";
}

void CollectEquipCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  BuyBtn = UIUtil::FindScaleButton(obj, "BuyBtn");
  Name = UIUtil::FindText(obj, "Name");
  Cost = UIUtil::FindText(obj, "Cost");
  Tips = UIUtil::FindText(obj, "Tips");
  Property1 = UIUtil::FindText(obj, "Property1");
  Property2 = UIUtil::FindText(obj, "Property2");
  Property3 = UIUtil::FindText(obj, "Property3");
  // The guard asks the player for a refusal with this cell's type and level, and the purchase
  // itself is the action behind it.
  BoundButton::Bind(
      BuyBtn,
      BoundRule::guarded(PlayerRule([this](const PlyPlayer& p) { return p.buyCollectRefusal(type, level); }),
                         [this] { onBuyBtnClick(); }));
  onRefresh();
}

void CollectEquipCell::onRefresh() {
  PlyPlayer* p = DataManager::Instance().player.get();
  const MstCollect* row = MasterManager::Instance().getCollect(type, level);
  if (!row || !p) return;
  // Type 2 reads the ring track; any other type reads the equipment track.
  const int owned = type == 2 ? p->collect_ring_level : p->collect_equip_level;
  setText(Name, row->name);
  // Levels up to the reached one count as bought. With 3 reached, level 3 shows Tips, while level
  // 4 shows the price and the button.
  const bool bought = owned >= level;
  setShown(Tips, bought);
  setShown(Cost, !bought);
  setShown(BuyBtn, !bought);
  if (!bought) setText(Cost, "花费灵石" + CommonUtil::FormatNumber(row->need_coin));
  setText(Property1, propertyLine(row->base_property_1));
  setText(Property2, propertyLine(row->base_property_2));
  setText(Property3, propertyLine(row->base_property_3));
}

void CollectEquipCell::onBuyBtnClick() {
  PlyPlayer* p = DataManager::Instance().player.get();
  // buyCollect can still refuse; then nothing is redrawn.
  if (!p || !p->buyCollect(type, level)) return;
  onRefresh();
  if (mainView) mainView->refreshCells();
}

// Lowest level first. The type is not compared, so a list is expected to hold one track.
int CollectEquipCell::RealCompareTo(const WrapGroupCell& other) const {
  return level < static_cast<const CollectEquipCell&>(other).level ? -1 : 1;
}
