/*
 * Checks how config tables given as JSON text become the records, dictionaries, indexes and
 * lookups of MasterManager. Tests of good data read the registry that loadedRegistry() returns,
 * while tests that change the input pass a text source to load(), either on a local MasterManager
 * or on the singleton after Release(). A source is a callable that fills in the text for a path,
 * so a test can swap one file and keep the rest of the fixture. Failed loads are judged by the
 * false result, the error string, the captured log and the emptied tables. The singleton, the
 * assets root, scripted random draws and recorded lookup misses outlive a single test, so tests
 * that depend on them set or clear them first.
 */
#include "game/masterdata/master_manager.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/lookup_misses.hpp"
#include "engine/core/random.hpp"
#include "engine/log/log.hpp"
#include "masterdata_fixture.hpp"
#include "support/one_cpu.hpp"

namespace {

using masterdata_test::fixtureSource;
using masterdata_test::loadedRegistry;
using masterdata_test::Overrides;

// Collects keys in iteration order without sorting, so comparing the result with a vector checks
// the order of a dictionary as well as its content.
template <class Dict>
std::vector<int> keysOf(const Dict& dict) {
  std::vector<int> keys;
  for (const auto& entry : dict) keys.push_back(entry.first);
  return keys;
}

// Expected values are compared as decimal text, which lets a test state numbers that no built-in
// integer type can hold.
std::string big(const eng::BigInt& v) { return eng::bigToString(v); }

TEST(MasterManager, LoadsEveryFixtureTableAndLogsItsInitLine) {
  MasterManager& mm = loadedRegistry();
  EXPECT_TRUE(mm.isLoaded());
  EXPECT_EQ(mm.uiConfigDict.size(), 3u);
  EXPECT_EQ(mm.GetUIConfig("UILobby")->layer, "BackgroudLayer");
  EXPECT_EQ(mm.GetUIConfig("UILobby")->view, "UILobbyView");
  // An unknown screen name answers a null pointer, so callers have to check before they read a
  // field.
  EXPECT_EQ(mm.GetUIConfig("UIMissing"), nullptr);
  EXPECT_EQ(mm.MstMapDict.size(), 3u);
  EXPECT_EQ(mm.MstSwordUnlockDict.size(), 8u);
  EXPECT_EQ(mm.MstCollectDictByType.size(), 2u);
}

TEST(MasterManager, DictionariesEnumerateInFileOrderAndIndexesReplaceInPlace) {
  MasterManager& mm = loadedRegistry();
  // The keys 10, 1, 5 are neither ascending nor descending, so only a dictionary that keeps the
  // order of insertion passes.
  EXPECT_EQ(keysOf(mm.MstMapDict), (std::vector<int>{10, 1, 5}));
  // Comparing addresses shows that getMapArray() hands out the dictionary itself and not a copy.
  EXPECT_EQ(&mm.getMapArray(), &mm.MstMapDict);
  EXPECT_EQ(keysOf(mm.MstSwordUnlockDict), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

  // Talents 101 and 102 share (1, 1, 1): both stay in the flat table, the
  // later one wins the index and keeps the earlier one's place.
  EXPECT_NE(mm.getTalent(101), nullptr);
  EXPECT_NE(mm.getTalent(102), nullptr);
  EXPECT_EQ(mm.getTalentByGroup(1, 1, 1)->id, 102);
  // Talent 102 took over key 1 from talent 101. Had the index erased and appended instead of
  // replacing in place, the keys would read 2, 1.
  EXPECT_EQ(keysOf(mm.MstTalentDictByGroup.at(1).at(1)), (std::vector<int>{1, 2}));
  // The three misses stop at different depths of the nested index: the last key is absent, then
  // the middle one, then the outermost. Each has to answer null without adding an entry or
  // throwing.
  EXPECT_EQ(mm.getTalentByGroup(1, 1, 3), nullptr);
  EXPECT_EQ(mm.getTalentByGroup(1, 2, 1), nullptr);
  EXPECT_EQ(mm.getTalentByGroup(9, 1, 1), nullptr);

  // Equipment bases 1 and 3 share (level 1, quality 1).
  EXPECT_EQ(mm.getEquipBase(1, 1)->id, 3);
  // The price tells the two rows with the same level and quality apart, which proves that the
  // whole record was replaced and not just its id.
  EXPECT_EQ(mm.getEquipBase(1, 1)->sell_coin, 30);
  EXPECT_EQ(keysOf(*mm.MstEquipBaseDictByLevel.find(1)), (std::vector<int>{1, 2}));
  // The index loses the earlier of two rows with equal keys, but the flat table still holds all
  // three.
  EXPECT_EQ(mm.MstEquipBaseDict.size(), 3u);
  EXPECT_EQ(mm.getEquipBase(2, 1), nullptr);

  // Collection rows 1 and 4 share (type 1, level 1).
  EXPECT_EQ(mm.getCollect(1, 1)->id, 4);
  EXPECT_EQ(keysOf(*mm.getCollectArray(1)), (std::vector<int>{1, 2}));
  EXPECT_EQ(mm.getCollectArray(3), nullptr);

  // Monster records 1 and 3 share (5001, level 1).
  EXPECT_EQ(mm.getMonsterRecordByIdAndLevel(5001, 1)->monster_name, "白狼");
  EXPECT_EQ(keysOf(*mm.getMonsterRecordArray(5001)), (std::vector<int>{1, 2}));
  EXPECT_EQ(mm.getMonsterRecordArray(1), nullptr);

  // Lottery libraries keep file order (3 before 1).
  EXPECT_EQ(keysOf(*mm.getLotteryArrayByGroup(1, 1)), (std::vector<int>{3, 1}));
  EXPECT_EQ(mm.getLotteryArrayByGroup(1, 3), nullptr);
  EXPECT_EQ(mm.getLotteryArrayByGroup(3, 1), nullptr);
  EXPECT_EQ(keysOf(*mm.getTaskArrayByFinishType(3)), (std::vector<int>{5, 2}));
  EXPECT_EQ(mm.getTaskArrayByFinishType(8), nullptr);
  // The index holds the very records of the flat table.
  EXPECT_EQ(mm.getTaskArrayByFinishType(3)->find(2)->get(), mm.getTask(2));
}

// A missing key gives null where a record is returned, an empty string where text is returned, and
// 1 for bag type and quality. Since 1 can't be told from a real value, a caller who must know
// whether the item exists has to ask getItem().
TEST(MasterManager, LookupsAnswerTheirDefaultsForMissingKeys) {
  MasterManager& mm = loadedRegistry();
  EXPECT_EQ(mm.getItem(42), nullptr);
  EXPECT_EQ(mm.getItemName(42), "");
  EXPECT_EQ(mm.getItemPath(42), "");
  EXPECT_EQ(mm.getItemNameWithColor(42), "");
  EXPECT_EQ(mm.getItemBagType(42), 1);
  EXPECT_EQ(mm.getItemQuality(42), 1);
  // Item 6000 has 2 and 5, values that differ from the default 1, so a lookup that fell through to
  // its default would be noticed here.
  EXPECT_EQ(mm.getItemBagType(6000), 2);
  EXPECT_EQ(mm.getItemQuality(6000), 5);
  EXPECT_EQ(mm.getItemName(6001), "灵石");
  EXPECT_EQ(mm.getItemNameWithColor(6001), "<color=#08EBFFFF>灵石</color>");
  EXPECT_EQ(mm.getParam()->id, 1);
  EXPECT_EQ(mm.getMap(2), nullptr);
  EXPECT_EQ(mm.getSword(0), nullptr);
  EXPECT_EQ(mm.getLevelName(2), nullptr);
  EXPECT_EQ(mm.getEquipUpgradeById(3)->min_level, 21);
}

// These getters filter a table by one field and build a list of record pointers on each call. No
// match gives an empty list, unlike the index lookups above, which answer null.
TEST(MasterManager, ScansReturnNewListsInFileOrder) {
  MasterManager& mm = loadedRegistry();
  auto ids = [](const auto& list) {
    std::vector<int> out;
    for (const auto* r : list) out.push_back(r->id);
    return out;
  };
  // Shop 3 comes before shop 2 because the scan keeps the table's order and does not sort by id.
  EXPECT_EQ(ids(mm.getShopArrayByType(1)), (std::vector<int>{3, 2}));
  EXPECT_EQ(ids(mm.getShopArrayByType(2)), (std::vector<int>{1}));
  EXPECT_TRUE(mm.getShopArrayByType(7).empty());
  EXPECT_EQ(ids(mm.getPropertyShopArrayByType(1)), (std::vector<int>{1, 3}));
  EXPECT_EQ(ids(mm.getTaskArrayByTaskType(1)), (std::vector<int>{5, 9}));
  EXPECT_TRUE(mm.getTaskArrayByTaskType(3).empty());
}

// The cases probe both ends of the bands: level 10 still belongs to row 1 and level 11 to row 2,
// while levels 0 and 31 lie outside and match nothing.
TEST(MasterManager, EquipUpgradeBandPrefersTheEarlierRow) {
  MasterManager& mm = loadedRegistry();
  struct Case {
    int level;
    int id;  // 0 = none
  };
  for (Case c : {Case{1, 1}, Case{7, 1}, Case{10, 1}, Case{11, 2}, Case{20, 2}, Case{25, 3}, Case{0, 0},
                 Case{31, 0}}) {
    const MstEquipUpgrade* band = mm.getEquipUpgrade(c.level);
    // A null band is turned into 0, so a miss can be compared with the expected id like a hit, and
    // a wrong null fails the check instead of crashing the test.
    EXPECT_EQ(band ? band->id : 0, c.id) << "level " << c.level;
  }
}

TEST(MasterManager, RandomEquipModelDrawsAmongTheTypesModelsAndAnswersZeroForNone) {
  MasterManager& mm = loadedRegistry();
  // Type 1 has models 11, 12, 13 in file order; the draw is 1..n minus 1.
  struct Case {
    int scripted;
    int model;
  };
  for (Case c : {Case{1, 11}, Case{2, 12}, Case{3, 13}}) {
    // Clearing first drops any scripted value left unread by an earlier case, which would
    // otherwise be drawn ahead of this one. A scripted 2 then becomes position 1 in the list 11,
    // 12, 13 and gives model 12.
    eng::Random::get().clearScript();
    eng::Random::get().scriptOne(c.scripted);
    EXPECT_EQ(mm.getRandomEquipModel(1), c.model);
  }
  // From here on nothing is scripted, so the expected answers must not depend on what is drawn:
  // type 2 has to give 21 on each run, and types 3 and 0 give 0.
  eng::Random::get().clearScript();
  EXPECT_EQ(mm.getRandomEquipModel(2), 21);
  EXPECT_EQ(mm.getRandomEquipModel(3), 0);
  EXPECT_EQ(mm.getRandomEquipModel(0), 0);
}

TEST(MasterManager, BuiltInTables) {
  MasterManager& mm = loadedRegistry();
  struct Unlock {
    int sword, index;
  };
  // Sword 1 unlocks at 0, so 0 is a real answer, and numbers outside 1 to 8 are reported as -1
  // instead.
  for (Unlock u : {Unlock{1, 0}, Unlock{2, 5}, Unlock{3, 20}, Unlock{4, 50}, Unlock{5, 100}, Unlock{6, 300},
                   Unlock{7, 1000}, Unlock{8, 2000}, Unlock{0, -1}, Unlock{9, -1}})
    EXPECT_EQ(mm.getSwordUnlockLevel(u.sword), u.index) << "sword " << u.sword;

  struct Word {
    int type, word;
  };
  // Types 0, 6 and -1 give 1001, the same as type 1, so an unexpected type still yields a usable
  // word id.
  for (Word w : {Word{0, 1001}, Word{1, 1001}, Word{2, 1003}, Word{3, 1002}, Word{4, 1002}, Word{5, 1003},
                 Word{6, 1001}, Word{-1, 1001}})
    EXPECT_EQ(MasterManager::getBaseWordIdByType(w.type), w.word) << "type " << w.type;
}

// Qualities 5, 6 and 7 share the top picture, and the values tried outside 1 to 7 fall back to
// that of quality 1. The number in the item picture runs one ahead of the quality, so quality 4
// ends in 5, while the frame keeps the quality's own number.
TEST(MasterManager, QualityPaths) {
  struct Case {
    int quality;
    const char* item;
    const char* frame;
  };
  const Case cases[] = {
      {1, "common_icon_bg_l_2", "quality_1"}, {2, "common_icon_bg_l_3", "quality_2"},
      {3, "common_icon_bg_l_4", "quality_3"}, {4, "common_icon_bg_l_5", "quality_4"},
      {5, "common_icon_bg_l_6", "quality_5"}, {6, "common_icon_bg_l_6", "quality_5"},
      {7, "common_icon_bg_l_6", "quality_5"}, {0, "common_icon_bg_l_2", "quality_1"},
      {8, "common_icon_bg_l_2", "quality_1"}, {-3, "common_icon_bg_l_2", "quality_1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MasterManager::getItemQualityPath(c.quality), std::string("Images/glimmer_fall/ui/") + c.item);
    EXPECT_EQ(MasterManager::getArtifactQualityPath(c.quality),
              std::string("Images/amber_peak/ui/") + c.frame);
    EXPECT_EQ(MasterManager::getTalentQualityPath(c.quality), std::string("Images/amber_peak/ui/") + c.frame);
  }
}

// ---- records read from the fixture rows ----

TEST(MasterRecords, BigValuesOfTheLevelTable) {
  MasterManager& mm = loadedRegistry();
  struct Case {
    int id;
    const char* need_exp;
  };
  // Level 0 needs 23 digits, more than a 64-bit integer can hold, so this row fails if the value
  // passes through one on its way to BigInt. The other rows cover small, zero and negative
  // results.
  for (Case c : {Case{0, "12345678901234567890123"}, Case{1, "1500"}, Case{2, "2"}, Case{3, "-2"},
                 Case{4, "0"}, Case{5, "-42"}, Case{6, "12345678901234"}})
    EXPECT_EQ(big(mm.getLevel(c.id)->need_exp), c.need_exp) << "level " << c.id;
  EXPECT_EQ(big(mm.getLevel(1)->health_point), "1000");
  EXPECT_EQ(big(mm.getLevel(1)->armor_point), "10");
}

// Short texts take a quicker way to their value than long ones: both give the
// same numbers, blanks and a sign included. The quick way stops where a
// 64-bit value could overflow: nineteen digits may not fit.
TEST(MasterRecords, DecimalTextsOfEveryLengthReadTheirValue) {
  // The pairs walk across the limits on both sides: 18 digits, the first number with 19 digits,
  // the largest and smallest signed 64-bit values, and the numbers one past them. A quick path
  // that accepts one digit too many would wrap on the last of these.
  const std::pair<const char*, const char*> cases[] = {
      {" +7 ", "7"},
      {"\t-000123\n", "-123"},
      {"999999999999999999", "999999999999999999"},
      {"-999999999999999999", "-999999999999999999"},
      {"1000000000000000000", "1000000000000000000"},
      {"9223372036854775807", "9223372036854775807"},
      {"9223372036854775808", "9223372036854775808"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"-9223372036854775809", "-9223372036854775809"},
      {"9999999999999999999", "9999999999999999999"},
      {"-9999999999999999999", "-9999999999999999999"},
      {"-98765432109876543210", "-98765432109876543210"},
      {"-0", "0"},
  };
  std::string rows = "[";
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The row id is the position in the case list, so getLevel(i) below finds case i. The other
    // columns hold a plain 1 because a row that lacks a key stops the load.
    nlohmann::json row = {{"id", i},          {"need_exp", cases[i].first}, {"health_point", 1},
                          {"attack_point", 1}, {"armor_point", 1}};
    rows += (i ? "," : "") + row.dump();
  }
  rows += "]";
  // A separate object receives these rows, which keeps them out of the registry the other tests
  // read.
  MasterManager mm;
  std::string error;
  // This has to be ASSERT: after a failed load the tables are empty, and the lookups below would
  // read through a null pointer.
  ASSERT_TRUE(mm.load(fixtureSource({{"Config/MstLevelConfig", rows}}), &error)) << error;
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(big(mm.getLevel(static_cast<int>(i))->need_exp), cases[i].second) << cases[i].first;
}

// Role property rows are walked once rather than searched key by key: a
// repeated key still means its first member.
TEST(MasterRecords, ARepeatedRolePropertyKeyMeansItsFirstMember) {
  // The row is written out as raw text because an nlohmann::json object keeps a single value per
  // key and could not hold the repeats. Both "id" and "attack_cost_coin" appear twice, with other
  // keys in between, so the parser meets the second one late in its walk.
  const std::string row = R"([{"id": 3, "attack_cost_coin": 100.0, "attack_point": 2.0, "attack_cost_coin": 7.0,
      "health_cost_coin": 12, "health_point": 1.0, "attack_speed_cost_coin": 10.0, "attack_speed": 1.0,
      "critical_rate_cost_coin": 10.0, "critical_rate": 1.0, "critical_damage_cost_coin": 10.0,
      "critical_damage": 1.0, "double_skill_cost_coin": 10.0, "double_skill": 1.0,
      "three_skill_cost_coin": 10.0, "id": 4, "three_skill": 9.0}])";
  MasterManager mm;
  std::string error;
  ASSERT_TRUE(mm.load(fixtureSource({{"Config/MstRolePropertyConfig", row}}), &error)) << error;
  const MstRoleProperty* p = mm.getRoleProperty(3);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(mm.getRoleProperty(4), nullptr);
  // Entry 1 is the attack pair, so the first cost of 100.0 must win over the later 7.0. Entry 7
  // below is the last pair, which checks that the repeated id just before it does not upset the
  // walk.
  EXPECT_EQ(big(p->getCoin(1)), "100");
  EXPECT_EQ(big(p->getValue(1)), "2");
  EXPECT_EQ(p->coinArray.contains(2), false) << "a cost written as 12 is no entry";
  EXPECT_EQ(big(p->getValue(7)), "9");
}

