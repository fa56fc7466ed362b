// Equipment pieces: rolling, the bag limit and auto-sell, sales, wearing,
// locks, upgrades, washes, and opening packet items.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/random.hpp"
#include "rules_a_fixture.hpp"

namespace rules_a {
namespace {

// A roll of 5000 therefore lands near 500000, half of the range, and the band's top of 6000 near
// 600000.
constexpr int kScale = 1'000'000;  // value2 - value1 of every test word: a roll r gives about 100 × r

// Replaces the equipment tables with small ones whose rolls and prices can be worked out by hand.
// Tests that need other odds or prices swap a single table afterwards, and the calls that follow
// read the new rows.
class EquipTest : public RulesATest {
 protected:
  void SetUp() override {
    RulesATest::SetUp();
    // Drop 1 gives type 1 and quality 1, so its pieces sell for a fixed 10. Drop 2 chooses between
    // two types and, at even weight, between qualities 1 and 3. Drop 3 gives quality 3, for tests
    // that need three advance words.
    table("MstEquipDrop",
          {row("MstEquipDrop", {{"id", 1}, {"equip_type", {1}}, {"quality_pool", {pair(1, 100)}}}),
           row("MstEquipDrop",
               {{"id", 2}, {"equip_type", {1, 2}}, {"quality_pool", {pair(1, 50), pair(3, 50)}}}),
           row("MstEquipDrop", {{"id", 3}, {"equip_type", {1}}, {"quality_pool", {pair(3, 100)}}})});
    // Type 2 has two models, so the model roll matters there: picking the second of them gives
    // model 3.
    table("MstEquipModel", {row("MstEquipModel", {{"id", 1}, {"equip_type", 1}}),
                            row("MstEquipModel", {{"id", 2}, {"equip_type", 2}}),
                            row("MstEquipModel", {{"id", 3}, {"equip_type", 2}})});
    std::vector<Json> bases;
    // One base row per quality at level 1, priced 10, 20 and 30. Both word pools hold two words of
    // equal weight, which lets a scripted pick of 1 or 2 choose the first or the second word.
    for (int q = 1; q <= 3; ++q) {
      bases.push_back(row("MstEquipBase", {{"id", q},
                                           {"level", 1},
                                           {"quality", q},
                                           {"sell_coin", 10 * q},
                                           {"word_type_array", {pair(2001, 1), pair(2002, 1)}},
                                           {"advance_word_array", {pair(3001, 1), pair(3002, 1)}}}));
    }
    table("MstEquipBase", bases);
    std::vector<Json> values;
    int id = 1;
    // All seven words share the range 0 to kScale at level 1 and have no row at any other level.
    // That gap is what the test at equip level 2 relies on.
    for (int word : {1001, 1002, 1003, 2001, 2002, 3001, 3002}) {
      values.push_back(row("MstEquipProperty", {{"id", id++},
                                                {"word_id", word},
                                                {"level", 1},
                                                {"property_value1", 0},
                                                {"property_value2", kScale}}));
    }
    table("MstEquipProperty", values);
    // Base words and advance word 3001 add flat attack; 2001/2002/3002 feed nothing.
    table("MstEquipWord", {row("MstEquipWord", {{"id", 1001}, {"property_id", 1}, {"property_type", 1}}),
                           row("MstEquipWord", {{"id", 3001}, {"property_id", 1}, {"property_type", 1}})});
    // The level has to match the level 1 rows above. With the counter at 1 the first piece made
    // gets id 1, which lets tests name pieces by number.
    player().equip_level = 1;
    player().record_id = 1;
    player().recalculate(true);
  }

