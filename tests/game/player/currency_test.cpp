// Currencies, experience, bag items, all-or-nothing costs and reward rolls.
#include "engine/core/random.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/consume_module.hpp"
#include "game/player/drop_module.hpp"
#include "player_fixture.hpp"

namespace player_test {
namespace {

using Elements = std::vector<DropConfigElement>;

// Every test starts from the standard items, two level rows and two tasks. Coins feed task 1 and
// diamonds feed task 2. The task targets of 1000000 lie far above the amounts gained here, so
// progress can be read as a plain running sum.
class CurrencyTest : public PlayerRulesTest {
 protected:
  void SetUp() override {
    PlayerRulesTest::SetUp();
    standardItems();
    // A level row is looked up by the current level: row 0 holds the 100 needed to leave level 0,
    // and row 1 the 200 needed to leave level 1. The missing row 2 makes level 2 the top.
    table("MstLevel",
          {row("MstLevel", {{"id", 0}, {"need_exp", 100}}), row("MstLevel", {{"id", 1}, {"need_exp", 200}})});
    table("MstTask", {row("MstTask", {{"id", 1}, {"finish_type", 1}, {"param", {{"param1", 1000000}}}}),
                      row("MstTask", {{"id", 2}, {"finish_type", 2}, {"param", {{"param1", 1000000}}}})});
    // This has to come last, so that events raised while the world is set up are not counted by
    // the tests.
    clearEvents();
  }
  // Returns -1 when the player has no record for the task, which keeps a missing record distinct
  // from one with no progress.
  eng::BigInt progress(int taskId) {
    const PlyTask* t = player().task_array.find(taskId);
    return t ? t->progress : eng::BigInt(-1);
  }
};

TEST_F(CurrencyTest, GainsFeedTheirTasksAndRefreshTheLobbyWithoutASave) {
  player().addCoin(70);
  player().addDiamond(5);
  EXPECT_EQ(player().coin, 70);
  EXPECT_EQ(player().diamond, 5);
  EXPECT_EQ(progress(1), 70);
  EXPECT_EQ(progress(2), 5);
  EXPECT_EQ(events("OnUILobbyRefresh"), 2);
  EXPECT_EQ(events("OnSavePlayerData"), 0);

  // 70 coins are held and 100 are taken: the balance stops at 0, and the call does not refuse.
  player().reduceCoin(100);
  player().reduceDiamond(2);
  EXPECT_EQ(player().coin, 0) << "never below 0";
  EXPECT_EQ(player().diamond, 3);
  EXPECT_EQ(progress(1), 70) << "spending advances nothing";
}

TEST_F(CurrencyTest, ExperienceRaisesAtMostOneLevelPerGain) {
  // From level 0, 350 - 100 leaves 250. That would also cover the 200 of level 1, but one call
  // makes one step.
  player().addExp(350);
  EXPECT_EQ(player().level, 1);
  EXPECT_EQ(player().exp, 250) << "the surplus waits for the next gain";
  EXPECT_EQ(events("OnSavePlayerData"), 1);
  EXPECT_EQ(events("OnUILobbyRefresh"), 1);

  // A gain of 0 still runs the level check, so the waiting surplus is used: 250 - 200 leaves 50 at
  // level 2.
  player().addExp(0);
  EXPECT_EQ(player().level, 2);
  EXPECT_EQ(player().exp, 50);

  // Level 2 has no row: experience accumulates and nothing is announced.
  clearEvents();
  player().addExp(1000);
  EXPECT_EQ(player().level, 2);
  EXPECT_EQ(player().exp, 1050);
  EXPECT_EQ(events("OnSavePlayerData") + events("OnUILobbyRefresh"), 0);
}

TEST_F(CurrencyTest, BagCountsAndRemoval) {
  player().addItem(1002, 3);
  player().addItem(1001, 4);
  // The second gain of 1002 joins the existing stack, 3 + 2 = 5, and keeps its place ahead of
  // 1001.
  player().addItem(1002, 2);
  EXPECT_EQ(events("OnSavePlayerData"), 3);
  std::vector<int> order;
  for (const auto& [id, item] : player().item_array) order.push_back(id);
  EXPECT_EQ(order, (std::vector<int>{1002, 1001})) << "first-insertion order";
  EXPECT_EQ(player().getItemCount(1002), 5);

  player().removeItem(1002, 9);
  EXPECT_EQ(player().getItemCount(1002), 0);
  EXPECT_TRUE(player().item_array.contains(1002)) << "a spent stack stays at 0";
  // Removing an item that was never held must not create an entry for it.
  player().removeItem(1005, 1);
  EXPECT_FALSE(player().item_array.contains(1005));

  // The currencies live in their own fields, not in the bag. getItemCount maps 6001 to coin and
  // 6000 to diamond, while 6003 yields 0 although exp is 33.
  player().coin = 11;
  player().diamond = 22;
  player().exp = 33;
  EXPECT_EQ(player().getItemCount(6001), 11);
  EXPECT_EQ(player().getItemCount(6000), 22);
  EXPECT_EQ(player().getItemCount(6003), 0) << "experience is not a counted item";
}

TEST_F(CurrencyTest, CostListsPayAllOrNothing) {
  // The coin cost comes first and is affordable, while the second cost lacks one item (4 of 5).
  // Charging while walking the list would lose the 100 coins before the shortage was found.
  const Elements costs = {DropConfigElement(1, 6001, 100), DropConfigElement(1, 1001, 5)};
  player().coin = 100;
  player().addItem(1001, 4);
  EXPECT_FALSE(ConsumeModule::doConsume(player(), costs));
  EXPECT_EQ(player().coin, 100);
  EXPECT_EQ(player().getItemCount(1001), 4);

  player().addItem(1001, 1);
  EXPECT_TRUE(ConsumeModule::doConsume(costs));  // the data hub's player
  EXPECT_EQ(player().coin, 0);
  EXPECT_EQ(player().getItemCount(1001), 0);
  EXPECT_TRUE(player().item_array.contains(1001));

  // Each case starts with one diamond, so diamondsAfter shows whether a charge took place. The
  // cost of 0 for id 4242 shows that a missing item row alone is enough to refuse the list.
  const struct {
    const char* name;
    Elements list;
    bool payable;
    int diamondsAfter;
  } cases[] = {
      {"experience is never charged", {DropConfigElement(1, 6003, 1000)}, true, 1},
      {"an item without a row fails the list",
       {DropConfigElement(1, 6000, 1), DropConfigElement(1, 4242, 0)},
       false,
       1},
      {"the element kind is not read", {DropConfigElement(2, 6000, 1)}, true, 0},
      {"diamonds short", {DropConfigElement(1, 6000, 2)}, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player().diamond = 1;
    // preConsume must leave the balance alone: in the kind-2 case a charge here would take the
    // single diamond, and doConsume would then fail.
    EXPECT_EQ(ConsumeModule::preConsume(player(), c.list), c.payable);
    EXPECT_EQ(ConsumeModule::doConsume(player(), c.list), c.payable);
    EXPECT_EQ(player().diamond, c.diamondsAfter);
  }
}

TEST_F(CurrencyTest, PayingThroughTheRuleHelperRefusesWithTheShortfallText) {
  // The third field of a cost is the rule's own refusal text. When it is empty, the text depends
  // on the item: currencies give one message and materials the other.
  const struct {
    const char* name;
    std::vector<ConsumeModule::Cost> costs;
    bool paid;
    std::vector<std::string> toasts;
  } cases[] = {
      {"affordable coin and material", {{6001, 40, ""}, {1001, 2, ""}}, true, {}},
      {"coin short", {{6001, 60, ""}, {1001, 2, ""}}, false, {"货币不足"}},
      {"material short", {{6001, 40, ""}, {1001, 4, ""}}, false, {"材料不足"}},
      {"the same item twice is summed", {{1001, 2, ""}, {1001, 2, ""}}, false, {"材料不足"}},
      {"the rule's own text", {{1001, 9, "碎片不足"}}, false, {"碎片不足"}},
      // Held in the bag but without a catalogue row: the cost module refuses
      // the payment, so the rule refuses too instead of upgrading for free.
      {"held item without a row", {{6001, 10, ""}, {5555, 1, ""}}, false, {"材料不足"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player().coin = 50;
    // Paid cases reduce the bag and addItem adds to existing stacks, so the bag is emptied to give
    // each case 3 of item 1001 again. In the duplicate case 2 + 2 = 4 exceeds those 3, although
    // each entry alone would pass.
    player().item_array.clear();
    player().addItem(1001, 3);
    player().addItem(5555, 1);
    clearToasts();
    EXPECT_EQ(ConsumeModule::payCosts(player(), c.costs), c.paid);
    EXPECT_EQ(toasts(), c.toasts);
    // A refusal must leave the coins as well as both stacks untouched, whichever cost was the one
    // that fell short.
    if (!c.paid) {
      EXPECT_EQ(player().coin, 50);
      EXPECT_EQ(player().getItemCount(1001), 3);
      EXPECT_EQ(player().getItemCount(5555), 1);
    }
  }
  EXPECT_EQ(ConsumeModule::shortfallText(6000), "货币不足");
  EXPECT_EQ(ConsumeModule::shortfallText(1007), "材料不足");
}

TEST_F(CurrencyTest, GroupsRollOncePerElement) {
  DropConfigElement group;
  // The rates are cumulative upper bounds, not separate chances: the first member whose rate is at
  // least the roll wins. Here 1 to 3000 picks 1001, 3001 to 7000 picks 1002, and 7001 to 10000
  // picks 1003.
  for (auto [id, rate] : {std::pair{1001, 3000}, {1002, 7000}, {1003, 10000}}) {
    DropConfigElement member(1, id, 1, rate);
    group.groupArray.push_back(member);
  }
  DropConfigElement shortGroup;
  // This group ends at 7000, so a roll of 7001 or more picks nothing from it.
  shortGroup.groupArray = {DropConfigElement(1, 1001, 1, 3000), DropConfigElement(1, 1002, 1, 7000)};

  const struct {
    int roll;
    int full;    // pick from the 3000/7000/10000 group
    int short_;  // pick from the 3000/7000 group, 0 = nothing
  } cases[] = {{1, 1001, 1001},    {3000, 1001, 1001}, {3001, 1002, 1002},
               {7000, 1002, 1002}, {7001, 1003, 0},    {10000, 1003, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.roll);
    // One roll per element, the plain one in the middle included.
    eng::Random::get().script({c.roll, 1, c.roll});
    const Elements resolved = DropModule::preDrop({group, DropConfigElement(1, 6001, 9), shortGroup});
    // No scripted value may be left over, or an element would have skipped its roll and shifted
    // the results of those after it.
    ASSERT_EQ(eng::Random::get().scriptedLeft(), 0u);
    // A group without a pick disappears from the result instead of leaving an empty element, hence
    // 2 entries rather than 3.
    ASSERT_EQ(resolved.size(), c.short_ ? 3u : 2u);
    EXPECT_EQ(resolved[0].model_id, c.full);
    // The pick replaces its group as a plain element: it carries no nested members, and its rate
    // is cleared to 0.
    EXPECT_TRUE(resolved[0].groupArray.empty());
    EXPECT_EQ(resolved[0].rate, 0);
    EXPECT_EQ(resolved[1].model_id, 6001);
    if (c.short_) {
      EXPECT_EQ(resolved[2].model_id, c.short_);
    }
  }
  EXPECT_EQ(group.groupArray.size(), 3u) << "the input list is not changed";
}

TEST_F(CurrencyTest, GrantsBookEachKindAndSumRunningTotals) {
  // The totals collect kind-1 grants by item id: 3 + 4 = 7 for 1002, 50 for 6000 and 20 for 6003.
  // Id 4242 has no item row, and the kind-3 and kind-2 elements add no entry, so the size is 3.
  eng::OrderedMap<int, eng::BigInt> totals;
  DropModule::doDrop(
      player(),
      {DropConfigElement(1, 1002, 3), DropConfigElement(1, 6000, 50), DropConfigElement(1, 1002, 4),
       DropConfigElement(1, 4242, 7), DropConfigElement(1, 6003, 20), DropConfigElement(3, 1002, 1),
       DropConfigElement(2, 12, 3)},
      &totals, false);
  EXPECT_EQ(player().getItemCount(1002), 7);
  EXPECT_EQ(player().diamond, 50);
  EXPECT_EQ(player().exp, 20);
  EXPECT_EQ(player().task_array.at(2).progress, 50);
  EXPECT_EQ(totals.size(), 3u);
  EXPECT_EQ(totals.at(1002), 7);
  EXPECT_EQ(totals.at(6000), 50);
  EXPECT_EQ(totals.at(6003), 20);
  EXPECT_FALSE(totals.contains(4242));
  // The equipment element went to the equipment drop, not to the bag. Once
  // the equipment rules are linked into this suite they take the call (drop
  // 12 has no row there) and the stand-in records nothing.
  EXPECT_FALSE(player().item_array.contains(12));
  if (!g_droppedEquip.empty()) {
    ASSERT_EQ(g_droppedEquip.size(), 1u);
    EXPECT_EQ(g_droppedEquip[0], (std::pair<int, eng::BigInt>{12, 3}));
  }
  // The list is a global that outlives the test, so it is emptied for whichever test runs next.
  g_droppedEquip.clear();

  DropModule::dropOne(1, 6001, 50);  // the data hub's player
  EXPECT_EQ(player().coin, 50);
  EXPECT_EQ(player().task_array.at(1).progress, 50);
}

TEST_F(CurrencyTest, GainToastsForEverythingButCoinsAndExperience) {
  // The display name is read from the master data, so the expected toast contains the same
  // colouring as the real one.
  const std::string diamondName = MasterManager::Instance().getItemNameWithColor(6000);
  DropModule::dropOne(player(), 1, 6000, 50);
  DropModule::dropOne(player(), 1, 6001, 50);
  DropModule::dropOne(player(), 1, 6003, 50);
  EXPECT_EQ(toasts(), (std::vector<std::string>{"获得 " + diamondName + "x50"}));
  // The lobby refresh does not depend on the toast: each of the three gains raises it, the two
  // silent ones included.
  EXPECT_EQ(events("OnUILobbyRefresh"), 3);

  clearToasts();
  // A null totals pointer is accepted and means that nothing is summed. Both items would normally
  // show a toast, so the empty list is due to the last argument.
  DropModule::doDrop(player(), {DropConfigElement(1, 1001, 2), DropConfigElement(1, 6000, 1)}, nullptr, true);
  EXPECT_TRUE(toasts().empty()) << "skipTips";
  EXPECT_EQ(player().getItemCount(1001), 2);
}

}  // namespace
}  // namespace player_test