TEST(MasterRecords, MapFloatingOnlyValuesAndRewardGroup) {
  MasterManager& mm = loadedRegistry();
  const MstMap* m = mm.getMap(1);
  EXPECT_EQ(big(m->base_exp), "12");
  // The result depends on how the number is spelled in the JSON: an integer literal is not
  // accepted as a floating value and quietly becomes 0. Editing 12.0 to 12 in such a column
  // therefore changes the data without an error.
  EXPECT_EQ(big(m->add_exp), "0") << "a floating-only big written as 12 reads 0";
  EXPECT_EQ(big(m->base_coin), "1");
  EXPECT_EQ(big(m->add_coin), "-1");
  // One element with type 0 and no members is expected here, so code that walks rewardArray must
  // cope with an empty group.
  ASSERT_EQ(m->rewardArray.size(), 1u);
  EXPECT_EQ(m->rewardArray[0].type, 0);
  EXPECT_TRUE(m->rewardArray[0].groupArray.empty());

  const MstMap* m5 = mm.getMap(5);
  ASSERT_EQ(m5->rewardArray.size(), 1u);
  const auto& members = m5->rewardArray[0].groupArray;
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0].rate, 3000);
  EXPECT_EQ(members[1].rate, 8000);
  EXPECT_EQ(members[1].count, 0);
  EXPECT_EQ(members[2].rate, 9000);
  EXPECT_EQ(members[2].count, 3);
  EXPECT_EQ(m5->boss_attack_rate, 20000);
  EXPECT_EQ(big(m5->base_attack_point), "20");
}

