/*
 * Shows a fixed set of offers and sells one piece of an offer per press. awake() wires each
 * offer's widgets under its own layout node, start() fills them from the master row and the
 * player's holdings, and a successful purchase fills them again. Offers are numbered from 1 in the
 * layout, the table and the purchase calls, but from 0 in the widget arrays.
 */
#include "game/screens/growth/ui_gold_finger_view.hpp"

#include <string>

#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

void UIGoldFingerView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  for (int n = 1; n <= kOfferCount; ++n) {
    const std::string offer = "ContentRoot/GoldFinger" + std::to_string(n) + "/";
    // Offer 1 sits at index 0 and offer 4 at index 3. The lambdas below capture n by value, so
    // each button keeps its own offer number after the loop moves on.
    const int i = n - 1;
    BuyBtn[i] = UIUtil::FindScaleButton(root, offer + "BuyBtn");
    Desc[i] = UIUtil::FindText(root, offer + "Desc");
    RewardDesc[i] = UIUtil::FindText(root, offer + "RewardDesc");
    NeedChip[i] = UIUtil::FindText(root, offer + "NeedChip");
    NeedCoin[i] = UIUtil::FindText(root, offer + "NeedCoin");
    BoundButton::Bind(
        BuyBtn[i],
        BoundRule::guarded(PlayerRule([n](const PlyPlayer& p) { return p.buyGoldFingerRewardRefusal(n, 1); }),
                           [this, n] { onBuyBtnClick(n); }));
  }
}

void UIGoldFingerView::start() {
  UIBaseView::start();
  onRefresh();
}

void UIGoldFingerView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIGoldFinger"); }

void UIGoldFingerView::onRefresh() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p) return;
  for (int n = 1; n <= kOfferCount; ++n) {
    const MstGoldFinger* row = MasterManager::Instance().getGoldFinger(n);
    // The first offer without a row ends the whole pass, so the offers after it keep the text they
    // had.
    if (!row) return;
    const int i = n - 1;
    setText(Desc[i], row->name);
    const eng::BigInt chips = p->getItemCount(row->cost_item_id);
    setText(NeedChip[i], chips.get_str() + " / " + std::to_string(row->cost_count));
    // Holding exactly the cost counts as enough: with a cost of 10, both 10 and 12 held give the
    // first colour, and 9 gives white.
    setTextColor(NeedChip[i], chips >= row->cost_count ? "#3EFF00" : "#FFFFFF");
    const eng::BigInt price(row->cost_coin);
    setText(NeedCoin[i], CommonUtil::FormatNumber(p->coin) + " / " + CommonUtil::FormatNumber(price));
    // Compares the full amounts, not the formatted strings, so shortening in the display cannot
    // change the colour.
    setTextColor(NeedCoin[i], p->coin >= price ? "#3EFF00" : "#FFFFFF");
    setText(RewardDesc[i], row->reward_desc);
  }
}

void UIGoldFingerView::onBuyBtnClick(int id) {
  PlyPlayer* p = DataManager::Instance().player.get();
  // Redraws only when the purchase went through, since it changes the holdings shown beside the
  // costs of all offers.
  if (p && p->buyGoldFingerReward(id, 1)) onRefresh();
}
