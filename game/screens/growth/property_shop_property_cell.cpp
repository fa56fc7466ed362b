/*
 * Shows what all the purchases of one property-shop row add up to. Here itemId is the master row's
 * id and also the key of the player's buy record, unlike the offer cell, where it is the key of a
 * stock entry. The sum is worked out anew on each refresh and is not stored.
 */
#include "game/screens/growth/property_shop_property_cell.hpp"

#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

PropertyShopPropertyCell::PropertyShopPropertyCell(int itemId, UIPropertyShopView* mainView)
    : itemId(itemId), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/PropertyShopPropertyCell";
}

void PropertyShopPropertyCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  Value = UIUtil::FindText(gameObject.get(), "Value");
  onRefresh();
}

void PropertyShopPropertyCell::onRefresh() {
  const MstPropertyShop* row = MasterManager::Instance().getPropertyShop(itemId);
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!row || !p) return;
  const IdValuePair* bought = p->property_shop_buy_array.find(itemId);
  // A row without a buy record counts as 0 pieces. The product is taken in BigInt: a value of 5
  // with 3 pieces bought shows 15.
  const eng::BigInt pieces = bought ? eng::BigInt(bought->value) : eng::BigInt(0);
  const Property total(row->property.type, row->property.id, row->property.value * pieces);
  setText(Value, StringManager::GetPropertyString(row->property.id) + " " +
                     StringManager::GetPropertyValueStr(total));
}

int PropertyShopPropertyCell::RealCompareTo(const WrapGroupCell& other) const {
  return itemId < static_cast<const PropertyShopPropertyCell&>(other).itemId ? -1 : 1;
}