  // Pieces that fill the bag up to n, ids from 900000, quality 1.
  void fillBag(int n) {
    // Starts at the present count, so a bag already holding n or more is left alone. The ids lie
    // far above those the counter hands out here, and record_id does not move, so filler never
    // clashes with a dropped piece.
    for (int64_t i = player().getEquipCount(); i < n; ++i) {
      PlyEquip e;
      e.id = 900000 + i;
      e.type = 1;
      e.level = 1;
      e.quality = 1;
      player().addEquip(e);
    }
  }
  std::vector<int64_t> bagIds() {
    std::vector<int64_t> ids;
    for (const auto& [id, e] : player().equip_array) ids.push_back(id);
    return ids;
  }
  eng::BigInt attack() { return player().getPropertyValue(1); }
  // A kept quality-1 piece of drop 1, worn or in the bag.
  int64_t dropOne() {
    // The id is read before the drop because dropEquip takes it from this counter and moves the
    // counter on. The returned id names a stored piece only while the bag has room and no sell
    // rule covers its quality.
    const int64_t id = player().record_id;
    player().dropEquip(1, 1);
    return id;
  }
};

// Within one step of 100 × r: a roll and the single-precision factor.
::testing::AssertionResult rolled(const eng::BigInt& value, int r) {
  // For r = 5000 the accepted values run from 499900 to 500000. The slack goes downward only,
  // since the factor may round down but must not exceed the roll.
  const int64_t v = eng::saturateToInt64(value);
  const int64_t want = 100LL * r;
  if (v >= want - 100 && v <= want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "value " << v << " is not the roll " << r;
}

// Pins the order in which a piece consumes random numbers. Adding, dropping or moving a single
// roll shifts all later values, so this test fails on a changed order even when the odds stay the
// same.
TEST_F(EquipTest, RollsEveryFieldInItsOrder) {
  // Drop 2: type index, quality weight, model, image, two name parts, base
  // roll, extra pick and roll, then pick and roll per advance word.
  script({2, 60, 2, 1, 7, 42, 5000, 2, 4500, 1, 99999, 2, -99999});
  const std::vector<PlyEquip> pieces = player().randomEquip(2, 1);
  // Checked before the fields: a leftover roll would mean a step was skipped and the values below
  // belong to other fields.
  EXPECT_EQ(eng::Random::get().scriptedLeft(), 0u) << "every scripted roll was used";
  ASSERT_EQ(pieces.size(), 1u);
  const PlyEquip& e = pieces[0];
  EXPECT_EQ(e.id, 1);
  EXPECT_EQ(player().record_id, 2) << "the counter advances though nothing is stored";
  EXPECT_EQ(player().getEquipCount(), 0);
  EXPECT_EQ(e.type, 2);
  // The quality roll of 60 passes the first weight of 50 and falls into the second entry, quality
  // 3.
  EXPECT_EQ(e.quality, 3);
  EXPECT_EQ(e.level, 1);
  EXPECT_EQ(e.model_id, 3);
  EXPECT_EQ(e.img_id, 2);
  EXPECT_EQ(e.first_name_id, 7);
  EXPECT_EQ(e.second_name_id, 42);
  // No scripted number stands for the base word itself, only for its value. This type 2 piece gets
  // 1003, while the type 1 pieces of the next test get 1001.
  EXPECT_EQ(e.base_word_id, 1003);
  EXPECT_TRUE(rolled(e.base_word_value, 5000));
  EXPECT_EQ(e.extra_word_id_1, 2002);
  EXPECT_TRUE(rolled(e.extra_word_value_1, 4500));
  EXPECT_EQ(e.extra_word_id_2, 0);
  EXPECT_EQ(e.is_lock, 0);
  EXPECT_EQ(e.upgrade_level, 0);
  ASSERT_EQ(e.advance_property_array.size(), 3u) << "as many advance words as the quality";
  EXPECT_EQ(e.advance_property_array[0].id, 3001);
  // The scripted 99999 is pulled back to the band's upper end, 6000, and the -99999 of the next
  // word to its lower end, 4001. Scripting extremes like this exposes the band without naming it
  // in the script.
  EXPECT_TRUE(rolled(e.advance_property_array[0].value, 6000)) << "the band's top for quality 3";
  EXPECT_EQ(e.advance_property_array[1].id, 3002);
  EXPECT_TRUE(rolled(e.advance_property_array[1].value, 4001)) << "the creation band starts at 4001";
  // The script ends after the second advance word, so the third one is rolled freely and only its
  // presence can be checked.
  EXPECT_EQ(e.advance_property_array[2].id != 0, true);
}

TEST_F(EquipTest, WithoutTheBaseWordValueRowThereIsNoExtraWordButStillAdvanceWords) {
  // The base row below is the one match for drop 3 at this level, since that drop gives quality 3.
  // The piece can therefore still be built, but its words find no value range.
  player().equip_level = 2;  // no word has a value row at level 2
  table("MstEquipBase", {row("MstEquipBase", {{"id", 1},
                                              {"level", 2},
                                              {"quality", 3},
                                              {"word_type_array", {pair(2001, 1)}},
                                              {"advance_word_array", {pair(3001, 1)}}})});
  const std::vector<PlyEquip> pieces = player().randomEquip(3, 2);
  ASSERT_EQ(pieces.size(), 2u);
  for (const PlyEquip& e : pieces) {
    // The base word keeps its id although its value is 0. The extra word is left out altogether,
    // while the advance words appear in full number with value 0.
    EXPECT_EQ(e.base_word_id, 1001);
    EXPECT_EQ(e.base_word_value, 0);
    EXPECT_EQ(e.extra_word_id_1, 0);
    EXPECT_EQ(e.extra_word_value_1, 0);
    ASSERT_EQ(e.advance_property_array.size(), 3u);
    for (const IdValuePairBig& w : e.advance_property_array) {
      EXPECT_EQ(w.id, 3001);
      EXPECT_EQ(w.value, 0);
    }
  }
  EXPECT_TRUE(player().randomEquip(99, 5).empty()) << "no drop row";
  // The two pieces above took ids 1 and 2, so the counter stands at 3 and the five pieces asked of
  // drop 99 have not moved it.
  EXPECT_EQ(player().record_id, 3) << "a missing drop row takes no id";
}

TEST_F(EquipTest, NearFullBagKeepsOnePieceAndSellsTheOverflowWithOneToast) {
  // Leaves a single free place below the limit of 500, so of the three pieces dropped the first
  // fits and the other two are sold.
  fillBag(499);
  player().history_equip_count = 4;
  clearToasts();
  player().dropEquip(1, 3);
  EXPECT_EQ(player().getEquipCount(), 500);
  EXPECT_TRUE(player().equip_array.contains(1)) << "the first rolled piece is kept";
  EXPECT_FALSE(player().equip_array.contains(2));
  EXPECT_EQ(player().getItemCount(1001), 20) << "two quality-1 pieces at 10 each";
  EXPECT_EQ(toasts().size(), 1u);
  // Counts the pieces dropped, not those kept: 4 before plus 3 now.
  EXPECT_EQ(player().history_equip_count, 7);
  EXPECT_EQ(events("OnSavePlayerData"), 1) << "only the granted material asks for a save";
}

// Guards the limit of 500 built pieces per drop. Past it a piece is paid at the average price of
// the drop without being rolled, so a count of two thousand million neither loops nor takes ids.
TEST_F(EquipTest, AHugeDropBuildsAtMostABagAndSellsTheRestUnbuilt) {
  // Drop 2 is half quality 1 (10), half quality 3 (30): 20 a piece on average.
  struct Case {
    int prefill;
    eng::BigInt count;
    int keptWant;
    eng::BigInt coinWant;  // of the pieces past the roll limit only
  };
  // The largest 32-bit signed number, so the history counter below can be compared at the very
  // edge of its range.
  const eng::BigInt huge = 2147483647;
  const std::vector<Case> cases = {
      {0, huge, 500, (huge - 500) * 20},
      {500, huge, 500, (huge - 500) * 20},
      {0, 501, 500, 20},
  };
  for (const Case& c : cases) {
    player().equip_array.clear();
    // Coins, counter and history restart for each case, since the checks below compare totals and
    // not differences.
    player().item_array.erase(1001);
    player().record_id = 1;
    player().history_equip_count = 0;
    fillBag(c.prefill);
    clearToasts();
    player().dropEquip(2, c.count);
    EXPECT_EQ(player().getEquipCount(), c.keptWant);
    // Holds for the full bag too: its 500 rolled pieces take ids 1 to 500 before they are sold.
    // Filler pieces leave the counter untouched.
    EXPECT_EQ(player().record_id, 501) << "only the rolled pieces take ids";
    // The 500 rolled pieces sold (when the bag was full) are 10 or 30 each.
    const eng::BigInt coin = player().getItemCount(1001);
    // With an empty bag the rolled pieces are all kept, so the coins are exact and both bounds
    // meet. With a full one they are sold at their rolled qualities, which adds between 5000 and
    // 15000 to the exact part.
    const int rolledSold = c.prefill == 0 ? 0 : 500;
    EXPECT_GE(coin, c.coinWant + 10 * rolledSold) << c.count.get_str();
    EXPECT_LE(coin, c.coinWant + 30 * rolledSold) << c.count.get_str();
    EXPECT_EQ(toasts().size(), 1u) << "one payment for the whole drop";
    // Compared through the same saturation because the counter is narrower than the count asked
    // for.
    EXPECT_EQ(player().history_equip_count, eng::saturateToInt32(c.count));
  }
  // The bag still holds 500 pieces from the last case, so the limit here is on pieces built per
  // call and does not depend on free room.
  EXPECT_EQ(player().randomEquip(2, huge).size(), 500u);
}

TEST_F(EquipTest, AutoSellRulesSellByQualityAndANothingWorthSaleIsSilent) {
  // The first argument is the quality and the second the rule, where 1 means sell. Drop 1 gives
  // quality 1 only, so its pieces are sold on arrival even though the bag is empty.
  player().setBagRule(1, 1);
  EXPECT_EQ(player().getBagRule(1), 1);
  EXPECT_EQ(player().getBagRule(2), 0) << "a quality without a rule keeps";
  clearToasts();
  player().dropEquip(1, 4);
  EXPECT_EQ(player().getEquipCount(), 0);
  EXPECT_EQ(player().getItemCount(1001), 40);
  EXPECT_EQ(toasts().size(), 1u) << "one payment for the whole drop";

  // Without base rows no price can be found. The sale then adds 0 to the 40 coins already held and
  // must not show a gain of nothing.
  table("MstEquipBase", {});
  clearToasts();
  player().dropEquip(1, 2);
  EXPECT_EQ(player().getItemCount(1001), 40) << "no base rows: the sale is worth nothing";
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(player().history_equip_count, 6);

  // The history rises before or regardless of the row lookup: 6 so far plus the 5 asked for.
  player().dropEquip(77, 5);
  EXPECT_EQ(player().history_equip_count, 11) << "counted even without a drop row";
}

TEST_F(EquipTest, IdsAreConsecutiveAndNeverReused) {
  player().dropEquip(1, 2);
  player().dropEquip(1, 1);
  EXPECT_EQ(bagIds(), (std::vector<int64_t>{1, 2, 3}));
  // Sells the newest piece, the case in which an id derived from the highest one in the bag would
  // be handed out again. The next drop gets 4.
  EXPECT_TRUE(player().sellPlayerEquip(int64_t{3}));
  player().dropEquip(1, 1);
  EXPECT_EQ(bagIds(), (std::vector<int64_t>{1, 2, 4}));
  // generateId returns the present counter value and then advances it, so it gives 5 and leaves 6.
  EXPECT_EQ(player().generateId(), 5);
  EXPECT_EQ(player().record_id, 6);
}

TEST_F(EquipTest, WearSwapAndTakeOffMoveThePieceAndTheDerivedAttack) {
  // Taken with nothing worn, as the value that must return once the slot is empty again.
  const eng::BigInt bare = attack();
  const int64_t first = dropOne();
  const int64_t second = dropOne();
  EXPECT_EQ(attack(), bare) << "the bag feeds no property";

  ASSERT_TRUE(player().equipWear(first));
  EXPECT_TRUE(player().isEquipInWear(first));
  // Two pieces were dropped and one has left the bag: a worn piece is held in the worn set alone
  // and does not count towards the bag.
  EXPECT_EQ(player().getEquipCount(), 1);
  const eng::BigInt withFirst = attack();
  EXPECT_GT(withFirst, bare);

  ASSERT_TRUE(player().equipWear(second)) << "the slot is taken: the two swap";
  EXPECT_TRUE(player().isEquipInWear(second));
  EXPECT_FALSE(player().isEquipInWear(first));
  // The swap returns the earlier piece to the bag under its old id, so neither piece is lost or
  // copied.
  EXPECT_EQ(bagIds(), (std::vector<int64_t>{first}));
  EXPECT_NE(attack(), withFirst);
  EXPECT_FALSE(player().equipWear(second)) << "a worn piece is not in the bag";
  EXPECT_FALSE(player().equipWear(12345));

  fillBag(500);
  // The argument is the slot, which equals the piece's type, and not an id. The bag is full at 500
  // here, so refusing would trap the piece in its slot.
  ASSERT_TRUE(player().equipTakeOff(1));
  EXPECT_EQ(player().getEquipCount(), 501) << "taking off ignores the bag limit";
  EXPECT_EQ(attack(), bare);
  EXPECT_FALSE(player().equipTakeOff(1)) << "the slot is empty now";

  clearToasts();
  // With 501 pieces the free room is below zero. It has to be treated as none, and both new pieces
  // go for 10 each.
  player().dropEquip(1, 2);
  EXPECT_EQ(player().getEquipCount(), 501) << "an over-full bag sells every new piece";
  EXPECT_EQ(player().getItemCount(1001), 20);
}

TEST_F(EquipTest, SellingAWornPieceEmptiesItsSlotAndDerivesAgain) {
  const eng::BigInt bare = attack();
  const int64_t worn = dropOne();
  const int64_t kept = dropOne();
  ASSERT_TRUE(player().equipWear(worn));
  player().lockEquip(worn, 1);
  clearEvents();
  // The unknown id 555 in the list is passed over and does not fail the sale. Only the worn piece
  // is paid for, at 10.
  EXPECT_TRUE(player().sellPlayerEquip(std::vector<int64_t>{worn, 555}));
  EXPECT_TRUE(player().wear_equip_array.empty()) << "the sale by id does not look at the lock";
  EXPECT_EQ(attack(), bare);
  EXPECT_EQ(bagIds(), (std::vector<int64_t>{kept}));
  EXPECT_EQ(player().getItemCount(1001), 10);
  EXPECT_EQ(player().getEquip(worn), nullptr);

  // Works on a copy of the piece, because sellEquip takes the pieces to price and not ids. A
  // caller that wants the piece gone has to remove it separately.
  std::vector<PlyEquip> listed = {*player().getEquip(kept)};
  EXPECT_TRUE(player().sellEquip(listed));
  EXPECT_EQ(player().getItemCount(1001), 20);
  EXPECT_NE(player().getEquip(kept), nullptr) << "a priced sale leaves the pieces alone";
}

TEST_F(EquipTest, SaleByRuleLeavesLockedAndWornPieces) {
  // Turns the qualities round so that one drop gives quality 2 and the other quality 1. The prices
  // 7 and 3 then tell from the coin total which pieces were sold.
  table("MstEquipDrop",
        {row("MstEquipDrop", {{"id", 1}, {"equip_type", {1}}, {"quality_pool", {pair(2, 100)}}}),
         row("MstEquipDrop", {{"id", 2}, {"equip_type", {1}}, {"quality_pool", {pair(1, 100)}}})});
  table("MstEquipBase", {row("MstEquipBase", {{"id", 1}, {"level", 1}, {"quality", 1}, {"sell_coin", 3}}),
                         row("MstEquipBase", {{"id", 2}, {"level", 1}, {"quality", 2}, {"sell_coin", 7}})});
  player().dropEquip(1, 4);  // ids 1..4, quality 2
  player().dropEquip(2, 1);  // id 5, quality 1
  player().lockEquip(2, 1);
  ASSERT_TRUE(player().equipWear(3));
  // Only quality 2 is marked for sale. Of pieces 1 to 4, number 2 is locked and 3 is worn, so 1
  // and 4 go for 7 each, making 14. Piece 5 has quality 1, which has no rule.
  player().setBagRule(2, 1);
  clearEvents();
  EXPECT_TRUE(player().sellAllEquipByRule());
  EXPECT_EQ(bagIds(), (std::vector<int64_t>{2, 5}));
  EXPECT_TRUE(player().isEquipInWear(3));
  EXPECT_EQ(player().getItemCount(1001), 14);
  EXPECT_GE(events("OnSavePlayerData"), 1);

  clearEvents();
  clearToasts();
  EXPECT_TRUE(player().sellAllEquipByRule()) << "nothing left to sell";
  EXPECT_EQ(events("OnSavePlayerData"), 1) << "still asks for a save";
  EXPECT_TRUE(toasts().empty());
  // Pieces 2 and 5 differ in quality but share type 1, so this count does not go by quality. The
  // worn piece 3, also of type 1, is left out.
  EXPECT_EQ(player().getEquipCountArray().at(1), 2);
}

// A step to level n costs n of item 1003: 1 for the first, 5 from level 4 and 20 for the last one
// from 19 to 20. The case that is both locked and at the cap shows the lock text, which fixes the
// order of those two checks.
TEST_F(EquipTest, UpgradeChecksLockThenCapThenMaterial) {
  struct Case {
    const char* name;
    int upgradeLevel;
    int isLock;
    int held;
    bool ok;
    const char* toast;
    int heldAfter;
  };
  const Case cases[] = {
      {"last step", 19, 0, 20, true, nullptr, 0},
      {"at the cap", 20, 0, 100, false, "已达最大等级", 100},
      {"locked at the cap", 20, 1, 100, false, "已加锁，无法操作", 100},
      {"one short", 4, 0, 4, false, "材料不足", 4},
      {"first step", 0, 0, 1, true, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets a piece of its own. Level and lock are written straight into it, which
    // avoids paying for the steps that lead there.
    const int64_t id = dropOne();
    player().getEquip(id)->upgrade_level = c.upgradeLevel;
    player().getEquip(id)->is_lock = c.isLock;
    // Emptying the items first leaves exactly the held amount, so heldAfter can be compared
    // without the rest of earlier cases.
    player().item_array.clear();
    player().addItem(1003, c.held);
    clearToasts();
    EXPECT_EQ(player().equipUpgrade(id), c.ok);
    EXPECT_EQ(player().getEquip(id)->upgrade_level, c.upgradeLevel + (c.ok ? 1 : 0));
    EXPECT_EQ(player().getItemCount(1003), c.heldAfter);
    EXPECT_EQ(toasts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
  }
  // An unknown id is refused silently, unlike the refusals above, which explain themselves with a
  // toast.
  clearToasts();
  EXPECT_FALSE(player().equipUpgrade(4242));
  EXPECT_TRUE(toasts().empty());
}

TEST_F(EquipTest, UpgradingAWornPieceRaisesTheDerivedAttack) {
  const int64_t id = dropOne();
  ASSERT_TRUE(player().equipWear(id));
  // Read after wearing, so the later rise can come only from the upgrade and not from putting the
  // piece on.
  const eng::BigInt before = attack();
  player().addItem(1003, 1);
  ASSERT_TRUE(player().equipUpgrade(id));
  EXPECT_GT(attack(), before);
}

TEST_F(EquipTest, WashRerollsTheAdvanceWordsInTheWiderBand) {
  // Quality 3 gives three advance words, enough to test the lowest, highest and middle roll in one
  // wash.
  table("MstEquipDrop",
        {row("MstEquipDrop", {{"id", 1}, {"equip_type", {1}}, {"quality_pool", {pair(3, 100)}}})});
  const int64_t bagPiece = dropOne();
  const int64_t wornPiece = dropOne();
  ASSERT_TRUE(player().equipWear(wornPiece));
  player().addItem(1004, 2);
  // A copy, since the wash rewrites the stored piece and a reference would compare the piece with
  // itself.
  const PlyEquip before = *player().getEquip(bagPiece);
  const eng::BigInt attackBefore = attack();

  // Pick 3002, lowest roll; pick 3001, highest; pick 3001, middle.
  script({2, -99999, 1, 99999, 1, 5000});
  ASSERT_TRUE(player().equipWash(bagPiece));
  EXPECT_EQ(eng::Random::get().scriptedLeft(), 0u);
  const PlyEquip& after = *player().getEquip(bagPiece);
  ASSERT_EQ(after.advance_property_array.size(), 3u);
  EXPECT_EQ(after.advance_property_array[0].id, 3002);
  // A wash rolls from 4000 to 6000, creation from 4001. The scripted -99999 lands on the lower end
  // and so shows the difference of one.
  EXPECT_TRUE(rolled(after.advance_property_array[0].value, 4000)) << "a wash starts one below creation";
  EXPECT_EQ(after.advance_property_array[1].id, 3001);
  EXPECT_TRUE(rolled(after.advance_property_array[1].value, 6000));
  EXPECT_TRUE(rolled(after.advance_property_array[2].value, 5000));
  // Only the advance words are rolled again. The base word's value and the extra word must
  // survive, and the script holds no rolls for them.
  EXPECT_EQ(after.base_word_value, before.base_word_value);
  EXPECT_EQ(after.extra_word_id_1, before.extra_word_id_1);
  EXPECT_EQ(after.extra_word_value_1, before.extra_word_value_1);
  EXPECT_EQ(attack(), attackBefore) << "a bag piece feeds nothing";
  EXPECT_EQ(player().getItemCount(1004), 1);

  // All three picks choose 3001 because it feeds attack. Word 3002 feeds nothing, so a wash that
  // landed on it could leave the total unchanged.
  script({1, 99999, 1, 99999, 1, 99999});
  ASSERT_TRUE(player().equipWash(wornPiece));
  EXPECT_NE(attack(), attackBefore) << "a worn piece changes the properties at once";
}

// Each step sets up one reason for refusal and clears the one before it. The single unit of item
// 1004 must still be there at the end, so a wash may not charge before all its checks have passed.
TEST_F(EquipTest, WashRefusalsChangeNothing) {
  const int64_t id = dropOne();
  const PlyEquip original = *player().getEquip(id);
  clearToasts();
  EXPECT_FALSE(player().equipWash(id));
  EXPECT_EQ(toasts(), std::vector<std::string>{"材料不足"});

  player().addItem(1004, 1);
  player().lockEquip(id, 1);
  clearToasts();
  EXPECT_FALSE(player().equipWash(id));
  EXPECT_EQ(toasts(), std::vector<std::string>{"已加锁，无法操作"});

  player().lockEquip(id, 0);
  // Without a base row there is no pool to draw new words from. The refusal is silent and has to
  // come before the old words are cleared.
  player().getEquip(id)->level = 9;  // no base row at level 9
  clearToasts();
  EXPECT_FALSE(player().equipWash(id));
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(player().getItemCount(1004), 1);
  EXPECT_EQ(player().getEquip(id)->advance_property_array, original.advance_property_array);
  EXPECT_FALSE(player().equipWash(31337));
}

TEST_F(EquipTest, WashFillsUpAPieceCarryingTooFewWords) {
  const int64_t id = dropOne();
  // The number of words comes from the quality and not from the words present: a quality 2 piece
  // with an empty list ends with two. The pool below holds 3001 alone, so the same word may be
  // drawn twice.
  player().getEquip(id)->quality = 2;
  player().getEquip(id)->advance_property_array.clear();
  table("MstEquipBase",
        {row("MstEquipBase",
             {{"id", 1}, {"level", 1}, {"quality", 2}, {"advance_word_array", {pair(3001, 1)}}})});
  player().addItem(1004, 1);
  ASSERT_TRUE(player().equipWash(id));
  EXPECT_EQ(player().getEquip(id)->advance_property_array.size(), 2u);
}

TEST_F(EquipTest, LockingFindsPiecesInTheBagAndTheWornSet) {
  const int64_t worn = dropOne();
  const int64_t kept = dropOne();
  ASSERT_TRUE(player().equipWear(worn));
  clearEvents();
  player().lockEquip(worn, 1);
  player().lockEquip(kept, 1);
  player().lockEquip(999, 1);
  EXPECT_EQ(player().getEquip(worn)->is_lock, 1);
  EXPECT_EQ(player().getEquip(kept)->is_lock, 1);
  // Two of the three calls found a piece. The unknown id 999 is ignored and asks for no save.
  EXPECT_EQ(events("OnSavePlayerData"), 2);
  EXPECT_TRUE(player().equipTakeOff(1)) << "a lock does not block taking off";
  EXPECT_TRUE(player().equipWear(kept)) << "nor wearing";
}

TEST_F(EquipTest, APieceWornUnderAnotherSlotKeyIsFoundAndRemovedWhereItSits) {
  // A save may hold a worn piece under a key other than its type: lookups and
  // removal act on the entry that holds the piece, never on a neighbour.
  const int64_t stray = dropOne();
  const int64_t proper = dropOne();
  // Copied before the erase, which ends the life of the entry in the bag.
  PlyEquip piece = *player().getEquip(stray);
  player().equip_array.erase(stray);
  player().wear_equip_array.set(3, piece);
  // The stray piece sits under key 3, so slot 1 counts as free although both pieces are of type 1.
  // No swap takes place.
  ASSERT_TRUE(player().equipWear(proper));  // slot 1
  ASSERT_NE(player().getEquip(stray), nullptr);
  EXPECT_EQ(player().getEquip(stray)->id, stray);
  // Removing by the piece's type would empty slot 1 and lose the proper piece. The two checks
  // after this catch that.
  player().removeEquip(stray);
  EXPECT_FALSE(player().wear_equip_array.contains(3));
  EXPECT_TRUE(player().isEquipInWear(proper));
}

// Item type 4 is a packet with fixed contents and type 5 one that draws a single entry by rate.
// Item 1100 has type 1 and stands for things that cannot be opened.
class PacketTest : public RulesATest {
 protected:
  void SetUp() override {
    RulesATest::SetUp();
    table(
        "MstItem",
        {row("MstItem", {{"id", 5001}, {"type", 4}, {"param", {element(1, 6000, 20), element(1, 1003, 2)}}}),
         row("MstItem", {{"id", 5101},
                         {"type", 5},
                         {"param",
                          {{{"type", 1}, {"model_id", 1001}, {"rate", 5000}, {"count", 1}},
                           {{"type", 1}, {"model_id", 1002}, {"rate", 5000}, {"count", 1}}}}}),
         row("MstItem", {{"id", 1100}, {"type", 1}})});
  }
};

TEST_F(PacketTest, OpeningGrantsTheRewardsOncePerPacket) {
  player().addItem(5001, 4);
  clearToasts();
  ASSERT_TRUE(player().usePacketItem(5001, 3));
  // Three packets bring 3 × 20 diamonds and 3 × 2 of item 1003, and one of the four packets is
  // left.
  EXPECT_EQ(player().diamond, 60);
  EXPECT_EQ(player().getItemCount(1003), 6);
  EXPECT_EQ(player().getItemCount(5001), 1);
  EXPECT_EQ(toasts().size(), 6u) << "three sets of two gain toasts";

  // A random packet rolls its group again for every unit.
  player().addItem(5101, 2);
  // The two rates of 5000 split the range in halves: 3000 falls in the first and gives 1001, 8000
  // in the second and gives 1002. Both packets of one call therefore roll on their own.
  script({3000, 8000});
  ASSERT_TRUE(player().usePacketItem(5101, 2));
  EXPECT_EQ(player().getItemCount(1001), 1);
  EXPECT_EQ(player().getItemCount(1002), 1);
  EXPECT_EQ(player().getItemCount(5101), 0);
}

// Past the packets opened one by one the rest go by their sums: the
// experience still raises one level a grant, as opening each would.
TEST_F(PacketTest, OpeningManyAtOnceEndsAsOpeningThemOneByOne) {
  // A packet brings 7 experience and 3 coins, so 3000 of them bring 21000 and 9000.
  table("MstItem",
        {row("MstItem", {{"id", 5002}, {"type", 4}, {"param", {element(1, 6003, 7), element(1, 6001, 3)}}})});
  std::vector<Json> levels;
  // The need grows with the square of the level: 5 at level 1, 20 at level 2, 2000 at level 20.
  // Early levels cost less than one packet gives, the case where one summed grant would level
  // differently from many small ones.
  for (int id = 1; id <= 40; ++id)
    levels.push_back({{"id", id},
                      {"need_exp", 5 * id * id},
                      {"health_point", 1},
                      {"attack_point", 1},
                      {"armor_point", 1}});
  table("MstLevel", levels);
  struct End {
    int level;
    eng::BigInt exp, coin;
  };
  auto open = [&](bool oneByOne) {
    // Both runs must start from the same state, so the player is renewed and level, experience and
    // coins are set before the packets are added.
    freshPlayer();
    player().level = 1;
    player().exp = 0;
    player().coin = 0;
    player().addItem(5002, 3000);
    if (oneByOne) {
      for (int i = 0; i < 3000; ++i) EXPECT_TRUE(player().usePacketItem(5002, 1));
    } else {
      EXPECT_TRUE(player().usePacketItem(5002, 3000));
    }
    EXPECT_EQ(player().getItemCount(5002), 0);
    return End{player().level, player().exp, player().coin};
  };
  // The one-by-one run is the reference and the bulk run is measured against it. Nothing here
  // repeats the levelling rule itself.
  const End each = open(true);
  const End all = open(false);
  EXPECT_GT(each.level, 20) << "the table's levels are reached";
  EXPECT_EQ(all.level, each.level);
  EXPECT_EQ(all.exp, each.exp);
  EXPECT_EQ(all.coin, each.coin);
  EXPECT_EQ(all.coin, 9000);
}

TEST_F(PacketTest, RefusalsChangeNothing) {
  player().addItem(5001, 2);
  player().addItem(1100, 5);
  struct Case {
    int id;
    int count;
  };
  const Case cases[] = {
      {5001, 3},   // more than held
      {5101, 1},   // not held
      {1100, 1},   // not a packet
      {7777, 1},   // no item row
      {5001, 0},   // nothing asked
      {5001, -2},  // a negative count would hand packets back
  };
  // Cleared once before the loop, so the check at the end covers the toasts of all six cases:
  // these refusals are silent.
  clearToasts();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_FALSE(player().usePacketItem(c.id, c.count));
  }
  EXPECT_EQ(player().getItemCount(5001), 2);
  EXPECT_EQ(player().diamond, 0);
  EXPECT_TRUE(toasts().empty());
}

}  // namespace
}  // namespace rules_a
