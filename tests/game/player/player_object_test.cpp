// The new-game player, the bare constructor, record factories, equipment
// names and the property-shop stock.
#include "engine/core/random.hpp"
#include "player_fixture.hpp"

namespace player_test {
namespace {

class PlayerObjectTest : public PlayerRulesTest {};

TEST_F(PlayerObjectTest, NewGameValues) {
  const PlyPlayer p = PlyPlayer::Create();
  EXPECT_EQ(p.record_id, 1);
  EXPECT_EQ(p.level, 0);
  EXPECT_EQ(p.exp, 0);
  // The fixture's clock is fixed, so both timestamps can be compared exactly.
  EXPECT_EQ(p.create_time, kNow);
  EXPECT_EQ(p.last_save_time, kNow);
  EXPECT_EQ(p.cross_day_time, 0);
  EXPECT_EQ(p.choose_map_id, 1);
  EXPECT_EQ(p.choose_map_level, 1);
  EXPECT_EQ(p.pass_max_map_id, 1);
  EXPECT_EQ(p.pass_max_map_level, 1);
  EXPECT_EQ(p.equip_level, 1);
  EXPECT_EQ(p.auto_refresh_boss, 1);
  EXPECT_EQ(p.addMapType, 1);
  EXPECT_FALSE(p.tmp_active_code.has_value());
  EXPECT_TRUE(p.item_array.empty());
  EXPECT_TRUE(p.equip_array.empty());
  // The three lottery groups start at level 1 in a new game; the bare constructor below has the
  // same keys at level 0.
  for (int group = 1; group <= 3; ++group) {
    EXPECT_EQ(p.lottery_level_array.at(group), 1);
    EXPECT_EQ(p.lottery_level_count_array.at(group), 0);
  }
  ASSERT_EQ(p.role_property_level_array.size(), 7u);
  for (const auto& [type, level] : p.role_property_level_array) EXPECT_EQ(level, 0);
  ASSERT_EQ(p.sword_array.size(), 1u);
  EXPECT_EQ(p.sword_array.at(1).id, 1);
  EXPECT_EQ(p.sword_array.at(1).level, 1);
  EXPECT_EQ(p.sword_array.at(1).star, 0);
  // Create already fills the whole property table, which is why the attack interval can be read
  // without a separate derivation.
  EXPECT_EQ(p.property_array.size(), 38u);
  EXPECT_EQ(p.getAttackInterval(), 1500);
}

// Guards the split between constructing and starting a game: values such as the first sword or
// record id 1 come from Create, so a bare object must not look like a new player.
TEST_F(PlayerObjectTest, ConstructorAloneHasNoNewGameValues) {
  const PlyPlayer p;
  EXPECT_EQ(p.record_id, 0);
  EXPECT_TRUE(p.sword_array.empty());
  EXPECT_TRUE(p.property_array.empty());
  EXPECT_TRUE(p.property_shop_item_array.empty());
  std::vector<int> keys;
  for (const auto& [group, level] : p.lottery_level_array) {
    keys.push_back(group);
    EXPECT_EQ(level, 0);
  }
  EXPECT_EQ(keys, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p.advertise_info.cd_time, 0);
  EXPECT_EQ(p.perCoin, 0);
}

TEST_F(PlayerObjectTest, RecordFactoriesSetTheirArgumentsOnly) {
  // The 30-digit progress does not fit in 64 bits, so any narrowing on the way into the record
  // would show.
  const PlyTask t = PlyTask::Create(4, 3, eng::BigInt("123456789012345678901234567890"), 1);
  EXPECT_EQ(t.progress, eng::BigInt("123456789012345678901234567890"));
  EXPECT_EQ(t.state, 1);
  const PlyRoleTalent r = PlyRoleTalent::Create(2, 9);
  EXPECT_EQ(r.new_talent_id, 0);
  const PlyBlood b = PlyBlood::Create(6);
  EXPECT_EQ(b.level + b.star, 0);
  const PlyMonsterRecord m = PlyMonsterRecord::Create(5, 0, 0);
  EXPECT_EQ(m.id, 5);
  // The arguments are positional and mostly plain numbers, so distinct values are passed where two
  // neighbours could be swapped: 8 and 9 must land in the first and second name ids, in that
  // order.
  const PlyEquip e = PlyEquip::Create(7, 2, 3, 4, 5, 6, 8, 9, 1, 2, 1001, 10, 0, 2001, 20, 0, 0, 0, 0,
                                      {IdValuePairBig::Create(3001, 30)});
  EXPECT_EQ(e.first_name_id, 8);
  EXPECT_EQ(e.second_name_id, 9);
  EXPECT_EQ(e.extra_word_value_1, 20);
  ASSERT_EQ(e.advance_property_array.size(), 1u);
  EXPECT_EQ(e.advance_property_array[0].value, 30);
  EXPECT_TRUE(PlyEquip().advance_property_array.empty());
}

TEST_F(PlayerObjectTest, EquipmentNamesSkipMissingRows) {
  table("MstEquipFirstName",
        {row("MstEquipFirstName", {{"id", 1}, {"first_name", "青"}, {"second_name", "云"}}),
         row("MstEquipFirstName", {{"id", 2}, {"first_name", "赤"}, {"second_name", "霄"}})});
  table("MstEquipModel", {row("MstEquipModel", {{"id", 10}, {"equip_name", "剑"}})});
  // The name joins the first part of one row, the second part of another and the model's name. For
  // {1, 2, 10} that is 青 from row 1, 霄 from row 2 and 剑 from the model. An id of 0 or 99 has no
  // row and contributes nothing.
  const struct {
    int first, second, model;
    const char* name;
  } cases[] = {
      {1, 2, 10, "青霄剑"}, {2, 1, 10, "赤云剑"}, {0, 0, 10, "剑"}, {0, 0, 0, ""}, {1, 99, 99, "青"}};
  for (const auto& c : cases) {
    PlyEquip e;
    e.first_name_id = c.first;
    e.second_name_id = c.second;
    e.model_id = c.model;
    EXPECT_EQ(e.getName(), c.name);
  }
}

TEST_F(PlayerObjectTest, PropertyShopStockDrawsTheThreeClassesWithKeysInOrder) {
  table("MstPropertyShop", {row("MstPropertyShop", {{"id", 11}, {"shop_id", 1}, {"weight", 1}}),
                            row("MstPropertyShop", {{"id", 12}, {"shop_id", 1}, {"weight", 3}}),
                            row("MstPropertyShop", {{"id", 21}, {"shop_id", 2}, {"weight", 5}})});
  // An old offer under key 99 is planted first; the size and key checks below fail if a refresh
  // adds to the stock instead of replacing it.
  player().property_shop_item_array.set(99, PlyPropertyShopItem::Create(99, 11, 4));
  // Class 1: six offers by weight rolls; class 2: two; class 3 has no rows:
  // three offers of row 0, drawn without a roll.
  eng::Random::get().script({6, 1, 2, 4, 1, 2, 4, 2, 1, 5, 3});
  player().refreshProeprtyShopItem();
  EXPECT_EQ(eng::Random::get().scriptedLeft(), 0u);
  const std::vector<int> expected = {11, 12, 12, 11, 12, 12, 21, 21, 0, 0, 0};
  ASSERT_EQ(player().property_shop_item_array.size(), expected.size());
  int key = 1;
  for (const auto& [k, offer] : player().property_shop_item_array) {
    EXPECT_EQ(k, key);
    EXPECT_EQ(offer.id, key);
    // Keys start at 1 and run on across the classes, while the vector starts at 0, hence key - 1.
    EXPECT_EQ(offer.shop_id, expected[key - 1]) << "offer " << key;
    EXPECT_EQ(offer.count, 0);
    ++key;
  }

  // With the script used up, the offer counts vary from refresh to refresh, so only the bounds of
  // the total are checked: 10 to 14 offers over the three classes.
  for (int i = 0; i < 20; ++i) {
    player().refreshProeprtyShopItem();
    const size_t n = player().property_shop_item_array.size();
    EXPECT_GE(n, 10u);
    EXPECT_LE(n, 14u);
  }
}

}  // namespace
}  // namespace player_test