TEST(MasterRecords, ChallengeAndTowerRewardLists) {
  MasterManager& mm = loadedRegistry();
  ASSERT_EQ(mm.getChallenge(1)->rewardArray.size(), 1u) << "both arrays empty: still the one group";
  const auto& r = mm.getChallenge(2)->rewardArray;
  // The size is asserted before the elements are read, since indexing past the end of a vector is
  // undefined.
  ASSERT_EQ(r.size(), 3u);
  // The group stands first and the two plain rewards follow it, so code that relies on positions
  // sees the group at index 0.
  EXPECT_EQ(r[0].groupArray.size(), 1u);
  EXPECT_EQ(r[1], DropConfigElement(1, 6001, 100));
  EXPECT_EQ(r[2], DropConfigElement(1, 1, 2));
  EXPECT_EQ(mm.getTower(1)->rewardArray.size(), 1u);
  // Here the list itself is empty, in contrast to floor 1 and challenge 1, which have one element.
  // Callers can't assume that a first element exists.
  EXPECT_TRUE(mm.getTower(2)->rewardArray.empty());
  EXPECT_EQ(mm.getTower(3), nullptr) << "the tower ends after its last floor";
}

// The items differ in where their parameter ends up: item 1 fills paramValue, 2001 a list of plain
// rewards, 2003 a single group, and 6000 neither. Fields that don't apply stay empty or 0.
TEST(MasterRecords, ItemParamByType) {
  MasterManager& mm = loadedRegistry();
  EXPECT_TRUE(mm.getItem(6000)->rewardArray.empty());
  EXPECT_EQ(mm.getItem(6000)->paramValue.value, 0);
  EXPECT_EQ(mm.getItem(1)->paramValue.value, 7);
  EXPECT_TRUE(mm.getItem(1)->rewardArray.empty());
  const auto& packet = mm.getItem(2001)->rewardArray;
  ASSERT_EQ(packet.size(), 2u);
  EXPECT_EQ(packet[0], DropConfigElement(1, 6001, 100));
  EXPECT_EQ(packet[1], DropConfigElement(2, 1001, 1));
  // A group without members still takes up one element, so the size of the list alone does not say
  // whether there is anything to gain.
  ASSERT_EQ(mm.getItem(2002)->rewardArray.size(), 1u);
  EXPECT_TRUE(mm.getItem(2002)->rewardArray[0].groupArray.empty());
  const auto& group = mm.getItem(2003)->rewardArray;
  ASSERT_EQ(group.size(), 1u);
  ASSERT_EQ(group[0].groupArray.size(), 3u);
  EXPECT_EQ(group[0].groupArray[1].count, 0);
  EXPECT_EQ(group[0].groupArray[2].rate, 6000);
}

