/*
 * Draws one offer of the property shop and buys one piece of it on a press. The itemId finds the
 * player's stock entry, and that entry's shop_id finds the master row with price, quality and
 * limit. The button is bound to the player's own refusal rule, which decides its dimming and
 * whether it can be pressed. After a purchase the screen rebuilds both of its lists.
 */
#include "game/screens/growth/property_shop_item_cell.hpp"

#include <string>

#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/player/consume_module.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/growth/ui_property_shop_view.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

PropertyShopItemCell::PropertyShopItemCell(int itemId, UIPropertyShopView* mainView)
    : itemId(itemId), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/PropertyShopItemCell";
}

void PropertyShopItemCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  BuyBtn = UIUtil::FindScaleButton(obj, "BuyBtn");
  Value = UIUtil::FindText(obj, "Value");
  Cost = UIUtil::FindText(obj, "Cost");
  Count = UIUtil::FindText(obj, "Count");
  Special = UIUtil::FindImage(obj, "Special");
  // Bound before the first onRefresh, which looks for the BoundButton on this button to refresh
  // its look.
  BoundButton::Bind(BuyBtn,
                    BoundRule::guarded(PlayerRule([this](const PlyPlayer& p) {
                                         return p.buyPropertyShopItemRefusal(itemId, 1);
                                       }),
                                       [this] { onBuyBtnClick(); }),
                    [this](const Refusal& refusal) {
                      // Sold out: the rule's limit refusal, and the button cannot be pressed.
                      BuyBtn->setDimmed(static_cast<bool>(refusal));
                      // Another refusal only dims the button and leaves it pressable; the
                      // kNoneLeftToday toast is what tells the sold-out case apart.
                      BoundButton::setPressable(BuyBtn, refusal.toast != PlyPlayer::kNoneLeftToday);
                    });
  onRefresh();
}

// An offer that has left the stock, or has no master row, leaves the widgets untouched.
void PropertyShopItemCell::onRefresh() {
  PlyPlayer* p = DataManager::Instance().player.get();
  const PlyPropertyShopItem* entry = p ? p->property_shop_item_array.find(itemId) : nullptr;
  const MasterManager& mst = MasterManager::Instance();
  const MstPropertyShop* row = entry ? mst.getPropertyShop(entry->shop_id) : nullptr;
  if (!row) return;
  // A type 1 row is described by its property's name and value; other types bring their own text.
  if (row->type == 1)
    setText(Value, StringManager::GetPropertyString(row->property.id) + " " +
                       StringManager::GetPropertyValueStr(Property(row->property)));
  else
    setText(Value, row->desc);
  if (Value) Value->setColor(CommonUtil::getColorByQuality(row->quality));
  setText(Cost,
          "消耗：" + mst.getItemName(row->cost_id) + CommonUtil::FormatNumber(eng::BigInt(row->cost_count)));
  // A limit of 0 or less means there is no count to show. With a limit of 5 and 2 bought, the text
  // reads "2/5". Count is switched on again in the other branch because an earlier refresh may
  // have hidden it.
  if (row->buy_limit <= 0) {
    setShown(Count, false);
  } else {
    setShown(Count, true);
    setText(Count, std::to_string(entry->count) + "/" + std::to_string(row->buy_limit));
  }
  // Shown from quality 4 upwards.
  setShown(Special, row->quality > 3);
  if (BoundButton* bound = BuyBtn ? BuyBtn->sceneObject()->getComponent<BoundButton>() : nullptr)
    bound->refreshLook();
}

// Buys a single piece, the same amount the bound rule asks about. If the purchase is refused,
// neither the cell nor the lists are redrawn.
void PropertyShopItemCell::onBuyBtnClick() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p || !p->buyPropertyShopItem(itemId, 1)) return;
  // The list rebuilds below destroy this cell: touch nothing of it afterwards.
  UIPropertyShopView* view = mainView;
  onRefresh();
  if (!view) return;
  view->initPropertyShopPropertyList();
  view->initPropertyShopItemList();
}

int PropertyShopItemCell::RealCompareTo(const WrapGroupCell& other) const {
  return itemId < static_cast<const PropertyShopItemCell&>(other).itemId ? -1 : 1;
}
