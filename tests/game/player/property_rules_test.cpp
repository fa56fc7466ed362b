// The battle-property derivation and the battle point, from every input kind.
#include <functional>

#include "player_fixture.hpp"

namespace player_test {
namespace {

// Fills each table that feeds the derivation with small, distinct amounts, so that a wrong row, a
// double count or a wrong target property changes a checked number. The tests set levels and
// purchases on the player and compare the derived properties with hand-worked sums.
class DerivationTest : public PlayerRulesTest {
 protected:
  void SetUp() override {
    PlayerRulesTest::SetUp();
    // Role-property rows 1 and 2 with distinct values per type, so that a sum
    // over levels would show.
    Json r1 = row("MstRoleProperty", {{"id", 1}});
    Json r2 = row("MstRoleProperty", {{"id", 2}});
    const char* keys[] = {"attack_point",    "health_point", "attack_speed", "critical_rate",
                          "critical_damage", "double_skill", "three_skill"};
    for (int k = 0; k < 7; ++k) {
      // Row 1 gets 10.5, 20.5 and so on up to 70.5, and row 2 gets 1000 to 7000. Adding both rows
      // would give 1010 instead of 1000 for the first key.
      r1[keys[k]] = 10.0 * (k + 1) + 0.5;  // fractions are dropped on reading
      r2[keys[k]] = 1000.0 * (k + 1);
    }
    table("MstRoleProperty", {r1, r2});
    // A reward triple reads as type, property id, value. Type 1 is a flat amount and type 2 a rate
    // in ten-thousandths, so row 6 stands for 25 %. Rows 7 to 10 give one unit each, which lets a
    // test set a property to an exact number through the count bought.
    table("MstPropertyShop",
          {row("MstPropertyShop", {{"id", 5}, {"type", 1}, {"reward", triple(1, 1, 300)}}),
           row("MstPropertyShop", {{"id", 6}, {"type", 1}, {"reward", triple(2, 1, 2500)}}),
           row("MstPropertyShop", {{"id", 7}, {"type", 1}, {"reward", triple(1, 5, 1)}}),
           row("MstPropertyShop", {{"id", 8}, {"type", 1}, {"reward", triple(1, 6, 1)}}),
           row("MstPropertyShop", {{"id", 9}, {"type", 1}, {"reward", triple(1, 3, 1)}}),
           row("MstPropertyShop", {{"id", 10}, {"type", 1}, {"reward", triple(1, 1, 1)}})});
    table("MstEquipBase", {row("MstEquipBase", {{"id", 1}, {"level", 1}, {"quality", 2}})});
    // Word 1001 is a flat amount on property 1, word 2001 a flat amount on property 12, and word
    // 2002 a rate on property 1. The amounts themselves come from the worn piece.
    table("MstEquipWord", {row("MstEquipWord", {{"id", 1001}, {"property_id", 1}, {"property_type", 1}}),
                           row("MstEquipWord", {{"id", 2001}, {"property_id", 12}, {"property_type", 1}}),
                           row("MstEquipWord", {{"id", 2002}, {"property_id", 1}, {"property_type", 2}})});
    // The level totals are 100 + 200 + 300 = 600 for type 1 and 40 + 60 = 100 for type 2. In the
    // first row, the bonus of 999 has type 0 and must never appear, while the 7 on property 9
    // counts once.
    table("MstCollect", {row("MstCollect", {{"id", 1},
                                            {"type", 1},
                                            {"level", 1},
                                            {"base_property_1", 100},
                                            {"base_property_2", triple(0, 5, 999)},
                                            {"base_property_3", triple(1, 9, 7)}}),
                         row("MstCollect", {{"id", 2}, {"type", 1}, {"level", 2}, {"base_property_1", 200}}),
                         row("MstCollect", {{"id", 3}, {"type", 1}, {"level", 3}, {"base_property_1", 300}}),
                         row("MstCollect", {{"id", 4}, {"type", 2}, {"level", 1}, {"base_property_1", 40}}),
                         row("MstCollect", {{"id", 5}, {"type", 2}, {"level", 2}, {"base_property_1", 60}})});
    // The three steps sum to 10 + 20 + 40 = 70 on property 2, and no partial sum equals another.
    table("MstTimeSystem", {row("MstTimeSystem", {{"id", 1}, {"property", triple(1, 2, 10)}}),
                            row("MstTimeSystem", {{"id", 2}, {"property", triple(1, 2, 20)}}),
                            row("MstTimeSystem", {{"id", 3}, {"property", triple(1, 2, 40)}})});
    table("MstAdvertiseProperty", {row("MstAdvertiseProperty", {{"id", 1}, {"property", triple(1, 11, 3)}}),
                                   row("MstAdvertiseProperty", {{"id", 2}, {"property", triple(1, 11, 5)}})});
    table("MstArtifact",
          {row("MstArtifact",
               {{"id", 3001}, {"property", triple(1, 20, 50)}, {"active_property", triple(1, 21, 7)}})});
  }