TEST(MasterRecords, GrowthTableDerivedFields) {
  MasterManager& mm = loadedRegistry();
  const MstRoleProperty* rp = mm.getRoleProperty(1);
  EXPECT_EQ(big(rp->getCoin(1)), "100");
  EXPECT_EQ(big(rp->getValue(1)), "5");
  EXPECT_FALSE(rp->coinArray.contains(2)) << "a cost written as an integer leaves no entry";
  // getCoin() answers 0 for an absent entry, so a cost that was dropped while reading looks free
  // to a caller who does not ask contains() first.
  EXPECT_EQ(rp->getCoin(2), 0) << "and reads as 0";
  EXPECT_EQ(big(rp->getValue(2)), "1");
  EXPECT_EQ(rp->getValue(8), 0);

  const MstArtifact* a = mm.getArtifact(401001);
  // The value is far beyond 64 bits, so it has to reach the property as a BigInt without being
  // narrowed on the way.
  EXPECT_EQ(big(a->property.value), "1000000000000000000000000000000");
  EXPECT_EQ(a->property.type, 2);
  EXPECT_EQ(a->property.id, 5);
  EXPECT_EQ(big(a->active_property.value), "2");

  EXPECT_EQ(mm.getCollect(2, 1)->base_property_1, (MstProperty{1, 3, 300}));
  EXPECT_EQ(mm.getCollect(1, 2)->base_property_1, (MstProperty{1, 16, 0})) << "true reads 0";
  EXPECT_EQ(mm.getCollect(1, 1)->base_property_1, (MstProperty{1, 16, 400}));
  // Row 1 (replaced in the index by row 4) carried a type-0 triple.
  const auto& dict = *mm.getCollectArray(1);
  EXPECT_EQ(dict.entryAt(0).second->id, 4);

  const MstBullet* b = mm.getBullet(1);
  EXPECT_EQ(keysOf(b->costArray), (std::vector<int>{11001, 11002, 11003, 11004, 11005}));
  EXPECT_EQ(b->getCost(11003), 0);
  // Entry 11003 exists with cost 0, while 11006 does not exist and also reads 0. Only contains()
  // tells the two apart.
  EXPECT_TRUE(b->costArray.contains(11003));
  EXPECT_EQ(b->getParam(11005), 50);
  EXPECT_EQ(b->getCost(11006), 0);
}

