/*
 * Draws one shop offer and hands a press to the shop screen, which carries on with the purchase.
 * Reward and price come from the master row, while the daily count comes from the player's
 * shop_item_array. The drawing is split: onRefresh does the reward and price and has the
 * BoundButton refresh its look, and that look callback, drawLimit, does the count and the button.
 */
#include "game/screens/growth/shop_item_cell.hpp"

#include <string>

#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/equipment_look.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/growth/ui_shop_view.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

ShopItemCell::ShopItemCell(int id, UIShopView* mainView) : id(id), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/ShopItemCell";
}

void ShopItemCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  BuyBtn = UIUtil::FindScaleButton(obj, "BuyBtn");
  Quality = UIUtil::FindImage(obj, "Quality");
  Img = UIUtil::FindImage(obj, "Img");
  Reward = UIUtil::FindText(obj, "Reward");
  Cost = UIUtil::FindText(obj, "Cost");
  Limit = UIUtil::FindText(obj, "Limit");
  // Today's purchases follow the day: the limit's count and the button are
  // drawn from the rule whenever the looks are read.
  BoundButton::Bind(
      BuyBtn,
      BoundRule::guarded(PlayerRule([this](const PlyPlayer& p) { return p.buyShopItemRefusal(id, 1); }),
                         [this] { onBuyBtnClick(); }),
      [this](const Refusal& refusal) { drawLimit(refusal); });
  onRefresh();
}

void ShopItemCell::onRefresh() {
  const MasterManager& mst = MasterManager::Instance();
  const MstShop* row = mst.getShop(id);
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!row || !p) return;
  if (BoundButton* bound = BuyBtn ? BuyBtn->sceneObject()->getComponent<BoundButton>() : nullptr)
    bound->refreshLook();
  const std::string count = CommonUtil::FormatNumber(eng::BigInt(row->reward_count));
  // Type 2 sells a piece of equipment: its id is an equipment drop, not an item.
  if (row->reward_type == 2) {
    showEquipmentDrop(Quality, Img, Reward, row->reward_id, count);
  } else {
    // If the item has no row, frame and icon stay as they are, but the reward text is still set.
    if (const MstItem* item = mst.getItem(row->reward_id)) {
      setSprite(Quality, MasterManager::getItemQualityPath(item->quality));
      setSprite(Img, item->path);
    }
    setText(Reward, mst.getItemName(row->reward_id) + " x" + count);
  }
  setText(Cost,
          mst.getItemName(row->cost_id) + " x" + CommonUtil::FormatNumber(eng::BigInt(row->cost_count)));
}

// Takes the refusal from the bound rule instead of asking again, and reads the count afresh, so
// the two are drawn together.
void ShopItemCell::drawLimit(const Refusal& refusal) {
  const MstShop* row = MasterManager::Instance().getShop(id);
  const PlyPlayer* p = DataManager::Instance().player.get();
  if (!row || !p || !BuyBtn) return;
  BuyBtn->setDimmed(static_cast<bool>(refusal));
  // No daily limit: the count is hidden and the button is made pressable again, though a refusal
  // on other grounds still dims it.
  if (row->buy_limit <= 0) {
    setShown(Limit, false);
    BoundButton::setPressable(BuyBtn, true);
    return;
  }
  const PlyShopItem* bought = p->shop_item_array.find(id);
  setShown(Limit, true);
  // An offer not yet bought has no record and counts as 0: with a limit of 5 the text is "0/5",
  // and after two purchases "2/5".
  setText(Limit, std::to_string(bought ? bought->count : 0) + "/" + std::to_string(row->buy_limit));
  // Nothing left today: the rule's limit refusal, and the button cannot be pressed.
  BoundButton::setPressable(BuyBtn, refusal.toast != PlyPlayer::kNoneLeftToday);
}

// The cell buys nothing itself and does not redraw here.
void ShopItemCell::onBuyBtnClick() {
  if (mainView) mainView->onShopItemBtnClick(id);
}

int ShopItemCell::RealCompareTo(const WrapGroupCell& other) const {
  return id < static_cast<const ShopItemCell&>(other).id ? -1 : 1;
}
