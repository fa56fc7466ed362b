// The shop, the property shop's purchases, the lottery, the gold finger and
// the gamble.
#include "game/masterdata/master_manager.hpp"
#include "rules_fixture.hpp"

namespace rules_b {
namespace {

class ShopTest : public RulesTest {};

// The limit counts units, not calls: 1 unit, then 2 of the 5 asked for, make 3. They cost 3 x 10 =
// 30 diamonds and bring 3 x 2 = 6 items.
TEST_F(ShopTest, DailyLimitCapsTheCountAndRefusesWhenUsedUp) {
  table("MstShop",
        {row("MstShop",
             {{"id", 1}, {"buy_limit", 3}, {"cost", element(1, 6000, 10)}, {"reward", element(1, 1001, 2)}}),
         row("MstShop", {{"id", 2}, {"buy_limit", 0}})});
  PlyPlayer& p = player();
  p.diamond = 1000;
  EXPECT_TRUE(p.buyShopItem(1, 1));
  // Asking for 5 with 2 left buys 2.
  EXPECT_TRUE(p.buyShopItem(1, 5));
  EXPECT_EQ(p.shop_item_array.at(1).count, 3);
  EXPECT_EQ(p.diamond, 970);
  EXPECT_EQ(p.getItemCount(1001), 6);
  EXPECT_EQ(p.history_shop_buy_count, 3);

  // Events and toasts pile up over the test, so the two purchases above must be cleared before the
  // refusal can be checked for its one toast and no save.
  clearEvents();
  clearToasts();
  EXPECT_FALSE(p.buyShopItem(1, 1));
  EXPECT_EQ(toasts(), (Texts{"次数不足"}));
  EXPECT_EQ(p.diamond, 970);
  EXPECT_EQ(events("OnSavePlayerData"), 0);

  // A row without a limit never counts purchases.
  EXPECT_TRUE(p.buyShopItem(2, 4));
  EXPECT_EQ(p.shop_item_array.find(2), nullptr);
  // The history still grows without a limit: 3 units from row 1 plus 4 from row 2.
  EXPECT_EQ(p.history_shop_buy_count, 7);
  // There is no row 99, so the purchase is refused.
  EXPECT_FALSE(p.buyShopItem(99, 1));
}

TEST_F(ShopTest, LimitsStartAgainOnANewDay) {
  table("MstShop", {row("MstShop", {{"id", 1}, {"buy_limit", 1}})});
  PlyPlayer& p = player();
  p.diamond = 100;
  ASSERT_TRUE(p.buyShopItem(1, 1));
  ASSERT_FALSE(p.buyShopItem(1, 1));
  // Crossing the day gives the used-up row its single purchase back.
  p.onCrossDay();
  EXPECT_TRUE(p.buyShopItem(1, 1));
  // Two purchases at the default price of 10 went through; the refused one between them cost
  // nothing.
  EXPECT_EQ(p.diamond, 80);
}

// Two units at 50 coins need 100, and 99 are there. The purchase is not cut down to the one unit
// that could be paid: no count, history or item may change.
TEST_F(ShopTest, ShortfallChangesNothing) {
  table("MstShop", {row("MstShop", {{"id", 1}, {"buy_limit", 3}, {"cost", element(1, 6001, 50)}})});
  PlyPlayer& p = player();
  p.coin = 99;
  EXPECT_FALSE(p.buyShopItem(1, 2));
  EXPECT_EQ(toasts(), (Texts{"货币不足"}));
  EXPECT_EQ(p.coin, 99);
  EXPECT_EQ(p.shop_item_array.find(1), nullptr);
  EXPECT_EQ(p.history_shop_buy_count, 0);
  EXPECT_EQ(p.getItemCount(1001), 0);
}

// ---- property shop ----

class PropertyShopTest : public RulesTest {
 protected:
  // The key names the offer and rowId its configuration row, so two keys can share a row. The
  // offer starts with 0 units bought.
  void offer(int key, int rowId) {
    player().property_shop_item_array.set(key, PlyPropertyShopItem::Create(key, rowId, 0));
  }
};

// Two counters are at work: each offer holds its own units against buy_limit, while
// property_shop_buy_array adds up the units of a row over all its offers.
TEST_F(PropertyShopTest, BonusOfferAddsUnitsUpToItsLimit) {
  table("MstPropertyShop", {row("MstPropertyShop", {{"id", 40},
                                                    {"type", 1},
                                                    {"buy_limit", 2},
                                                    {"cost", element(1, 6000, 30)},
                                                    {"reward", triple(1, 1, 5)}})});
  PlyPlayer& p = player();
  p.diamond = 100;
  offer(1, 40);
  offer(2, 40);  // the stock may offer a row twice
  const eng::BigInt attack = p.getPropertyValue(1);
  EXPECT_TRUE(p.buyPropertyShopItem(1, 1));
  EXPECT_EQ(p.getPropertyValue(1), attack + 5);  // derived again at once
  EXPECT_TRUE(p.buyPropertyShopItem(2, 1));
  // One unit from each offer gives 2 for row 40, while offer 1 has only its own unit. Two units at
  // 30 take the diamonds from 100 to 40.
  EXPECT_EQ(p.property_shop_buy_array.at(40).value, 2);
  EXPECT_EQ(p.property_shop_item_array.at(1).count, 1);
  EXPECT_EQ(p.diamond, 40);

  EXPECT_TRUE(p.buyPropertyShopItem(1, 3));  // one unit left on this offer
  // Three were asked for, but the limit of 2 leaves one. Only that one is charged: 40 - 30 = 10.
  EXPECT_EQ(p.property_shop_item_array.at(1).count, 2);
  EXPECT_EQ(p.diamond, 10);
  clearToasts();
  EXPECT_FALSE(p.buyPropertyShopItem(1, 1));
  EXPECT_EQ(toasts(), (Texts{"次数不足"}));
  // Offer 2 has used just 1 of its 2 units, so the limit lets it pass and the price refuses it: 10
  // diamonds against 30.
  EXPECT_FALSE(p.buyPropertyShopItem(2, 1));
  EXPECT_EQ(toasts(), (Texts{"次数不足", "货币不足"}));
  EXPECT_EQ(p.property_shop_buy_array.at(40).value, 3);
  EXPECT_FALSE(p.buyPropertyShopItem(9, 1));  // no such offer
}

// A pack is paid as kills times the value of one kill. The reward's 2 hours are 7200 s; divided by
// the seconds per wave and multiplied by 100 kills, 15 s gives 480 waves or 48000 kills. One kill
// is worth the base plus the added amount per map level: on map 3 at level 4 that is 0 + 4 = 4 exp
// and 10 + 4 = 14 coins, at level 7 it is 7 and 17.
TEST_F(PropertyShopTest, HourPacksPayKillsOnTheReferenceMap) {
  table(
      "MstMap",
      {row("MstMap", {{"id", 1}, {"base_exp", 2.0}, {"add_exp", 0.0}, {"base_coin", 1.0}, {"add_coin", 0.0}}),
       row("MstMap", {{"id", 3},
                      {"total_level", 200},
                      {"base_exp", 0.0},
                      {"add_exp", 1.0},
                      {"base_coin", 10.0},
                      {"add_coin", 1.0}})});
  table("MstPropertyShop",
        {row("MstPropertyShop",
             {{"id", 50}, {"type", 2}, {"cost", element(1, 6000, 1)}, {"reward", triple(2, 0, 0)}})});
  // A time of 3 s counts as 5 s, which caps the pack at 1440 waves or 144000 kills. Without that
  // floor the second case would pay for 2400 waves.
  struct Case {
    const char* name;
    int chooseTime, passTime;
    long exp, coin;
  };
  // 7200 s of earnings, 100 kills a wave.
  const std::vector<Case> cases = {
      {"nothing cleared: map 1 level 1, 15 s", 0, 0, 2 * 48000, 48000},
      {"chosen map, 3 s raised to 5", 3, 40, 4 * 144000, 14 * 144000},
      {"chosen map, 20 s", 20, 40, 4 * 36000, 14 * 36000},
      {"best map, 10 s", 0, 10, 7 * 72000, 17 * 72000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The coins are compared with an absolute amount, so each case needs a player without the
    // earnings of the case before.
    freshPlayer();
    PlyPlayer& p = player();
    p.diamond = 10;
    // Both map records are filled in for each case, and the two times decide between them. A
    // chosen time above 0 wins even when a best time exists; with the chosen time at 0 the best
    // map counts; with both at 0 it is map 1 at level 1.
    p.choose_map_id = 3;
    p.choose_map_level = 4;
    p.choose_map_time = c.chooseTime;
    p.pass_max_map_id = 3;
    p.pass_max_map_level = 7;
    p.pass_max_map_time = c.passTime;
    offer(1, 50);
    const eng::BigInt exp0 = p.exp;
    EXPECT_TRUE(p.buyPropertyShopItem(1, 1));
    EXPECT_EQ(p.coin, c.coin);
    EXPECT_EQ(p.diamond, 9);
    EXPECT_EQ(p.property_shop_item_array.at(1).count, 1);
    // Hour packs count on the offer only. The per-row record is kept for bonus rows, whose units
    // feed the player's properties.
    EXPECT_TRUE(p.property_shop_buy_array.empty());
    EXPECT_EQ(p.exp, exp0 + c.exp);
  }
}

// No map time is set, so the pack would be reckoned on map 1, which has no row here. The kills are
// then worth nothing, but the purchase succeeds and the 5 diamonds are taken.
TEST_F(PropertyShopTest, HourPackWithoutItsMapRowStillCharges) {
  table("MstPropertyShop",
        {row("MstPropertyShop",
             {{"id", 50}, {"type", 2}, {"cost", element(1, 6000, 5)}, {"reward", triple(3, 0, 0)}})});
  PlyPlayer& p = player();
  p.diamond = 5;
  offer(1, 50);
  EXPECT_TRUE(p.buyPropertyShopItem(1, 1));
  EXPECT_EQ(p.diamond, 0);
  EXPECT_EQ(p.coin, 0);
}

// ---- lottery ----

class LotteryTest : public RulesTest {
 protected:
  // The base SetUp must run first, as it prepares the world that table() and player() work on.
  void SetUp() override {
    RulesTest::SetUp();
    // Library n of group 1 pays item 100n; group 2 has one library-1 row.
    table("MstLottery", {row("MstLottery", {{"id", 1}, {"lib_type", 1}, {"item_id", 1001}}),
                         row("MstLottery", {{"id", 2}, {"lib_type", 2}, {"item_id", 1002}}),
                         row("MstLottery", {{"id", 3}, {"lib_type", 3}, {"item_id", 1003}}),
                         row("MstLottery", {{"id", 4}, {"group", 2}, {"item_id", 1001}})});
    // Levels 1 and 2 have rows and level 3 has none, which makes 3 the highest level that can be
    // reached.
    table("MstLotteryLevel", {row("MstLotteryLevel", {{"id", 1}, {"need_count", 100}}),
                              row("MstLotteryLevel", {{"id", 2}, {"need_count", 200}})});
    // Enough for many draws of ten at 900, so price matters only in tests that set their own
    // balance.
    player().diamond = 100000;
  }
  // Keeps the order of the draws, since several tests check which position a library's item falls
  // on.
  static std::vector<int> items(const std::vector<DropConfigElement>& list) {
    std::vector<int> ids;
    for (const auto& e : list) ids.push_back(e.model_id);
    return ids;
  }
};

// Only a count of exactly 10 gets the 900 price. Five draws cost the same flat 100 as one, so 100
// diamonds suffice for them, and each price is also tried with one diamond too few.
TEST_F(LotteryTest, PriceIs900ForTenAnd100ForAnyOtherCount) {
  struct Case {
    int count;
    long diamonds;
    bool ok;
    long left;
  };
  for (const Case& c :
       {Case{10, 900, true, 0}, Case{10, 899, false, 899}, Case{5, 100, true, 0}, Case{1, 99, false, 99}}) {
    SCOPED_TRACE(c.count);
    player().diamond = c.diamonds;
    player().lottery_count_record_1 = 0;
    clearToasts();
    std::vector<DropConfigElement> list;
    EXPECT_EQ(player().beginLottery(1, c.count, list), c.ok);
    EXPECT_EQ(player().diamond, c.left);
    // A refused call must leave the list empty, a paid one adds one entry per draw.
    EXPECT_EQ(list.size(), c.ok ? static_cast<size_t>(c.count) : 0u);
    EXPECT_EQ(toasts(), c.ok ? Texts{} : Texts{"材料不足"});
  }
}

// A draw's number is the counter before the call plus its position. From 8, ten draws are numbers
// 9 to 18, so the second one, number 10, uses library 2. From 45, the fifth is number 50: it is a
// multiple of 10 as well, but the fiftieth rule goes first and library 3 pays. Number 100 follows
// the same rule.
TEST_F(LotteryTest, EveryTenthAndFiftiethDrawUseTheirLibraries) {
  struct Case {
    int counter;
    int count;
    std::vector<int> items;
  };
  const std::vector<Case> cases = {
      {8, 10, {1001, 1002, 1001, 1001, 1001, 1001, 1001, 1001, 1001, 1001}},
      {45, 10, {1001, 1001, 1001, 1001, 1003, 1001, 1001, 1001, 1001, 1001}},
      {38, 3, {1001, 1002, 1001}},
      {29, 1, {1002}},
      {99, 1, {1003}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    player().lottery_count_record_1 = c.counter;
    std::vector<DropConfigElement> list;
    ASSERT_TRUE(player().beginLottery(1, c.count, list));
    EXPECT_EQ(items(list), c.items);
    // The counter runs on and is not set back after a tenth or fiftieth draw.
    EXPECT_EQ(player().lottery_count_record_1, c.counter + c.count);
  }
}

// The weights 30 and 70 give running sums of 30 and 100. A roll takes the first row whose sum it
// does not exceed, so 30 still belongs to the first row and 31 is the first roll of the second.
TEST_F(LotteryTest, RollWalksTheRunningWeights) {
  table("MstLottery", {row("MstLottery", {{"id", 1}, {"item_id", 1001}, {"weight1", 30}}),
                       row("MstLottery", {{"id", 2}, {"item_id", 1002}, {"weight1", 70}})});
  struct Case {
    int roll;
    int item;
  };
  for (const Case& c : {Case{1, 1001}, Case{30, 1001}, Case{31, 1002}, Case{100, 1002}}) {
    SCOPED_TRACE(c.roll);
    // Fixes the next random number, so that the single draw lands exactly on the edge under test.
    script({c.roll});
    std::vector<DropConfigElement> list;
    ASSERT_TRUE(player().beginLottery(1, 1, list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].model_id, c.item);
  }
}

TEST_F(LotteryTest, DrawsPayGrantAndCountOnce) {
  // A task with finish_type 4 moves on with the draws; ten draws must add 10, not 1 for the call.
  table("MstTask", {row("MstTask", {{"id", 7}, {"finish_type", 4}})});
  PlyPlayer& p = player();
  std::vector<DropConfigElement> list = {DropConfigElement(1, 1003, eng::BigInt(50))};  // an earlier result
  clearEvents();
  ASSERT_TRUE(p.beginLottery(1, 10, list));
  // The draws are appended to what the caller's list already holds: 1 + 10 = 11 entries. Granting
  // the whole list would wrongly hand out the 50 items of the old entry.
  EXPECT_EQ(list.size(), 11u);
  // Ten draws in a row include a tenth one from library 2, so the items are split over 1001 and
  // 1002 and only their sum is compared.
  EXPECT_EQ(p.getItemCount(1001) + p.getItemCount(1002), 10);
  EXPECT_EQ(p.getItemCount(1003), 0);  // only this call's draws are granted
  EXPECT_EQ(p.diamond, 100000 - 900);
  EXPECT_EQ(p.history_lottery_count, 10);
  EXPECT_EQ(p.task_array.at(7).progress, 10);
  EXPECT_GE(events("OnSavePlayerData"), 1);
  // The lottery screen shows the results itself: no gain toasts.
  EXPECT_EQ(toasts(), Texts{});
}

// Each draw adds one to the group's level count, and reaching need_count takes that amount off and
// raises the level. Ten calls of ten draws reach 100 on the last call, which leaves level 2 and a
// count of 0.
TEST_F(LotteryTest, LevelRisesAtMostOncePerCall) {
  PlyPlayer& p = player();
  for (int call = 1; call <= 10; ++call) {
    std::vector<DropConfigElement> list;
    ASSERT_TRUE(p.beginLottery(1, 10, list));
    EXPECT_EQ(p.lottery_level_array.at(1), call == 10 ? 2 : 1) << call;
  }
  EXPECT_EQ(p.lottery_level_count_array.at(1), 0);

  // 240 + 10 = 250 covers the 200 needed; the surplus of 50 is kept for the next level.
  p.lottery_level_count_array.set(1, 240);  // need 200 at level 2
  std::vector<DropConfigElement> list;
  ASSERT_TRUE(p.beginLottery(1, 10, list));
  EXPECT_EQ(p.lottery_level_array.at(1), 3);
  EXPECT_EQ(p.lottery_level_count_array.at(1), 50);
  // Level 3 has no row: the highest level stays.
  p.lottery_level_count_array.set(1, 5000);
  ASSERT_TRUE(p.beginLottery(1, 10, list));
  EXPECT_EQ(p.lottery_level_array.at(1), 3);
}

// At level 2 the weight2 column holds 0 and 1, so each draw must give item 1002. Reading weight1
// by mistake would give 1001 each time.
TEST_F(LotteryTest, DrawsUseTheWeightColumnOfTheGroupLevel) {
  table("MstLottery", {row("MstLottery", {{"id", 1}, {"item_id", 1001}, {"weight1", 1}, {"weight2", 0}}),
                       row("MstLottery", {{"id", 2}, {"item_id", 1002}, {"weight1", 0}, {"weight2", 1}})});
  player().lottery_level_array.set(1, 2);
  std::vector<DropConfigElement> list;
  ASSERT_TRUE(player().beginLottery(1, 5, list));
  EXPECT_EQ(items(list), (std::vector<int>{1002, 1002, 1002, 1002, 1002}));
}

// From a counter of 8, ten draws include number 10 and so need library 2, whose only row weighs 0.
// The libraries a call will use are checked before payment, which is why the counter, the diamonds
// and the history all stay as they were.
TEST_F(LotteryTest, LibraryWithoutWeightRefusesBeforeAnyDraw) {
  table("MstLottery", {row("MstLottery", {{"id", 1}, {"lib_type", 1}, {"item_id", 1001}}),
                       row("MstLottery", {{"id", 2}, {"lib_type", 2}, {"item_id", 1002}, {"weight1", 0}})});
  PlyPlayer& p = player();
  p.lottery_count_record_1 = 8;
  std::vector<DropConfigElement> list;
  clearEvents();
  EXPECT_FALSE(p.beginLottery(1, 10, list));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(p.lottery_count_record_1, 8);
  EXPECT_EQ(p.diamond, 100000);
  EXPECT_EQ(p.history_lottery_count, 0);
  EXPECT_EQ(p.lottery_level_count_array.at(1), 0);
  EXPECT_EQ(events("OnSavePlayerData"), 0);
  // A single draw never reaches library 2 and goes ahead.
  EXPECT_TRUE(p.beginLottery(1, 1, list));
}

// A library with no rows is treated differently from one whose weights add up to 0. Draw 9 gives
// its item, draw 10 finds no row and ends the drawing, so the counter stops at 9. The price, the
// history and the level count still go by the 10 draws asked for.
TEST_F(LotteryTest, LibraryWithoutRowsStopsTheDrawingButPays) {
  table("MstLottery", {row("MstLottery", {{"id", 1}, {"lib_type", 1}, {"item_id", 1001}})});
  PlyPlayer& p = player();
  p.lottery_count_record_1 = 8;
  std::vector<DropConfigElement> list;
  EXPECT_TRUE(p.beginLottery(1, 10, list));
  EXPECT_EQ(items(list), (std::vector<int>{1001}));
  EXPECT_EQ(p.lottery_count_record_1, 9);
  EXPECT_EQ(p.diamond, 100000 - 900);
  EXPECT_EQ(p.history_lottery_count, 10);
  EXPECT_EQ(p.lottery_level_count_array.at(1), 10);
}

TEST_F(LotteryTest, AFailedPaymentRefusesBeforeAnythingIsDrawnOrGranted) {
  // Without the diamond row the payment cannot be made: no free draws.
  MasterManager::Instance().MstItemDict.erase(6000);
  // The balance of 100000 would cover the price, so the refusal comes from the payment itself and
  // not from the check of the amount.
  PlyPlayer& p = player();
  p.lottery_count_record_1 = 3;
  std::vector<DropConfigElement> list;
  clearToasts();
  clearEvents();
  EXPECT_FALSE(p.beginLottery(1, 10, list));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(p.getItemCount(1001) + p.getItemCount(1002) + p.getItemCount(1003), 0);
  EXPECT_EQ(p.diamond, 100000);
  EXPECT_EQ(p.lottery_count_record_1, 3);
  EXPECT_EQ(p.history_lottery_count, 0);
  EXPECT_EQ(toasts(), Texts{"材料不足"});
  EXPECT_EQ(events("OnSavePlayerData"), 0);
}

// Weights are added up per quality for one group, library and level. At level 1, quality 2 gets 10
// + 5 = 15; at level 3 it gets 4 + 6 = 10. Row 4 belongs to library 2 and must not show up under
// quality 5.
TEST_F(LotteryTest, DetailSumsTheSevenQualities) {
  table("MstLottery", {row("MstLottery", {{"id", 1}, {"quality", 2}, {"weight1", 10}, {"weight3", 4}}),
                       row("MstLottery", {{"id", 2}, {"quality", 2}, {"weight1", 5}, {"weight3", 6}}),
                       row("MstLottery", {{"id", 3}, {"quality", 7}, {"weight1", 1}, {"weight3", 9}}),
                       row("MstLottery", {{"id", 4}, {"quality", 5}, {"lib_type", 2}, {"weight1", 100}})});
  // Copies the result into a plain list of pairs, so that the order of the qualities is compared
  // too.
  auto sums = [&](int group, int lib, int level) {
    std::vector<std::pair<int, int>> out;
    for (const auto& [q, w] : player().getLotteryWeightArray(group, lib, level)) out.emplace_back(q, w);
    return out;
  };
  using V = std::vector<std::pair<int, int>>;
  EXPECT_EQ(sums(1, 1, 1), (V{{1, 0}, {2, 15}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 1}}));
  EXPECT_EQ(sums(1, 1, 3), (V{{1, 0}, {2, 10}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 9}}));
  // Group 3 has no rows, yet all seven qualities are listed with 0.
  EXPECT_EQ(sums(3, 1, 1), (V{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}));
}

// ---- gold finger ----

TEST_F(ShopTest, GoldFingerChecksItemsThenCoinsAndGrantsEachTime) {
  // Costs grow with the number of grants: two need 2 x 3 = 6 items and 2 x 40 = 80 coins. Both are
  // checked before either is taken.
  table("MstGoldFinger",
        {row("MstGoldFinger", {{"id", 2}, {"cost_item_id", 1001}, {"cost_count", 3}, {"cost_coin", 40}})});
  PlyPlayer& p = player();
  // An unknown id is refused without a toast; the toast list checked below holds only the one
  // about the items.
  EXPECT_FALSE(p.buyGoldFingerReward(9, 1));
  p.addItem(1001, eng::BigInt(5));
  EXPECT_FALSE(p.buyGoldFingerReward(2, 2));  // 6 items needed
  EXPECT_EQ(toasts(), (Texts{"材料不足"}));
  p.addItem(1001, eng::BigInt(1));
  // One coin short of 80. The 6 items must survive this refusal, although their own check has
  // passed.
  p.coin = 79;
  clearToasts();
  EXPECT_FALSE(p.buyGoldFingerReward(2, 2));
  EXPECT_EQ(toasts(), (Texts{"货币不足"}));
  EXPECT_EQ(p.getItemCount(1001), 6);

  p.coin = 80;
  clearToasts();
  EXPECT_TRUE(p.buyGoldFingerReward(2, 2));
  EXPECT_EQ(p.getItemCount(1001), 0);
  EXPECT_EQ(p.coin, 0);
  // The row keeps the default reward of 7 diamonds, granted twice.
  EXPECT_EQ(p.diamond, 14);
  // The count goes to the counter of row 2 and rises by the number of grants; that of row 1 stays
  // untouched.
  EXPECT_EQ(p.history_finger_count_2, 2);
  EXPECT_EQ(p.history_finger_count_1, 0);
  EXPECT_EQ(toasts().size(), 2u);  // one gain toast per grant
}

// ---- gamble ----

TEST_F(ShopTest, GambleBands) {
  // Each prize is tried with the first and last roll of its band, since the upper end belongs to
  // the band: 500 still wins nothing and 501 wins 50. The player starts with just the price of
  // 100, so the final balance is the prize alone.
  struct Case {
    int roll;
    long diamonds;
    const char* text;
  };
  const std::vector<Case> cases = {
      {1, 0, "谢谢惠顾"},
      {500, 0, "谢谢惠顾"},
      {501, 50, "恭喜！深渊石x50"},
      {1000, 50, "恭喜！深渊石x50"},
      {1001, 100, "恭喜！深渊石x100"},
      {3500, 100, "恭喜！深渊石x100"},
      {3501, 200, "恭喜！深渊石x200"},
      {6000, 200, "恭喜！深渊石x200"},
      {6001, 400, "恭喜！深渊石x400"},
      {8400, 400, "恭喜！深渊石x400"},
      {8401, 800, "恭喜！深渊石x800"},
      {9400, 800, "恭喜！深渊石x800"},
      {9401, 2000, "恭喜！深渊石x2000"},
      {9900, 2000, "恭喜！深渊石x2000"},
      {9901, 5000, "恭喜！深渊石x5000"},
      {10000, 5000, "恭喜！深渊石x5000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    // Without this the daily limit would refuse the later cases.
    player().gamble_count = 0;
    player().diamond = 100;
    script({c.roll});
    EXPECT_EQ(player().startGamble(), c.text);
    EXPECT_EQ(player().diamond, c.diamonds);
    EXPECT_EQ(player().gamble_count, 1);
  }
}

// The limits fit 5 gambles plus one for each full 1000 levels: 2500 gives 5 + 2 = 7, and 999 gives
// no extra one.
TEST_F(ShopTest, GambleDailyLimitAndPrice) {
  PlyPlayer& p = player();
  p.level = 2500;
  EXPECT_EQ(p.getMaxGambleCount(), 7);
  p.level = 999;
  EXPECT_EQ(p.getMaxGambleCount(), 5);
  p.level = 2500;
  p.diamond = 100000;
  // An empty text means refused. A losing roll still returns a message, so the check holds
  // whatever is rolled.
  for (int i = 0; i < 7; ++i) EXPECT_NE(p.startGamble(), "");
  // Read after the seven gambles because their winnings are random.
  const eng::BigInt before = p.diamond;
  clearToasts();
  EXPECT_EQ(p.startGamble(), "");
  EXPECT_EQ(toasts(), (Texts{"次数不足"}));
  EXPECT_EQ(p.diamond, before);

  // The count is set back so that the price, not the limit, refuses the next gamble.
  p.gamble_count = 0;
  p.diamond = 99;
  clearToasts();
  EXPECT_EQ(p.startGamble(), "");
  EXPECT_EQ(toasts(), (Texts{"货币不足"}));
  EXPECT_EQ(p.gamble_count, 0);
  EXPECT_EQ(p.diamond, 99);
}

}  // namespace
}  // namespace rules_b