TEST(MasterRecords, ShopTaskLotteryAndEquipmentFields) {
  MasterManager& mm = loadedRegistry();
  // 5000000000 does not fit in 32 bits, so this fails if the column is read or stored as a 32-bit
  // int. The task and role star values below guard their columns in the same way.
  EXPECT_EQ(mm.getShop(2)->cost_count, 5000000000LL);
  EXPECT_EQ(mm.getShop(2)->reward_id, 1);
  EXPECT_EQ(mm.getPropertyShop(1)->property, (MstProperty{1, 1, 100}));
  EXPECT_EQ(mm.getTask(2)->param.longParam1, 3000000000LL);
  EXPECT_EQ(mm.getRoleStar(1)->cost_coin, 5000000000LL);
  const MstLottery* l = mm.getLottery(1);
  EXPECT_EQ(l->getWeight(1), 0);
  EXPECT_EQ(l->getWeight(5), 100);
  EXPECT_EQ(l->getWeight(11), 0);
  EXPECT_EQ(keysOf(l->weight_array).size(), 10u);

  const MstEquipDrop* d = mm.getEquipDrop(1001);
  EXPECT_EQ(d->equip_type, (std::vector<int32_t>{1, 2}));
  // The pair with second number 0 stays in the pool, so code that walks it must expect entries of
  // zero.
  EXPECT_EQ(d->quality_pool, (std::vector<IdValuePair>{{3, 0}, {4, 100}}));
  EXPECT_EQ(d->group_quality_pool,
            (std::vector<IdValuePair>{{1, 3000}, {2, 3000}, {3, 2000}, {4, 1500}, {5, 500}}));
  EXPECT_EQ(big(mm.getEquipProperty(1001, 1)->property_value2), "300");
  EXPECT_EQ(mm.getEquipProperty(1001, 2), nullptr);
  EXPECT_EQ(mm.getEquipBase(1, 2)->advance_word_array, (std::vector<IdValuePair>{{1002, 10}}));
}

// ---- broken files ----

struct BrokenCase {
  const char* name;
  const char* path;
  // No value stands for a file that can't be found, which is different from an empty text.
  std::optional<std::string> text;
  const char* expected;  // part of the one error line
};

TEST(MasterManager, ABrokenFileStopsTheLoadWithOneLineNamingFileRowAndKey) {
  const char* goodRow = R"({"id": 1, "name": "炼气"})";
  // The cases go from the whole file down to a nested key. Row numbers in the messages count from
  // 0, so the second row is reported as row 1, and a key inside an array carries its path, as in
  // quality_pool[0].param2.
  const BrokenCase cases[] = {
      {"missing file", "Config/MstLevelNameConfig", std::nullopt, "Config/MstLevelNameConfig: file missing"},
      {"not json", "Config/MstLevelNameConfig", std::string("[{\"id\": 1,"),
       "Config/MstLevelNameConfig: not valid JSON"},
      {"not an array", "Config/MstLevelNameConfig", std::string(goodRow),
       "Config/MstLevelNameConfig: expected an array of rows, found object"},
      {"row not an object", "Config/MstLevelNameConfig", "[" + std::string(goodRow) + ", 7]",
       "Config/MstLevelNameConfig row 1: expected an object"},
      {"duplicate id", "Config/MstLevelNameConfig", "[" + std::string(goodRow) + ", " + goodRow + "]",
       "Config/MstLevelNameConfig row 1 key \"id\": duplicate id 1"},
      {"missing key", "Config/MstLevelNameConfig", std::string(R"([{"id": 1}])"),
       "Config/MstLevelNameConfig row 0 key \"name\": missing"},
      {"5.0 is not an int", "Config/MstLevelNameConfig", std::string(R"([{"id": 5.0, "name": "x"}])"),
       "Config/MstLevelNameConfig row 0 key \"id\": expected an int"},
      {"nested key", "Config/MstEquipDropConfig",
       std::string(R"([{"id": 1, "equip_type": [1], "quality_pool": [{"param1": 1, "param2": "9"}]}])"),
       "Config/MstEquipDropConfig row 0 key \"quality_pool[0].param2\""},
      {"duplicate screen name", "Config/GameUIConfig",
       std::string(R"([{"name": "A", "layer": "L", "view": "AView", "prefab_path": "P"},
                       {"name": "A", "layer": "L", "view": "AView", "prefab_path": "P"}])"),
       "Config/GameUIConfig row 1 key \"name\": duplicate name \"A\""},
      {"role property null", "Config/MstRolePropertyConfig",
       std::string(R"([{"id": 1, "attack_cost_coin": 1.0, "attack_point": 1.0, "health_cost_coin": 1.0,
                        "health_point": null, "attack_speed_cost_coin": 1.0, "attack_speed": 1.0,
                        "critical_rate_cost_coin": 1.0, "critical_rate": 1.0, "critical_damage_cost_coin": 1.0,
                        "critical_damage": 1.0, "double_skill_cost_coin": 1.0, "double_skill": 1.0,
                        "three_skill_cost_coin": 1.0, "three_skill": 1.0}])"),
       "Config/MstRolePropertyConfig row 0 key \"health_point\": null is not a valid value"},
      {"role property id real", "Config/MstRolePropertyConfig",
       std::string(R"([{"id": 1.0, "attack_cost_coin": 1.0}])"),
       "Config/MstRolePropertyConfig row 0 key \"id\": expected an int"},
      {"task target real", "Config/MstTaskConfig",
       std::string(R"([{"id": 1, "task_type": 1, "order_id": 1, "name": "n", "tips": "t", "finish_type": 1,
                        "reward": [], "param": {"param1": 10.0}}])"),
       "Config/MstTaskConfig row 0 key \"param.param1\""},
  };
  for (const BrokenCase& c : cases) {
    // Release() comes before Instance() so that each case starts from an unloaded registry.
    // Otherwise tables filled by an earlier test could be mistaken for leftovers of this load.
    MasterManager::Release();
    MasterManager& mm = MasterManager::Instance();
    // The capture has to exist before load() runs, or the error line would already be gone.
    eng::LogCapture log;
    std::string error;
    EXPECT_FALSE(mm.load(fixtureSource({{c.path, c.text}}), &error)) << c.name;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    auto lines = log.lines();
    int errors = 0;
    for (const auto& l : lines)
      if (l.level == eng::LogLevel::Error) {
        ++errors;
        // The string handed back and the logged line must be identical, so either one can be used
        // to report the fault.
        EXPECT_EQ(l.text, error);
      }
    EXPECT_EQ(errors, 1) << c.name;
    EXPECT_FALSE(mm.isLoaded());
    // Items come from a file that is intact in all these cases, so an empty table shows that a
    // failed load also discards what it could read.
    EXPECT_TRUE(mm.MstItemDict.empty()) << c.name << ": nothing half-loaded stays";
    EXPECT_TRUE(mm.uiConfigDict.empty());
    EXPECT_TRUE(mm.MstSwordUnlockDict.empty());
  }
}