  // Derives, then checks all 38 ids: the listed ones, the rest at the base.
  void expectOnly(const std::map<int, long>& changed) {
    player().recalculate(true);
    for (int id = 1; id <= 38; ++id) {
      long want = id == 16 ? 10100 : id == 3 ? 50 : 0;
      if (auto it = changed.find(id); it != changed.end()) want = it->second;
      EXPECT_EQ(player().getPropertyValue(id), eng::BigInt(want)) << "property " << id;
    }
  }

  // The type, level and quality match the one equipment base row, without which the piece would be
  // skipped. Word 1001 turns baseValue into a flat amount on property 1.
  PlyEquip worn(int upgradeLevel, long baseValue) {
    PlyEquip e;
    e.id = 1;
    e.type = 1;
    e.level = 1;
    e.quality = 2;
    e.upgrade_level = upgradeLevel;
    e.base_word_id = 1001;
    e.base_word_value = baseValue;
    return e;
  }
};

TEST_F(DerivationTest, NewPlayerHasOnlyTheBaseValuesAndNoBattlePoint) {
  PlyPlayer fresh = PlyPlayer::Create();
  ASSERT_EQ(fresh.property_array.size(), 38u);
  int expectedId = 1;
  for (const auto& [id, property] : fresh.property_array) {
    EXPECT_EQ(id, expectedId);
    EXPECT_EQ(property.id, expectedId);
    ++expectedId;
  }
  expectOnly({});
  EXPECT_EQ(fresh.battle_point, 0);
  EXPECT_EQ(fresh.getPropertyValue(99), 0);
  // Property 16 has a base of 10100, but that base is written by the derivation, so an object that
  // was only constructed answers 0.
  EXPECT_EQ(PlyPlayer().getPropertyValue(16), 0) << "nothing is derived before the first derivation";
}

struct Case {
  const char* name;
  std::function<void(PlyPlayer&)> setup;
  std::map<int, long> expected;
};

TEST_F(DerivationTest, EachInputFeedsItsProperties) {
  const Case cases[] = {
      {"role properties take row L alone and feed 16, 3, 4, 7, 8, 17, 18",
       [](PlyPlayer& p) {
         // All seven types stand at level 2 and take row 2 by itself. The first type feeds
         // property 16, so its 1000 lands on the base of 10100.
         for (int k = 1; k <= 7; ++k) p.role_property_level_array.set(k, 2);
       },
       {{16, 10100 + 1000}, {3, 50 + 2000}, {4, 3000}, {7, 4000}, {8, 5000}, {17, 6000}, {18, 7000}}},
      {"role property at level 1 drops the fraction",
       [](PlyPlayer& p) { p.role_property_level_array.set(4, 1); },
       {{7, 40}}},
      {"role level 0, a level without a row and an unknown type add nothing",
       [](PlyPlayer& p) {
         // These are three different ways to add nothing: level 0, level 9 without a row, and type
         // 8, which lies outside the seven known ones.
         p.role_property_level_array.set(1, 0);
         p.role_property_level_array.set(2, 9);
         p.role_property_level_array.set(8, 1);
       },
       {}},
      {"property-shop buys multiply by the units bought",
       [](PlyPlayer& p) { p.property_shop_buy_array.set(5, IdValuePair::Create(5, 3)); },
       {{1, 900}}},
      {"a property-shop rate raises the flat sum",
       [](PlyPlayer& p) {
         // Three units of 300 give 900 flat, and the rate of 2500 raises that to 900 x 1.25 =
         // 1125.
         p.property_shop_buy_array.set(5, IdValuePair::Create(5, 3));
         p.property_shop_buy_array.set(6, IdValuePair::Create(6, 1));
       },
       {{1, 1125}}},
      {"a rate without a flat sum leaves 0",
       [](PlyPlayer& p) { p.property_shop_buy_array.set(6, IdValuePair::Create(6, 4)); },
       {}},
      {"bloodlines 1 to 6 by level; level 0 and kind 7 add nothing",
       [](PlyPlayer& p) {
         for (int kind = 1; kind <= 6; ++kind) {
           PlyBlood b = PlyBlood::Create(kind);
           b.level = 2;
           b.star = 9;
           p.blood_array.set(kind, b);
         }
         // Kind 7 gets a real level of 5, so it is the kind itself, not a zero level, that keeps
         // it out of the result.
         PlyBlood idle = PlyBlood::Create(7);
         idle.level = 5;
         p.blood_array.set(7, idle);
       },
       {{7, 400}, {8, 400}, {4, 200}, {10, 40}, {17, 40}, {18, 40}}},
      {"collections add every level up to the owned one; type-0 bonuses are skipped",
       [](PlyPlayer& p) {
         // Level 3 of the first type sums 100 + 200 + 300 on property 16, and level 2 of the
         // second sums 40 + 60 on property 3.
         p.collect_equip_level = 3;
         p.collect_ring_level = 2;
       },
       {{16, 10100 + 600}, {3, 50 + 100}, {9, 7}}},
      {"collection levels beyond the table add nothing more",
       [](PlyPlayer& p) { p.collect_equip_level = 5; },
       {{16, 10100 + 600}, {9, 7}}},
      {"the two tracks add every level 1..L",
       [](PlyPlayer& p) {
         // Levels 3 and 2 cover both tables completely: 10 + 20 + 40 = 70 on property 2 and 3 + 5
         // = 8 on property 11.
         p.time_system_level = 3;
         p.advertise_property_level = 2;
       },
       {{2, 70}, {11, 8}}},
      {"an artifact at level 0 adds its active property only",
       [](PlyPlayer& p) { p.artifact_array.set(3001, PlyArtifact::Create(3001, 0)); },
       {{21, 7}}},
      {"an artifact adds its active property once plus property x level",
       [](PlyPlayer& p) { p.artifact_array.set(3001, PlyArtifact::Create(3001, 3)); },
       {{21, 7}, {20, 150}}},
      {"an artifact without a row adds nothing",
       [](PlyPlayer& p) { p.artifact_array.set(4444, PlyArtifact::Create(4444, 3)); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh player for each case keeps one case's inputs from feeding the next.
    player() = PlyPlayer::Create();
    c.setup(player());
    expectOnly(c.expected);
  }
}

TEST_F(DerivationTest, WornEquipmentUpgradeFactorIsSinglePrecision) {
  const struct {
    int upgradeLevel;
    // Each upgrade level adds one percent. Level 5 would give 1050 with an exact factor; the
    // expected 1049 pins the single-precision result, so moving to double or integer arithmetic
    // would change players' values. A negative level counts as 0.
    long added;
  } cases[] = {{0, 1000}, {-3, 1000}, {1, 1010}, {5, 1049}, {10, 1100}, {20, 1200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.upgradeLevel);
    player() = PlyPlayer::Create();
    player().wear_equip_array.set(1, worn(c.upgradeLevel, 1000));
    expectOnly({{1, c.added}});
  }
}

TEST_F(DerivationTest, WornEquipmentWords) {
  PlyEquip e = worn(0, 500);
  e.extra_word_id_1 = 2001;
  e.extra_word_value_1 = 30;
  e.extra_word_id_2 = 2001;  // the second extra word is never read
  e.extra_word_value_2 = 1000000;
  // Word 2001 adds 4 to the extra word's 30, which gives 34 on property 12. Word 9999 has no row
  // and is ignored. Word 2002 is a rate of 2000, so 500 becomes 600.
  e.advance_property_array = {IdValuePairBig::Create(2001, 4), IdValuePairBig::Create(9999, 5),
                              IdValuePairBig::Create(2002, 2000)};
  player().wear_equip_array.set(1, e);
  // Flat 500 on id 1 raised by the advance rate word of 20 %.
  expectOnly({{1, 600}, {12, 34}});

  PlyEquip noBase = worn(0, 500);
  noBase.quality = 3;  // no base row for (1, 3): the piece is skipped whole
  player().wear_equip_array.set(2, noBase);
  // Had the second piece counted, the flat sum would be 1000 and property 1 would show 1200.
  expectOnly({{1, 600}, {12, 34}});

  player().equip_array.set(77, worn(0, 123456));  // the bag does not count
  expectOnly({{1, 600}, {12, 34}});
}

TEST_F(DerivationTest, EnergyBuffDoublesAttackAndHealthBeforeTheRate) {
  player().property_shop_buy_array.set(5, IdValuePair::Create(5, 10));  // flat attack 3000
  player().property_shop_buy_array.set(6, IdValuePair::Create(6, 1));   // +25 %
  player().property_shop_buy_array.set(9, IdValuePair::Create(9, 10));  // health +10
  // 3000 raised by 25 % is 3750, and health is the base 50 plus the 10 bought.
  expectOnly({{1, 3750}, {3, 60}});

  player().advertise_info.energy_buff_end_time = kNow + 1;
  // The doubling covers the whole flat sum, base included: (50 + 10) x 2 = 120 for health, and
  // 3000 x 2 x 1.25 = 7500 for attack.
  expectOnly({{1, 7500}, {3, 120}});

  // The buff is judged when the derivation runs: at its end time it is over.
  player().advertise_info.energy_buff_end_time = kNow;
  expectOnly({{1, 3750}, {3, 60}});
}

TEST_F(DerivationTest, BattlePointTruncatesEachPartSeparately) {
  // Rates are in ten-thousandths. The first part is attack times the non-critical share, and the
  // second is attack times the critical share times one plus the critical damage. For 12345, 2000
  // and 5000 that is 12345 x 0.8 = 9876 and 12345 x 0.2 x 1.5 = 3703.5, cut to 3703.
  const struct {
    int attack, criticalRate, criticalDamage;
    long battlePoint;
  } cases[] = {
      {12345, 2000, 5000, 13579},  // 9876 + 3703 (3703.5 cut by itself)
      {1000, 500, 15000, 1075},    // 950 + 125
      {1000, 0, 0, 1000},         {0, 2000, 5000, 0}, {1000, 10000, 0, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attack);
    player() = PlyPlayer::Create();
    // Shop rows 10, 7 and 8 grant one unit of attack, critical rate and critical damage each, so
    // the purchase count is the value itself.
    player().property_shop_buy_array.set(10, IdValuePair::Create(10, c.attack));
    player().property_shop_buy_array.set(7, IdValuePair::Create(7, c.criticalRate));
    player().property_shop_buy_array.set(8, IdValuePair::Create(8, c.criticalDamage));
    player().recalculate(true);
    EXPECT_EQ(player().battle_point, c.battlePoint);
    // The second run has to rebuild the values from their sources; adding onto the previous result
    // would raise the battle point each time.
    player().recalculate(false);
    EXPECT_EQ(player().battle_point, c.battlePoint) << "deriving again changes nothing";
  }
}

TEST_F(DerivationTest, AddingToTheWorkingTablesAndThePerPropertyPoint) {
  // The function writes to the tables passed in and not to a player. Amounts for the same id add
  // up, 10 + 5 = 15, and the type decides which of the two tables receives them.
  eng::OrderedMap<int, eng::BigInt> flat, rate;
  PlyPlayer::addPropertyToVal(1, 4, 10, flat, rate);
  PlyPlayer::addPropertyToVal(1, 4, 5, flat, rate);
  PlyPlayer::addPropertyToVal(2, 4, 300, flat, rate);
  PlyPlayer::addPropertyToVal(0, 9, 7, flat, rate);  // any type but 1 is a rate
  EXPECT_EQ(flat.at(4), 15);
  EXPECT_EQ(rate.at(4), 300);
  EXPECT_EQ(rate.at(9), 7);
  EXPECT_FALSE(flat.contains(9));

  const struct {
    int id;
    long value, point;
  } cases[] = {{3, 1234, 123}, {3, -15, -1}, {3, 9, 0}, {1, 77, 77}, {16, -5, -5}};
  for (const auto& c : cases) EXPECT_EQ(player().getPropertyBattlePoint(c.id, c.value), c.point) << c.id;
}

TEST_F(DerivationTest, SavedLevelsAtTheIntLimitAddTheWholeTablesOnce) {
  // A saved level is never counted up to: 2147483647 reads as "every row".
  for (int level : {2147483647, 2147483646}) {
    SCOPED_TRACE(level);
    player() = PlyPlayer::Create();
    // A loop running while i <= level could never end at 2147483647, because no int is greater.
    // The expected sums are simply the totals of each whole table.
    player().collect_equip_level = level;
    player().collect_ring_level = level;
    player().time_system_level = level;
    player().advertise_property_level = level;
    expectOnly({{16, 10100 + 600}, {3, 50 + 100}, {9, 7}, {2, 70}, {11, 8}});
  }
  // The lowest int is written as a subtraction because 2147483648 does not fit in an int, and the
  // list needs a single element type. Zero and negative levels must add nothing.
  for (int level : {0, -1, -2147483647 - 1}) {
    SCOPED_TRACE(level);
    player() = PlyPlayer::Create();
    player().collect_equip_level = level;
    player().time_system_level = level;
    expectOnly({});
  }
}

TEST_F(DerivationTest, LevelledTablesBeyondSixtyFourBitsStillSumExactly) {
  // The value is the largest signed 64-bit number, handed to the row as text. The sum over the
  // three rows, huge x 2 + 10, therefore needs the big-integer type.
  const std::string huge = "9223372036854775807";  // each row alone fits; their sum does not
  table("MstTimeSystem",
        {row("MstTimeSystem", {{"id", 1}, {"property", triple(1, 2, 10)}}),
         row("MstTimeSystem", {{"id", 2}, {"property", {{"param1", 1}, {"param2", 2}, {"param3", huge}}}}),
         row("MstTimeSystem", {{"id", 3}, {"property", {{"param1", 1}, {"param2", 2}, {"param3", huge}}}})});
  player().time_system_level = 2147483647;
  player().recalculate(true);
  EXPECT_EQ(player().getPropertyValue(2), eng::BigInt(huge) * 2 + 10);
  // Going back to level 2 leaves out the third row. The sum of the first two already exceeds 64
  // bits by 10, so partial sums have to be exact too, not just the full total.
  player().time_system_level = 2;
  player().recalculate(true);
  EXPECT_EQ(player().getPropertyValue(2), eng::BigInt(huge) + 10);
}

TEST_F(DerivationTest, HugeValuesSaturateInsteadOfOverflowing) {
  player().property_shop_buy_array.set(10, IdValuePair::Create(10, 1));
  PlyEquip e = worn(0, 0);
  // The base value is 1 followed by 60 zeros, far beyond what a float can hold.
  e.base_word_value = eng::BigInt("1" + std::string(60, '0'));
  player().wear_equip_array.set(1, e);
  player().recalculate(true);
  // The bound is ten times lower than the input, so rounding in the upgrade factor cannot fail the
  // check while a wrapped or capped value would.
  EXPECT_GT(player().getPropertyValue(1), eng::BigInt("1" + std::string(59, '0')));
  EXPECT_GT(player().battle_point, 0);
  // The battle point, unlike the property, is capped: 3.5e38 lies just above the largest finite
  // float, about 3.4e38. The check before it rules out a wrap to zero or below.
  EXPECT_LE(player().battle_point, eng::bigFromDouble(3.5e38));
}

}  // namespace
}  // namespace player_test
