// Talents from the level, the six role-talent slots, and spirit talents.
#include <set>

#include "rules_fixture.hpp"

namespace rules_b {
namespace {

class TalentTest : public RulesTest {
 protected:
  // Talents 101 and 201 have room for 10 levels, so point limits can be tested without meeting the
  // level limit. Talent 301 has a limit of 0 for the case of a talent not owned yet.
  void SetUp() override {
    RulesTest::SetUp();
    // Group 1: an opening talent and one that needs 5 points in group 1;
    // group 2: an opening talent.
    table("MstTalent", {row("MstTalent", {{"id", 101}, {"group", 1}, {"floor", 1}, {"level_limit", 10}}),
                        row("MstTalent", {{"id", 102}, {"group", 1}, {"floor", 2}, {"need_point", 5}}),
                        row("MstTalent", {{"id", 201}, {"group", 2}, {"floor", 1}, {"level_limit", 10}}),
                        row("MstTalent", {{"id", 301}, {"group", 3}, {"level_limit", 0}})});
  }
  void give(int item, long count) { player().addItem(item, eng::BigInt(count)); }
};

// One point comes with every full 10 levels: 29 gives 2 and 30 gives 3. The remainder is the
// maximum minus all studied levels, whatever their group, so after two studies level 30 leaves 3 -
// 2 = 1.
TEST_F(TalentTest, PointsFollowTheLevelAndRunOutAfterStudying) {
  PlyPlayer& p = player();
  p.level = 29;
  EXPECT_EQ(p.getMaxTalentPoint(), 2);
  EXPECT_EQ(p.getRemainTalentPoint(), 2);
  EXPECT_TRUE(p.studyTalent(101));
  EXPECT_TRUE(p.studyTalent(201));
  EXPECT_EQ(p.getRemainTalentPoint(), 0);
  clearToasts();
  EXPECT_FALSE(p.studyTalent(101));
  EXPECT_EQ(toasts(), (Texts{"操作失败"}));
  EXPECT_EQ(p.talent_array.at(101).level, 1);

  p.level = 30;
  EXPECT_EQ(p.getRemainTalentPoint(), 1);
  EXPECT_TRUE(p.studyTalent(101));
  EXPECT_EQ(p.talent_array.at(101).level, 2);
}

// The order is row, free point, group condition, level limit, and the first check to fail decides
// the toast. A talent without a row is refused silently.
TEST_F(TalentTest, StudyChecksInOrderAndChangesNothingWhenRefused) {
  struct Case {
    const char* name;
    int level;
    std::vector<std::pair<int, int>> owned;  // talent id, level
    int study;
    bool ok;
    const char* toast;  // "" = none
  };
  // The levels are picked so that only the intended check fails. Level 10 gives 1 point and talent
  // 201 has used it; level 100 gives 10 points, of which 4 to 6 are spent; level 200 gives 20, so
  // that 10 are still free when talent 101 is at its limit.
  const std::vector<Case> cases = {
      {"no row", 100, {}, 999, false, ""},
      // No point left wins over the group condition.
      {"no point before the group", 10, {{201, 1}}, 102, false, "操作失败"},
      {"group needs 5, 4 spent", 100, {{101, 4}}, 102, false, "条件不满足"},
      {"other groups do not count", 100, {{101, 1}, {201, 5}}, 102, false, "条件不满足"},
      {"group reached", 100, {{101, 5}}, 102, true, ""},
      {"at the limit", 200, {{101, 10}}, 101, false, "已达最大等级"},
      // The limit check only looks at owned talents.
      {"unowned talent passes a zero limit", 100, {}, 301, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlyPlayer& p = player();
    // The cases share one player, so the level and the owned talents are set anew each time.
    p.level = c.level;
    p.talent_array.clear();
    for (auto [id, level] : c.owned) p.talent_array.set(id, PlyTalent::Create(id, level));
    // A talent that is not owned counts as level 0, so its first study must leave it at 1.
    const int before = p.talent_array.find(c.study) ? p.talent_array.at(c.study).level : 0;
    const eng::BigInt diamonds = p.diamond, coins = p.coin;
    clearToasts();
    clearEvents();

    EXPECT_EQ(p.studyTalent(c.study), c.ok);
    const int after = p.talent_array.find(c.study) ? p.talent_array.at(c.study).level : 0;
    EXPECT_EQ(after, before + (c.ok ? 1 : 0));
    if (*c.toast) {
      EXPECT_EQ(toasts(), (Texts{c.toast}));
    } else {
      EXPECT_EQ(toasts(), Texts{});
    }
    // A study saves exactly once, a refusal not at all.
    EXPECT_EQ(events("OnSavePlayerData"), c.ok ? 1 : 0);
    // Studying pays nothing: the point is used by being counted.
    EXPECT_EQ(p.diamond, diamonds);
    EXPECT_EQ(p.coin, coins);
  }
}

// Group 1 has 3 points on floor 1 and 2 on floor 2, together 5. The talents are put in with 102
// first, so the sums cannot depend on that order.
TEST_F(TalentTest, PointsByGroupAndFloorListOnlyStudiedFloors) {
  PlyPlayer& p = player();
  p.talent_array.set(102, PlyTalent::Create(102, 2));
  p.talent_array.set(101, PlyTalent::Create(101, 3));
  p.talent_array.set(201, PlyTalent::Create(201, 4));
  p.talent_array.set(777, PlyTalent::Create(777, 9));  // no row: counts nothing

  EXPECT_EQ(p.getTalentStudyPointByGroup(1), 5);
  EXPECT_EQ(p.getTalentStudyPointByGroup(2), 4);
  const auto floors = p.getTalentStudyPointByGroupAndFloor(1);
  ASSERT_EQ(floors.size(), 2u);
  EXPECT_EQ(floors.at(1), 3);
  EXPECT_EQ(floors.at(2), 2);
  // Group 3 has a row but nothing studied, and so yields an empty result rather than a floor with
  // 0.
  EXPECT_TRUE(p.getTalentStudyPointByGroupAndFloor(3).empty());
}

// Forgetting costs one of item 1. The studied talents are checked first, so a player with the item
// but no talents keeps it.
TEST_F(TalentTest, ForgettingNeedsAStudiedTalentThenTheItem) {
  PlyPlayer& p = player();
  p.level = 50;
  give(1, 1);
  EXPECT_FALSE(p.resetTalent());
  EXPECT_EQ(toasts(), (Texts{"无法遗忘，请选研习"}));
  EXPECT_EQ(p.getItemCount(1), 1);

  ASSERT_TRUE(p.studyTalent(101));
  ASSERT_TRUE(p.studyTalent(101));
  // Level 50 gives 5 points and two are spent. Both went into talent 101, which is why the array
  // holds a single entry below.
  EXPECT_EQ(p.getRemainTalentPoint(), 3);
  p.removeItem(1, eng::BigInt(1));
  clearToasts();
  EXPECT_FALSE(p.resetTalent());
  EXPECT_EQ(toasts(), (Texts{"材料不足"}));
  EXPECT_EQ(p.talent_array.size(), 1u);

  // Two are given so that the remaining one shows a single item was taken.
  give(1, 2);
  clearEvents();
  EXPECT_TRUE(p.resetTalent());
  EXPECT_TRUE(p.talent_array.empty());
  EXPECT_EQ(p.getItemCount(1), 1);
  // With the array cleared nothing is counted as spent, and all 5 points are free again.
  EXPECT_EQ(p.getRemainTalentPoint(), 5);
  EXPECT_EQ(events("OnSavePlayerData"), 1);
}

// ---- role talents ----

class RoleTalentTest : public RulesTest {
 protected:
  // Rows 1..n with the given free-draw weights (refresh weights equal).
  void roleTalents(const std::vector<int>& weight1) {
    // Ids start at 1 and follow the position in the list, so weight1[0] belongs to row 1. The
    // table is replaced as a whole.
    std::vector<Json> rows;
    for (size_t i = 0; i < weight1.size(); ++i) {
      rows.push_back(row("MstRoleTalent", {{"id", static_cast<int>(i + 1)}, {"weight1", weight1[i]}}));
    }
    table("MstRoleTalent", rows);
  }
  // Lists the talents standing in the slots, in the array's order; waiting candidates are not
  // included.
  std::vector<int> slots() {
    std::vector<int> ids;
    for (const auto& [slot, t] : player().role_talent_array) ids.push_back(t.talent_id);
    return ids;
  }
  // Clearing first also drops candidates left over from an earlier case, which would block a
  // refresh.
  void fillSlots(std::vector<int> ids) {
    player().role_talent_array.clear();
    for (size_t i = 0; i < ids.size(); ++i) {
      const int slot = static_cast<int>(i + 1);
      player().role_talent_array.set(slot, PlyRoleTalent::Create(slot, ids[i]));
    }
  }
};

// The draw is random, so it is repeated 25 times to make a duplicate likely to show. All ten rows
// have a weight above 0, which leaves enough for six different talents in every round.
TEST_F(RoleTalentTest, FreeDrawFillsSixSlotsWithDistinctTalents) {
  roleTalents({5, 1, 9, 3, 3, 7, 2, 8, 1, 4});
  PlyPlayer& p = player();
  for (int round = 0; round < 25; ++round) {
    // Puts a waiting candidate in slot 1; the free draw must wipe it along with the old talent.
    p.role_talent_array.set(1, PlyRoleTalent::Create(1, 1)).new_talent_id = 4;
    clearEvents();
    ASSERT_TRUE(p.refreshRoleTalent());
    const std::vector<int> ids = slots();
    ASSERT_EQ(ids.size(), 6u);
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 6u) << "round " << round;
    int slot = 1;
    for (const auto& [key, t] : p.role_talent_array) {
      // The keys must run from 1 to 6, and each entry must carry its own key as its id.
      EXPECT_EQ(key, slot);
      EXPECT_EQ(t.id, slot++);
      EXPECT_EQ(t.new_talent_id, 0);
      EXPECT_GE(t.talent_id, 1);
    }
    EXPECT_EQ(events("OnUILobbyRefreshTalent"), 1);
    EXPECT_EQ(events("OnSavePlayerData"), 1);
  }
}

// Only rows 2, 4 and 5 have a weight. They fill the first three slots in some order, and the other
// three slots still exist but hold talent 0, so the array has six entries either way.
TEST_F(RoleTalentTest, FreeDrawWithFewDrawableRowsLeavesTheRestEmpty) {
  roleTalents({0, 4, 0, 6, 5});
  ASSERT_TRUE(player().refreshRoleTalent());
  const std::vector<int> ids = slots();
  ASSERT_EQ(ids.size(), 6u);
  EXPECT_EQ(std::set<int>(ids.begin(), ids.begin() + 3), (std::set<int>{2, 4, 5}));
  EXPECT_EQ(std::vector<int>(ids.begin() + 3, ids.end()), (std::vector<int>{0, 0, 0}));
}

TEST_F(RoleTalentTest, SlotRefreshPaysTheStoneOfItsTypeAndDrawsItsColumn) {
  // Rows 1..6 stand in the slots; rows 7..9 are free, each drawable in one column only.
  std::vector<Json> rows;
  for (int id = 1; id <= 6; ++id) rows.push_back(row("MstRoleTalent", {{"id", id}}));
  rows.push_back(row("MstRoleTalent", {{"id", 7}, {"weight1", 5}, {"weight2", 0}, {"weight3", 0}}));
  rows.push_back(row("MstRoleTalent", {{"id", 8}, {"weight1", 0}, {"weight2", 5}, {"weight3", 0}}));
  rows.push_back(row("MstRoleTalent", {{"id", 9}, {"weight1", 0}, {"weight2", 0}, {"weight3", 5}}));
  table("MstRoleTalent", rows);
  struct Case {
    int type;
    int stone;
    int candidate;
  };
  // The type picks both the stone and the weight column. Rows 1 to 6 are ruled out because they
  // stand in slots, and in each column just one of the free rows has a weight, so the result is
  // certain without fixing the random source.
  for (const Case& c : {Case{1, 1331, 7}, Case{2, 1332, 8}, Case{3, 1333, 9}}) {
    SCOPED_TRACE(c.type);
    fillSlots({1, 2, 3, 4, 5, 6});
    for (int stone : {1331, 1332, 1333}) player().addItem(stone, eng::BigInt(1));
    clearEvents();
    EXPECT_TRUE(player().refreshRoleTalentByPos(3, c.type));
    EXPECT_EQ(player().role_talent_array.at(3).new_talent_id, c.candidate);
    // A refresh only offers a candidate; the talent in the slot stays until it is replaced.
    EXPECT_EQ(player().role_talent_array.at(3).talent_id, 3);
    for (int stone : {1331, 1332, 1333}) {
      EXPECT_EQ(player().getItemCount(stone), stone == c.stone ? 0 : 1) << stone;
    }
    EXPECT_EQ(events("OnSavePlayerData"), 1);
    // Removes the two stones that were not spent, so the next case again begins with one of each.
    for (int stone : {1331, 1332, 1333}) player().removeItem(stone, player().getItemCount(stone));
  }
}

// Two kinds of refusal: without slots all three calls fail silently, while a slot that cannot be
// refreshed now gives a toast.
TEST_F(RoleTalentTest, SlotRefreshRefusals) {
  roleTalents({1, 1, 1, 1, 1, 1, 1, 1});
  PlyPlayer& p = player();
  p.addItem(1331, eng::BigInt(5));

  // No slots before the first free draw.
  EXPECT_FALSE(p.refreshRoleTalentByPos(1, 1));
  EXPECT_FALSE(p.replaceRoleTalentByPos(1));
  EXPECT_FALSE(p.removeRoleTalentByPos(1));
  EXPECT_EQ(toasts(), Texts{});

  fillSlots({1, 2, 3, 4, 5, 6});
  // A waiting candidate must be accepted or discarded before the slot can be refreshed again. The
  // refusal keeps both the candidate and the 5 stones.
  p.role_talent_array.at(2).new_talent_id = 7;
  EXPECT_FALSE(p.refreshRoleTalentByPos(2, 1));
  EXPECT_EQ(toasts(), (Texts{"操作失败"}));
  EXPECT_EQ(p.getItemCount(1331), 5);
  EXPECT_EQ(p.role_talent_array.at(2).new_talent_id, 7);

  clearToasts();
  // The 5 stones of type 1 do not help, since type 2 asks for item 1332.
  EXPECT_FALSE(p.refreshRoleTalentByPos(1, 2));  // no 1332 stone
  EXPECT_EQ(toasts(), (Texts{"材料不足"}));
  EXPECT_EQ(p.role_talent_array.at(1).new_talent_id, 0);
}

// The candidate has to be found before the stone is taken. If payment came first, a draw that
// finds nothing would cost a stone.
TEST_F(RoleTalentTest, SlotRefreshThatFindsNothingKeepsTheStone) {
  struct Case {
    const char* name;
    std::vector<int> weight1;  // rows 1..n; slots hold 1..6
    int type;
  };
  const std::vector<Case> cases = {
      {"every free row has weight 0", {1, 1, 1, 1, 1, 1, 0, 0}, 1},
      {"no row outside the slots", {1, 1, 1, 1, 1, 1}, 1},
      {"unknown refresh type", {1, 1, 1, 1, 1, 1, 1, 1}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    roleTalents(c.weight1);
    fillSlots({1, 2, 3, 4, 5, 6});
    PlyPlayer& p = player();
    // Brings the count to exactly 2 whatever the previous case left behind.
    p.removeItem(1331, p.getItemCount(1331));
    p.addItem(1331, eng::BigInt(2));
    clearToasts();
    clearEvents();
    EXPECT_FALSE(p.refreshRoleTalentByPos(1, c.type));
    EXPECT_EQ(p.getItemCount(1331), 2);
    EXPECT_EQ(p.role_talent_array.at(1).new_talent_id, 0);
    EXPECT_EQ(toasts(), Texts{});
    EXPECT_EQ(events("OnSavePlayerData"), 0);
  }
}

// Row 7 is the only one outside the slots. It already waits as the candidate of slot 5, but only
// talents standing in slots are ruled out, so slot 1 is offered it as well.
TEST_F(RoleTalentTest, RefreshMayDrawAnotherSlotsCandidateButNoSlotTalent) {
  roleTalents({1, 1, 1, 1, 1, 1, 1});
  PlyPlayer& p = player();
  fillSlots({1, 2, 3, 4, 5, 6});
  p.role_talent_array.at(5).new_talent_id = 7;
  p.addItem(1331, eng::BigInt(1));
  EXPECT_TRUE(p.refreshRoleTalentByPos(1, 1));
  EXPECT_EQ(p.role_talent_array.at(1).new_talent_id, 7);
}

// Goes through the whole cycle of a slot: refresh, accept, refresh, discard, refresh. Three
// refreshes use up the three stones; accepting and discarding cost none.
TEST_F(RoleTalentTest, CandidateIsAcceptedOrDiscardedThenTheSlotRefreshesAgain) {
  roleTalents({1, 1, 1, 1, 1, 1, 1, 1, 1});
  PlyPlayer& p = player();
  fillSlots({1, 2, 3, 4, 5, 6});
  p.addItem(1331, eng::BigInt(3));

  EXPECT_FALSE(p.replaceRoleTalentByPos(4));
  EXPECT_FALSE(p.removeRoleTalentByPos(4));
  EXPECT_EQ(toasts(), (Texts{"操作失败", "操作失败"}));

  ASSERT_TRUE(p.refreshRoleTalentByPos(4, 1));
  const int first = p.role_talent_array.at(4).new_talent_id;
  // Talents 1 to 6 stand in the slots, so only rows 7 to 9 can come up.
  EXPECT_GE(first, 7);
  clearEvents();
  EXPECT_TRUE(p.replaceRoleTalentByPos(4));
  EXPECT_EQ(p.role_talent_array.at(4).talent_id, first);
  EXPECT_EQ(p.role_talent_array.at(4).new_talent_id, 0);
  EXPECT_EQ(events("OnSavePlayerData"), 1);

  ASSERT_TRUE(p.refreshRoleTalentByPos(4, 1));
  const int second = p.role_talent_array.at(4).new_talent_id;
  EXPECT_NE(second, first);  // the accepted talent now stands in the slot
  EXPECT_TRUE(p.removeRoleTalentByPos(4));
  // Discarding drops the candidate alone; the talent accepted before stays in place.
  EXPECT_EQ(p.role_talent_array.at(4).talent_id, first);
  EXPECT_EQ(p.role_talent_array.at(4).new_talent_id, 0);
  EXPECT_TRUE(p.refreshRoleTalentByPos(4, 1));
  EXPECT_EQ(p.getItemCount(1331), 0);
}

// ---- spirit talents ----

class SpiritTalentTest : public RulesTest {
 protected:
  // Row n holds the price of the n-th point, so three points can be bought. The talents' limits of
  // 2 and 5 let a test meet the level limit with talent 1 and run out of points with talent 2.
  void SetUp() override {
    RulesTest::SetUp();
    table("MstSpiritTalentPoint", {row("MstSpiritTalentPoint", {{"id", 1}, {"cost_coin", 100}}),
                                   row("MstSpiritTalentPoint", {{"id", 2}, {"cost_coin", 250}}),
                                   row("MstSpiritTalentPoint", {{"id", 3}, {"cost_coin", 400}})});
    table("MstSpiritTalent", {row("MstSpiritTalent", {{"id", 1}, {"level_limit", 2}}),
                              row("MstSpiritTalent", {{"id", 2}, {"level_limit", 5}})});
  }
};

TEST_F(SpiritTalentTest, PointsAreBoughtAtEachRowsPriceUntilTheRowsRunOut) {
  PlyPlayer& p = player();
  // The first two points cost 100 + 250 = 350 and leave 399, one coin short of the third point's
  // 400.
  p.coin = 749;
  EXPECT_TRUE(p.upgradeSpiritTalent());
  EXPECT_TRUE(p.upgradeSpiritTalent());
  EXPECT_EQ(p.spirit_talent_level, 2);
  EXPECT_EQ(p.coin, 399);
  EXPECT_FALSE(p.upgradeSpiritTalent());
  EXPECT_EQ(toasts(), (Texts{"货币不足"}));
  EXPECT_EQ(p.spirit_talent_level, 2);

  p.coin = 400;
  EXPECT_TRUE(p.upgradeSpiritTalent());
  // Far more coins than any price, so the refusal can only come from the rows having run out.
  p.coin = 1'000'000;
  clearToasts();
  EXPECT_FALSE(p.upgradeSpiritTalent());
  EXPECT_EQ(toasts(), (Texts{"已达最多天赋点"}));
  EXPECT_EQ(p.coin, 1'000'000);
  EXPECT_EQ(p.spirit_talent_level, 3);
}

// A talent without a row is refused silently, but only once a free point exists; before that the
// toast about points comes first.
TEST_F(SpiritTalentTest, StudyNeedsAFreePointThenARowThenRoomBelowTheLimit) {
  PlyPlayer& p = player();
  EXPECT_FALSE(p.studySpiritTalent(999));
  EXPECT_EQ(toasts(), (Texts{"天赋点不够"}));  // checked before the row

  p.spirit_talent_level = 3;
  clearToasts();
  EXPECT_FALSE(p.studySpiritTalent(999));
  EXPECT_EQ(toasts(), Texts{});

  EXPECT_TRUE(p.studySpiritTalent(1));
  EXPECT_TRUE(p.studySpiritTalent(1));
  EXPECT_FALSE(p.studySpiritTalent(1));
  EXPECT_EQ(toasts(), (Texts{"已达最大等级"}));
  EXPECT_EQ(p.spirit_talent_array.at(1).level, 2);

  EXPECT_TRUE(p.studySpiritTalent(2));
  // The total adds up the levels of all spirit talents: 2 from talent 1 and 1 from talent 2. That
  // equals the 3 points owned, so talent 2 is refused despite having room up to 5.
  EXPECT_EQ(p.getSpiritTalentTotalPoint(), 3);
  clearToasts();
  EXPECT_FALSE(p.studySpiritTalent(2));
  EXPECT_EQ(toasts(), (Texts{"天赋点不够"}));
}

// The studied points are checked before the price: with 499 diamonds and nothing learned, the
// toast is about the talents and not the currency.
TEST_F(SpiritTalentTest, ForgettingCosts500DiamondsAndKeepsTheBoughtPoints) {
  PlyPlayer& p = player();
  p.spirit_talent_level = 3;
  p.diamond = 499;
  EXPECT_FALSE(p.resetSpiritTalent());
  EXPECT_EQ(toasts(), (Texts{"暂未学习任何天赋点，无法遗忘"}));

  ASSERT_TRUE(p.studySpiritTalent(2));
  ASSERT_TRUE(p.studySpiritTalent(2));
  clearToasts();
  EXPECT_FALSE(p.resetSpiritTalent());
  EXPECT_EQ(toasts(), (Texts{"货币不足"}));
  // A reset that cannot be paid forgets nothing.
  EXPECT_EQ(p.getSpiritTalentTotalPoint(), 2);

  p.diamond = 600;
  EXPECT_TRUE(p.resetSpiritTalent());
  EXPECT_EQ(p.diamond, 100);
  EXPECT_TRUE(p.spirit_talent_array.empty());
  EXPECT_EQ(p.spirit_talent_level, 3);
  // All 3 points can be spent again and a fourth study fails. Talent 2 allows 5 levels, so it is
  // the points that end it.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(p.studySpiritTalent(2));
  EXPECT_FALSE(p.studySpiritTalent(2));
}

}  // namespace
}  // namespace rules_b