// The files are read and built side by side, yet the load reports the error a
// file-by-file, row-by-row load meets first.
TEST(MasterManager, WithSeveralBrokenPlacesTheFirstInLoadOrderIsReported) {
  const std::string row = R"({"id": 1, "name": "炼气"})";
  // 300 rows, made in several chunks: row `duplicate` repeats id 1 and row
  // `broken` has no name (either left out with -1).
  auto longTable = [](int duplicate, int broken) {
    std::string text = "[";
    for (int i = 0; i < 300; ++i) {
      if (i) text += ", ";
      const int id = i == duplicate ? 1 : i + 1;
      text += i == broken ? "{\"id\": " + std::to_string(id) + "}"
                          : "{\"id\": " + std::to_string(id) + ", \"name\": \"n\"}";
    }
    return text + "]";
  };
  struct Case {
    const char* name;
    Overrides overrides;
    const char* expected;
  };
  // Several cases come in pairs with the two faults in opposite order. A load that always
  // preferred one kind of error, or the first one a worker happened to finish, would fail one half
  // of a pair.
  const Case cases[] = {
      {"an early file before a late one",
       {{"Config/GameUIConfig", std::string("[7]")}, {"Config/MstCollectConfig", std::nullopt}},
       "Config/GameUIConfig row 0: expected an object"},
      {"a missing file before a broken one",
       {{"Config/MstItemConfig", std::nullopt}, {"Config/MstLevelNameConfig", std::string("[{")}},
       "Config/MstItemConfig: file missing"},
      {"a duplicate id before a broken row of the same file",
       {{"Config/MstLevelNameConfig", "[" + row + ", " + row + R"(, {"id": 2}])"}},
       "Config/MstLevelNameConfig row 1 key \"id\": duplicate id 1"},
      {"a broken row before a later duplicate id",
       {{"Config/MstLevelNameConfig", "[" + row + R"(, {"id": 2}, )" + row + "]"}},
       "Config/MstLevelNameConfig row 1 key \"name\": missing"},
      {"a long table's duplicate before its broken row",
       {{"Config/MstLevelNameConfig", longTable(70, 250)}},
       "Config/MstLevelNameConfig row 70 key \"id\": duplicate id 1"},
      {"a long table's broken row before its duplicate",
       {{"Config/MstLevelNameConfig", longTable(250, 130)}},
       "Config/MstLevelNameConfig row 130 key \"name\": missing"},
      {"a long table's last row",
       {{"Config/MstLevelNameConfig", longTable(-1, 299)}},
       "Config/MstLevelNameConfig row 299 key \"name\": missing"},
  };
  for (const Case& c : cases) {
    MasterManager::Release();
    eng::LogCapture log;
    std::string error;
    EXPECT_FALSE(MasterManager::Instance().load(fixtureSource(c.overrides), &error)) << c.name;
    // rfind() with position 0 can match only at the start, so this is a prefix test. It is
    // stricter than a search anywhere in the text, because the first reported place must be the
    // expected one.
    EXPECT_EQ(error.rfind(std::string("MasterManager config error: ") + c.expected, 0), 0u)
        << c.name << ": " << error;
    EXPECT_TRUE(MasterManager::Instance().MstItemDict.empty()) << c.name;
  }
  MasterManager::Release();
}

