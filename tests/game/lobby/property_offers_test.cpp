/*
 * Goes through the shop table and, for each offer of type 1, resets the player's purchases,
 * records the lobby's property rows, buys the offer through the shop's button and compares the
 * rows again. The reset and the refresh must come before the first reading, so that a difference
 * can only come from this purchase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event_bus.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/ply_property_shop_item.hpp"
#include "game/shell/common_util.hpp"
#include "lobby_support.hpp"

using namespace lobby_test;

namespace {

constexpr const char* kOffers =
    "ContentRoot/PropertyShopItemList/PropertyShopItemListView/PropertyShopItemListContent";
// Node names under the lobby's PropertyPanel, spelled as the lobby has them. A name that matches
// no node reads as the same missing text both times and so never shows a change.
constexpr const char* kRows[] = {"HealthPoint",  "CriticalDamage", "CriticalRate", "DodgePoint",
                                 "AttackSpeed",  "AttackInterval", "ExpRate",      "CoinRate",
                                 "DoubleRate",   "TribleRate",     "AttackRange",  "RangeRate",
                                 "AdvertiseRate"};

// The frames come first, to let a pending refresh reach the panel; the fixed order of kRows makes
// two readings comparable.
std::vector<std::string> propertyRows(eng::TestHost& host) {
  host.runFrames(2);
  std::vector<std::string> out;
  for (const char* row : kRows) out.push_back(stat(host, row));
  return out;
}

}  // namespace

// A player who has bought nothing yet buys each property offer of the shop's
// data in turn, through the shop's button: every purchase moves a row of the
// lobby's property panel.
TEST(PropertyOffers, EachOfferMovesALobbyRowOfAPlayerWhoBoughtNothing) {
  REQUIRE_LOBBY_DATA();
  auto host = bootToLobby();
  quietField();
  PlyPlayer& p = player();
  // No new day in between, whose fresh offers would replace the one set.
  p.cross_day_time = CommonUtil::GetCurrentTime() + 86400;
  int checked = 0;
  for (const auto& [id, row] : MasterManager::Instance().MstPropertyShopDict) {
    if (row->type != 1) continue;
    SCOPED_TRACE("offer " + std::to_string(id) + " " + row->desc);
    p.property_shop_buy_array.clear();
    p.property_shop_item_array.clear();
    p.property_shop_item_array.set(1, PlyPropertyShopItem::Create(1, id, 0));
    p.recalculate(true);
    // Without it the panel could still show the previous offer's effect, and the reset itself
    // would count as a change.
    eng::EventBus::get().broadcast("OnUILobbyRefresh");
    const std::vector<std::string> before = propertyRows(*host);

    ASSERT_EQ(row->cost_id, 6000) << "offers are paid in 深渊石";
    // Exactly the price, so an offer can be bought without coins left over from the one before.
    p.diamond = eng::BigInt(static_cast<long>(row->cost_count));
    ASSERT_TRUE(screen_support::open(*host, "UIPropertyShop"));
    const auto offers = screen_support::cellsOf(*host, "@UIPropertyShop/" + std::string(kOffers));
    ASSERT_EQ(offers.size(), 1u);
    ASSERT_TRUE(screen_support::clickCell(*host, offers[0], "BuyBtn"));
    ASSERT_NE(p.property_shop_buy_array.find(id), nullptr) << "the purchase did not go through";
    screen_support::close(*host, "UIPropertyShop");

    // Any one row is enough; which row moves, and by how much, is not checked.
    EXPECT_NE(propertyRows(*host), before) << "no row of the lobby changed";
    ++checked;
  }
  // A table without offers of type 1 would otherwise pass with nothing bought.
  EXPECT_GT(checked, 0);
}