// The shipped data set is large enough to be built on several workers, its
// largest tables in chunks: the error reported is still the first in order.
TEST(MasterManager, OnTheShippedDataSetTheFirstBrokenRowInLoadOrderIsReported) {
  // Builds a source that reads the shipped files and applies at most one edit per path, given as
  // the text to find and its replacement. The edits are captured by value, so the returned
  // callable stays valid after this call ends.
  auto shipped = [](std::map<std::string, std::pair<std::string, std::string>> edits) {
    return [edits](const std::string& path, std::string& text) {
      std::ifstream in(std::string(GLIMMER_SOURCE_DIR) + "/assets/" + path + ".json", std::ios::binary);
      if (!in) return false;
      std::ostringstream s;
      s << in.rdbuf();
      text = std::move(s).str();
      if (auto it = edits.find(path); it != edits.end()) {
        size_t at = text.find(it->second.first);
        // An edit whose text is not found answers false, like a file that can't be opened. Were
        // the unedited text returned instead, a change in the data could turn the case into one
        // that tests nothing.
        if (at == std::string::npos) return false;
        text.replace(at, it->second.first.size(), it->second.second);
      }
      return true;
    };
  };
  // The row with id 1401 is row 1400 counted from 0, and it now repeats the id of the first row.
  // The second edit renames a key instead of removing it, which the load must report as missing.
  const std::pair<std::string, std::string> lateDuplicate{"{\"id\":1401,", "{\"id\":1,"};
  const std::pair<std::string, std::string> lastLevelBroken{"{\"id\":2999,\"need_exp\"",
                                                            "{\"id\":2999,\"needexp\""};
  struct Case {
    std::map<std::string, std::pair<std::string, std::string>> edits;
    std::string expected;
  };
  const Case cases[] = {
      {{}, ""},
      {{{"Config/MstRolePropertyConfig", lateDuplicate}},
       "Config/MstRolePropertyConfig row 1400 key \"id\": duplicate id 1"},
      {{{"Config/MstRolePropertyConfig", lateDuplicate}, {"Config/MstLevelConfig", lastLevelBroken}},
       "Config/MstLevelConfig row 2999 key \"need_exp\": missing"},
  };
  for (const Case& c : cases) {
    MasterManager::Release();
    std::string error;
    const bool loaded = MasterManager::Instance().load(shipped(c.edits), &error);
    // An empty expectation marks the unedited data, which has to load.
    if (c.expected.empty()) {
      EXPECT_TRUE(loaded) << error;
      EXPECT_EQ(MasterManager::Instance().MstRolePropertyDict.size(), 4000u);
      // Position 1400 holding id 1401 shows that rows built in chunks are put back together in
      // file order.
      EXPECT_EQ(MasterManager::Instance().MstRolePropertyDict.entryAt(1400).first, 1401);
    } else {
      EXPECT_FALSE(loaded);
      EXPECT_EQ(error.rfind("MasterManager config error: " + c.expected, 0), 0u) << error;
    }
  }
  MasterManager::Release();
}

// Linux lists one directory entry per thread of the process under this path, so the count includes
// the calling thread and works only there.
size_t threadsOfThisProcess() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& t : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// The shipped texts, each read recording a lookup miss as a resource lookup
// that finds nothing does, and noting how many threads the process has then.
struct WatchedSource {
  // Guards mostThreads, because load() may call the source from several threads at once.
  std::mutex m;
  size_t mostThreads = 0;
  // The callable holds a pointer to this object, so the WatchedSource must outlive the load that
  // uses it.
  ConfigTextSource source() {
    return [this](const std::string& path, std::string& text) {
      std::ifstream in(std::string(GLIMMER_SOURCE_DIR) + "/assets/" + path + ".json", std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      text = std::move(s).str();
      eng::LookupMisses::record("Resources", path, "Text");
      std::lock_guard lock(m);
      mostThreads = std::max(mostThreads, threadsOfThisProcess());
      return true;
    };
  }
};

// The shipped data set is large enough for several threads, but not more
// than the CPUs the process may use: on one CPU it is read and built on the
// loading thread alone.
TEST(MasterManager, OnOneCpuTheShippedDataSetLoadsWithoutAThreadMore) {
  // Taken before the load, so threads that already exist are not blamed on it.
  const size_t before = threadsOfThisProcess();
  WatchedSource watched;
  {
    test_support::OneCpu pinned;
    MasterManager mm;
    std::string error;
    // The source records a miss for each file it reads, and this scope keeps them out of the
    // shared record.
    eng::LookupMisses::Suppress quiet;
    ASSERT_TRUE(mm.load(watched.source(), &error)) << error;
  }
  // The count starts at 0 and is raised only during reads, so equality shows both that files were
  // read and that no extra thread was present at any of those moments.
  EXPECT_EQ(watched.mostThreads, before);
}

// Whichever thread reads a file, what its reading records reaches the loading
// thread: a Suppress scope there keeps it out, and listeners run there.
TEST(MasterManager, LookupMissesWhileLoadingAreRecordedOnTheLoadingThread) {
  const std::thread::id self = std::this_thread::get_id();
  // The listener would run on a worker if the rule under test were broken, so the shared variables
  // are locked to let the test report that instead of racing.
  std::mutex m;
  std::vector<std::string> heard;
  bool elsewhere = false;
  // The lambda refers to local variables, so it must be removed before this function returns.
  const int listener = eng::LookupMisses::addListener([&](const eng::LookupMiss& miss) {
    std::lock_guard lock(m);
    heard.push_back(miss.path);
    elsewhere = elsewhere || std::this_thread::get_id() != self;
  });
  // Misses left by earlier tests would make the count of 0 below fail.
  eng::LookupMisses::clear();
  WatchedSource watched;
  {
    // The first load runs under Suppress and must leave no trace. The second runs without it and
    // must deliver the misses, which proves that the silence was due to the scope and not to a
    // source that records nothing.
    eng::LookupMisses::Suppress quiet;
    MasterManager mm;
    EXPECT_TRUE(mm.load(watched.source()));
  }
  EXPECT_EQ(eng::LookupMisses::count(), 0u) << "a miss escaped the loading thread's Suppress scope";
  EXPECT_TRUE(heard.empty());
  {
    MasterManager mm;
    EXPECT_TRUE(mm.load(watched.source()));
  }
  // Removal comes before the ASSERT below, which returns from the function on failure and would
  // leave a listener pointing at dead variables.
  eng::LookupMisses::removeListener(listener);
  EXPECT_FALSE(elsewhere) << "a listener ran on a worker";
  // One miss is expected for each of the 47 config files, handed over in load order whatever order
  // the reads finished in.
  ASSERT_EQ(heard.size(), 47u);
  EXPECT_EQ(heard.front(), "Config/GameUIConfig") << "in load order";
  EXPECT_EQ(heard.back(), "Config/MstCollectConfig");
  eng::LookupMisses::clear();
}

// Init reports a broken data set up instead of exiting inside a frame: the
// start-up ends the run (tests/game/shell/config_error_exit_test.cpp).
TEST(MasterManager, InitOnABrokenDataSetLogsTheLineAndStaysUnloaded) {
  // The root must be set before Init(), which takes no path of its own. The setting is not undone
  // here, so the next test sets the root it needs.
  setConfigAssetsRoot("/nonexistent-glimmerfall-assets");
  MasterManager::Release();
  eng::LogCapture log;
  MasterManager::Instance().Init();
  EXPECT_FALSE(MasterManager::Instance().isLoaded());
  // With each file missing, the one named is the first in load order.
  EXPECT_TRUE(log.contains("MasterManager config error: Config/GameUIConfig: file missing"));
  EXPECT_TRUE(MasterManager::Instance().uiConfigDict.empty());
}

TEST(MasterManager, InitLoadsFromTheAssetsRootAndLogsItsLine) {
  setConfigAssetsRoot(masterdata_test::fixtureRoot());
  MasterManager::Release();
  eng::LogCapture log;
  MasterManager::Instance().Init();
  EXPECT_TRUE(log.contains("MasterManager init"));
  EXPECT_TRUE(MasterManager::Instance().isLoaded());
  // One value from a record confirms that Init() filled the tables and did not merely set the
  // loaded flag.
  EXPECT_EQ(MasterManager::Instance().getSkill(301001)->cd, 3000);
}

}  // namespace

namespace {

// Every key of every fixture table is one its record reads: taking any key out
// of a table's first row stops the load, naming that row and key.
TEST(MasterManager, EveryKeyOfEveryTableIsRequired) {
  const std::string dir = masterdata_test::fixtureRoot() + "/Config";
  int checkedKeys = 0;
  eng::Log::setStderrEnabled(false);  // hundreds of expected error lines
  // A sorted set makes the order of the files independent of how the directory happens to list
  // them.
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    files.insert(entry.path().stem().string());
  ASSERT_EQ(files.size(), 47u);
  for (const std::string& file : files) {
    const std::string path = "Config/" + file;
    eng::JsonDocument doc;
    ASSERT_TRUE(doc.parse(*masterdata_test::readFixture(path))) << path;
    std::optional<eng::JsonValue> first = doc.root().at(0);
    ASSERT_TRUE(first) << path << " needs a row";
    std::vector<std::string> rest;
    // The rows are kept as text so they can be joined again for each dropped key. Entry 0 is the
    // first row, which is why the join below starts at 1.
    for (eng::JsonValue row : doc.root().elements()) rest.push_back(row.toJson());
    for (const eng::JsonMember& dropped : first->members()) {
      std::string row = "{";
      for (const eng::JsonMember& m : first->members()) {
        if (m.key == dropped.key) continue;
        // The row starts as a single brace, so a length above 1 means a member has been written.
        // Testing the length and not the position avoids a leading comma when the first key is the
        // one dropped.
        if (row.size() > 1) row += ",";
        row += "\"" + std::string(m.key) + "\":" + m.value.toJson();
      }
      row += "}";
      std::string text = "[" + row;
      for (size_t i = 1; i < rest.size(); ++i) text += "," + rest[i];
      text += "]";
      MasterManager mm;
      std::string error;
      EXPECT_FALSE(mm.load(fixtureSource({{path, text}}), &error)) << path << " without " << dropped.key;
      EXPECT_NE(error.find(path + " row 0 key \"" + std::string(dropped.key) + "\": missing"),
                std::string::npos)
          << error;
      ++checkedKeys;
    }
  }
  eng::Log::setStderrEnabled(true);
  // A lower bound on the work done, so the test can't pass because its loops had nothing to check.
  EXPECT_GT(checkedKeys, 300);
}

}  // namespace

namespace {

// A table without rows stops the start-up load with the checker's rule and
// one line naming the file, for each of the 47 files; fixture loads may still
// leave unused tables empty.
TEST(MasterManager, AnEmptyTableStopsTheStartUpLoad) {
  const std::string dir = masterdata_test::fixtureRoot() + "/Config";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().stem().string();
    const std::string path = "Config/" + name;
    // Adds the file name to any failure inside this loop turn, since the checks below look the
    // same for each file.
    SCOPED_TRACE(name);
    ++files;
    MasterManager mm;
    eng::LogCapture log;
    std::string error;
    EXPECT_FALSE(mm.load(masterdata_test::fixtureSource({{path, std::string("[]")}}), &error,
                         MasterManager::EmptyTables::Refused));
    EXPECT_EQ(error, "MasterManager config error: " + path + ": 0 rows, expected at least 1");
    EXPECT_FALSE(mm.isLoaded());
    int errors = 0;
    // The comparison adds 1 for each line at error level and 0 for the others.
    for (const auto& l : log.lines()) errors += l.level == eng::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    // The same object is loaded again, which shows that a refused load leaves it fit for another
    // try. The blanks inside the brackets check that an empty array is recognised by its content,
    // not by its exact spelling.
    EXPECT_TRUE(mm.load(masterdata_test::fixtureSource({{path, std::string(" [ ] ")}})));
  }
  // Guards against a fixture folder with files missing, in which case the loop would pass while
  // covering less.
  EXPECT_EQ(files, 47);
}

}  // namespace
