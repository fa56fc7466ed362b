// Flying swords, skills, artifacts, ancient relics and the timed skill items.
#include <vector>

#include "game/battle/player_object.hpp"
#include "rules_a_fixture.hpp"

namespace rules_a {
namespace {

// Gives each test small tables with round costs, so that expected levels and remainders can be
// worked out by hand.
class SwordTest : public RulesATest {
 protected:
  void SetUp() override {
    RulesATest::SetUp();
    // The two maps join up: map 1 starts from a total of 0 and map 2 from 100, so level 100 of map
    // 2 is index 200.
    table("MstMap", {row("MstMap", {{"id", 1}, {"total_level", 0}, {"level_range", 100}}),
                     row("MstMap", {{"id", 2}, {"total_level", 100}, {"level_range", 100}})});
    // The one task here, with finish_type 8; taskProgress() reads it to count upgrade steps.
    table("MstTask", {row("MstTask", {{"id", 1}, {"finish_type", 8}})});
    std::vector<Json> levels;
    // Reaching level n costs 100 * n coins and n of the material. The table ends at 12, which is
    // also the highest level a sword can reach.
    for (int id = 1; id <= 12; ++id) {
      levels.push_back(row("MstSword", {{"id", id}, {"cost_coin", 100 * id}, {"cost_item", id}}));
    }
    table("MstSword", levels);
    // Chips needed for levels 1 to 4. The costs are per level, so going from nothing to level 3
    // takes 10 + 20 + 30 = 60.
    table("MstChipUpgrade", {row("MstChipUpgrade", {{"id", 1}, {"need_chip_count", 10}}),
                             row("MstChipUpgrade", {{"id", 2}, {"need_chip_count", 20}}),
                             row("MstChipUpgrade", {{"id", 3}, {"need_chip_count", 30}}),
                             row("MstChipUpgrade", {{"id", 4}, {"need_chip_count", 40}})});
    std::vector<Json> chips;
    // Skills, relics and the artifact are paid for with the item that has their own id, so each id
    // needs an item row as well.
    for (int id : {301001, 301002, 401001, 101001, 101002, 201001, 201002})
      chips.push_back(row("MstItem", {{"id", id}}));
    table("MstItem", chips);
    table("MstSkill", {row("MstSkill", {{"id", 301001}}), row("MstSkill", {{"id", 301002}})});
    table("MstAncientCloth",
          {row("MstAncientCloth", {{"id", 201001}}), row("MstAncientCloth", {{"id", 201002}})});
    // Weapon 101001 can reach level 2; 101002 has a limit of 0 and can never rise.
    table("MstAncientWeapon",
          {row("MstAncientWeapon", {{"id", 101001}, {"upgrade_chip", 3}, {"level_limit", 2}}),
           row("MstAncientWeapon", {{"id", 101002}, {"level_limit", 0}})});
    // Activation adds 40 flat attack; each level 7 more.
    table("MstArtifact", {row("MstArtifact", {{"id", 401001},
                                              {"upgrade_chip", 5},
                                              {"property", triple(1, 1, 7)},
                                              {"active_property", triple(1, 1, 40)}})});
    // Brings the player's values in line with the new tables, then drops the events of the setup
    // so that a test counts its own alone.
    player().recalculate(true);
    clearEvents();
  }
  // A task without a record yet reads as 0.
  eng::BigInt taskProgress() {
    const PlyTask* t = player().task_array.find(1);
    return t ? t->progress : eng::BigInt(0);
  }
  // Best map index = level + the map's total.
  void bestIndex(int mapId, int level) {
    // Sets the two fields directly, so no map has to be played through.
    player().pass_max_map_id = mapId;
    player().pass_max_map_level = level;
  }
};

// Sword 2 needs index 5: index 4 is refused and index 5 is enough. The hero is synced first so
// that its sword count is a true baseline.
TEST_F(SwordTest, SwordsUnlockByTheBestMapIndexAndTellTheHero) {
  PlayerObject& hero = battleHero();
  hero.syncSkill();
  const int before = hero.swordCount;
  bestIndex(1, 4);
  EXPECT_FALSE(player().unlockSword(2));
  EXPECT_EQ(toasts(), std::vector<std::string>{"条件不满足"});
  EXPECT_EQ(hero.swordCount, before);

  bestIndex(1, 5);
  clearToasts();
  ASSERT_TRUE(player().unlockSword(2));
  EXPECT_EQ(player().sword_array.at(2).level, 1);
  EXPECT_EQ(player().sword_array.at(2).star, 0);
  EXPECT_EQ(hero.swordCount, before + 1) << "the hero counts the new sword at once";
  // Events were last cleared in SetUp, so this count also shows that the refused attempt saved
  // nothing.
  EXPECT_EQ(events("OnSavePlayerData"), 1);

  // Three refusals for different reasons, then one success. The toasts were last cleared before
  // sword 2 was unlocked, and a single one is expected for all these calls, so not every refusal
  // speaks up.
  bestIndex(2, 100);  // index 200
  EXPECT_FALSE(player().unlockSword(2)) << "owned";
  EXPECT_FALSE(player().unlockSword(9)) << "no unlock level";
  EXPECT_FALSE(player().unlockSword(6)) << "needs index 300";
  EXPECT_TRUE(player().unlockSword(5));
  EXPECT_EQ(toasts(), std::vector<std::string>{"条件不满足"});
}

// battleHero() is not called, so the unlock has to work with no hero registered.
TEST_F(SwordTest, ASwordWithoutAFightUnlocksQuietly) {
  bestIndex(1, 20);
  EXPECT_TRUE(player().unlockSword(3)) << "no hero: nothing to refresh";
}

// Levels are tested and paid one at a time, and the call succeeds if at least one was bought. From
// level 10 with 2300 coins and 22 material, level 11 leaves 1200 and 11; level 12 needs 12
// material, so buying stops there.
TEST_F(SwordTest, MultiLevelSwordBuyStopsAtTheFirstShortfall) {
  // The result and the toast are independent: a partly filled order returns true and still shows
  // what ran short. A null toast means none may appear.
  struct Case {
    const char* name;
    int from;
    int count;
    long coin;
    int material;
    bool ok;
    int levelAfter;
    const char* toast;
  };
  // Levels 11 and 12 cost 1100 + 1200 coins and 11 + 12 of item 1001.
  const Case cases[] = {
      {"material for one of two", 10, 2, 2300, 22, true, 11, "材料不足"},
      {"coins for one of two", 10, 2, 2299, 23, true, 11, "货币不足"},
      {"both levels", 10, 2, 2300, 23, true, 12, nullptr},
      {"first level unaffordable in coins", 10, 1, 1099, 99, false, 10, "货币不足"},
      {"first level unaffordable in material", 10, 1, 9999, 10, false, 10, "材料不足"},
      {"coins are tested first", 10, 1, 0, 0, false, 10, "货币不足"},
      {"the table's end", 12, 1, 9999, 99, false, 12, nullptr},
      {"ends at the table's end", 11, 5, 9999, 99, true, 12, nullptr},
      {"a count below 1 buys one", 10, 0, 9999, 99, true, 11, nullptr},
  };
  // The cases share one player, so each resets the sword, coins, items and toasts.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlySword sword = PlySword::Create(1);
    sword.level = c.from;
    player().sword_array.set(1, sword);
    player().coin = c.coin;
    player().item_array.clear();
    player().addItem(1001, c.material);
    clearToasts();
    EXPECT_EQ(player().upgradeSword(1, c.count), c.ok);
    EXPECT_EQ(player().sword_array.at(1).level, c.levelAfter);
    // Works out the price from the levels really gained: 10 to 12 gives 2300 coins and 23
    // material. With no level gained both sums stay 0, so a refusal must leave the purse and the
    // material untouched.
    long coinPaid = 0;
    int materialPaid = 0;
    for (int level = c.from + 1; level <= c.levelAfter; ++level) {
      coinPaid += 100 * level;
      materialPaid += level;
    }
    EXPECT_EQ(player().coin, c.coin - coinPaid);
    EXPECT_EQ(player().getItemCount(1001), c.material - materialPaid);
    EXPECT_EQ(toasts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
  }
  EXPECT_FALSE(player().upgradeSword(4, 1)) << "not owned";
}

// A star costs as many of item 1002 as the star number it reaches, so going from 199 to 200 uses
// up all 200.
TEST_F(SwordTest, SwordStarsCostOneMoreEachUpTo200) {
  PlySword sword = PlySword::Create(1);
  sword.level = 1;
  sword.star = 199;
  player().sword_array.set(1, sword);
  player().addItem(1002, 200);
  ASSERT_TRUE(player().upgradeSwordStar(1));
  EXPECT_EQ(player().sword_array.at(1).star, 200);
  EXPECT_EQ(player().getItemCount(1002), 0);
  // With plenty of material the limit alone refuses, and it does so without a toast.
  player().addItem(1002, 500);
  clearToasts();
  EXPECT_FALSE(player().upgradeSwordStar(1));
  EXPECT_TRUE(toasts().empty());

  // Star 4 costs 4, so 3 items are one short; this refusal does show a toast.
  player().sword_array.at(1).star = 3;
  player().item_array.clear();
  player().addItem(1002, 3);
  EXPECT_FALSE(player().upgradeSwordStar(1));
  EXPECT_EQ(toasts(), std::vector<std::string>{"材料不足"});
  EXPECT_FALSE(player().upgradeSwordStar(7)) << "not owned";
}

// 65 chips pay 10 + 20 + 30 for three levels. The 5 left cannot pay 40 for the fourth, so they
// stay in the bag.
TEST_F(SwordTest, ChipUpgradesBuyAsManyLevelsAsTheChipsPayAndCountOnce) {
  player().addItem(301001, 65);
  ASSERT_TRUE(player().skillUpgrade(301001, true));
  EXPECT_EQ(player().skill_array.at(301001).level, 3);
  EXPECT_EQ(player().getItemCount(301001), 5);
  EXPECT_EQ(taskProgress(), 1) << "one task step however many levels";

  // Chip refusals are silent, unlike those of swords and artifacts, and a skill that could not
  // rise gets no record.
  clearToasts();
  EXPECT_FALSE(player().skillUpgrade(301001, true)) << "5 chips do not pay 40";
  EXPECT_FALSE(player().skillUpgrade(301002, true)) << "no chips: no record";
  EXPECT_FALSE(player().skill_array.contains(301002));
  EXPECT_FALSE(player().skillUpgrade(309999, true)) << "no skill row";
  EXPECT_TRUE(toasts().empty());

  // Now 1005 chips are held, but level 4 is the last row, so one level is bought and the next call
  // is refused in spite of the chips left.
  player().addItem(301001, 1000);
  ASSERT_TRUE(player().skillUpgrade(301001, true));
  EXPECT_EQ(player().skill_array.at(301001).level, 4);
  EXPECT_FALSE(player().skillUpgrade(301001, true)) << "the top of the chip table";

  // Cloths use the same chip table: 30 chips pay 10 + 20 for level 2. Progress is 3 because two
  // skill upgrades and this one succeeded, whatever number of levels each brought.
  player().addItem(201001, 30);
  clearEvents();
  ASSERT_TRUE(player().ancientClothUpgrade(201001));
  EXPECT_EQ(player().ancient_cloth_array.at(201001).level, 2);
  EXPECT_EQ(taskProgress(), 3);
  EXPECT_EQ(events("OnSavePlayerData"), 1);
}

// The hero's sword count serves as a probe: it changes only when the hero is refreshed, which
// tells a synced upgrade from an unsynced one.
TEST_F(SwordTest, UpgradeAllRaisesEveryMemberAndRefreshesTheHeroOnce) {
  PlayerObject& hero = battleHero();
  hero.syncSkill();
  player().addItem(301001, 10);
  player().addItem(301002, 30);
  // Changed behind the rules' back: only a refresh shows it to the hero.
  player().sword_array.set(5, PlySword::Create(5));
  // Read after the sword was added, yet still without it, because nothing has refreshed the hero
  // since.
  const int seen = hero.swordCount;
  ASSERT_TRUE(player().skillUpgrade(301001, false));
  EXPECT_EQ(hero.swordCount, seen) << "needSync false: no refresh";

  // Skill 301001 is at level 1 and needs 20 for level 2; 301002 holds 30, enough for its first two
  // levels. Both rise, giving two saves and two task steps on top of the earlier one.
  player().addItem(301001, 20);
  clearEvents();
  EXPECT_TRUE(player().skillUpgradeAll());
  EXPECT_EQ(player().skill_array.at(301001).level, 2);
  EXPECT_EQ(player().skill_array.at(301002).level, 2);
  EXPECT_EQ(events("OnSavePlayerData"), 2);
  EXPECT_EQ(taskProgress(), 3);
  EXPECT_EQ(hero.swordCount, seen + 1);

  // Cloth 201002 gets the 10 chips for level 1. Cloth 201001 has none, so it gets no record and
  // adds no save.
  player().addItem(201002, 10);
  clearEvents();
  EXPECT_TRUE(player().ancientClothUpgradeAll());
  EXPECT_EQ(player().ancient_cloth_array.size(), 1u) << "members that cannot rise are skipped";
  EXPECT_EQ(events("OnSavePlayerData"), 1);
  EXPECT_EQ(player().getAncientEquipLevel(), 1);
}

// Level n costs n times upgrade_chip: 5 for the first and 10 for the second. Property 1 gains the
// activation bonus of 40 once and 7 per level, so it stands 47 above bare at level 1 and 54 at
// level 2.
TEST_F(SwordTest, ArtifactActivatesAtLevelOneAndEachLevelCostsMore) {
  const eng::BigInt bare = player().getPropertyValue(1);
  player().addItem(401001, 4);
  EXPECT_FALSE(player().upgradeArtifact(401001));
  EXPECT_EQ(toasts(), std::vector<std::string>{"材料不足"});
  EXPECT_TRUE(player().artifact_array.empty()) << "a refusal leaves no record";

  player().addItem(401001, 1);
  ASSERT_TRUE(player().upgradeArtifact(401001));
  EXPECT_EQ(player().artifact_array.at(401001).level, 1);
  EXPECT_EQ(player().getItemCount(401001), 0);
  EXPECT_EQ(player().getPropertyValue(1), bare + 40 + 7);

  // The first level used up all 5 chips, so 9 is one short of the price and the tenth makes it.
  player().addItem(401001, 9);
  EXPECT_FALSE(player().upgradeArtifact(401001)) << "level 2 costs 10";
  player().addItem(401001, 1);
  ASSERT_TRUE(player().upgradeArtifact(401001));
  EXPECT_EQ(player().getArtifactLevel(), 2);
  EXPECT_EQ(player().getPropertyValue(1), bare + 40 + 14);
  EXPECT_FALSE(player().upgradeArtifact(499999)) << "no artifact row";
  EXPECT_EQ(player().getArtifactValue(1), 0);
}

// A refused weapon upgrade still leaves a record at level 0, whereas a refused artifact leaves
// none. The limit is reported although no chips are held, so it is the limit that decides here and
// not the price.
TEST_F(SwordTest, AncientWeaponRecordComesWithTheFirstAttempt) {
  clearToasts();
  EXPECT_FALSE(player().ancientWeaponUpgrade(101002));
  EXPECT_EQ(toasts(), std::vector<std::string>{"已达最大等级"});
  ASSERT_TRUE(player().ancient_weapon_array.contains(101002));
  EXPECT_EQ(player().ancient_weapon_array.at(101002).level, 0);

  // Nine chips are exactly the price of both levels, 3 * 1 + 3 * 2, which also brings the weapon
  // to its limit of 2.
  player().addItem(101001, 9);
  ASSERT_TRUE(player().ancientWeaponUpgrade(101001));  // 3
  ASSERT_TRUE(player().ancientWeaponUpgrade(101001));  // 6
  EXPECT_EQ(player().getItemCount(101001), 0);
  clearToasts();
  EXPECT_FALSE(player().ancientWeaponUpgrade(101001));
  EXPECT_EQ(toasts(), std::vector<std::string>{"已达最大等级"});
  // Returns true even though neither weapon can rise any further. The total of 2 is level 2 of one
  // weapon plus level 0 of the other.
  EXPECT_TRUE(player().ancientWeaponUpgradeAll());
  EXPECT_EQ(player().getAncientEquipLevel(), 2);
}

// Records are put in place directly, so wearing is tested without paying for an upgrade.
TEST_F(SwordTest, WearingRelicsAndSkills) {
  player().ancient_cloth_array.set(201001, PlyAncientCloth::Create(201001));
  player().ancient_weapon_array.set(101001, PlyAncientWeapon::Create(101001));
  EXPECT_TRUE(player().ancientClothWear(201001));
  EXPECT_EQ(player().ancient_cloth_wear_id, 201001);
  clearEvents();
  // Wearing what is already worn counts as a refusal, and neither refusal may trigger a save.
  EXPECT_FALSE(player().ancientClothWear(201001)) << "already worn";
  EXPECT_FALSE(player().ancientClothWear(201002)) << "not owned";
  EXPECT_EQ(events("OnSavePlayerData"), 0);
  EXPECT_TRUE(player().ancientWeaponWear(101001));
  EXPECT_FALSE(player().ancientWeaponWear(101001));
  EXPECT_EQ(player().ancient_weapon_wear_id, 101001);

  player().skill_array.set(301001, PlySkill::Create(301001));
  EXPECT_FALSE(player().skillWear(1, 301002)) << "not owned";
  // Putting the skill in slot 2 takes it out of slot 1. The entry of slot 1 remains, with value 0
  // for an empty slot.
  ASSERT_TRUE(player().skillWear(1, 301001));
  ASSERT_TRUE(player().skillWear(2, 301001));
  EXPECT_EQ(player().skill_wear_array.at(1).value, 0) << "a skill sits in one slot only";
  EXPECT_EQ(player().skill_wear_array.at(2).value, 301001);
  EXPECT_EQ(player().skill_wear_array.at(2).id, 2);
}

// Each whole ten seconds pays base_skill_item plus the level times add_skill_item of the map. Map
// 2 gets a base of 100 so that a payment from the wrong map would stand out.
TEST_F(SwordTest, SkillItemsArePaidPerWholeTenSeconds) {
  table("MstMap",
        {row("MstMap", {{"id", 1}, {"level_range", 50}, {"base_skill_item", 2}, {"add_skill_item", 1}}),
         row("MstMap", {{"id", 2}, {"total_level", 50}, {"base_skill_item", 100}})});
  bestIndex(1, 4);
  player().skill_item_reward_time = 0;
  player().checkSkillItemReward();
  EXPECT_EQ(player().skill_item_reward_time, kNow) << "the first call only starts the clock";
  EXPECT_EQ(player().getItemCount(1), 0);

  // Nine seconds are less than one step, so the clock must stay put; moving it would lose the time
  // already waited.
  player().skill_item_reward_time = kNow - 9;
  player().checkSkillItemReward();
  EXPECT_EQ(player().skill_item_reward_time, kNow - 9);

  // 35 seconds hold three whole steps, each paying 2 + 4 * 1 = 6, so 18 in all. The clock moves on
  // by 30 and not to the present, which keeps the 5 seconds left over.
  player().skill_item_reward_time = kNow - 35;
  clearEvents();
  player().checkSkillItemReward();
  EXPECT_EQ(player().skill_item_reward_time, kNow - 5) << "the remainder carries over";
  EXPECT_EQ(player().getItemCount(1), 3 * (2 + 4 * 1));
  EXPECT_GE(events("OnSavePlayerData"), 1);

  // Level 0 of map 2 counts as the last level of map 1.
  bestIndex(2, 0);
  // One step pays 2 + 50 * 1 = 52 at level 50 of map 1. The items are cleared first so that the 18
  // from before do not count.
  player().item_array.clear();
  player().skill_item_reward_time = kNow - 10;
  player().checkSkillItemReward();
  EXPECT_EQ(player().getItemCount(1), 2 + 50);

  bestIndex(1, 0);
  // Level 0 of map 1 has no map before it to fall back on, so even 100 waiting seconds leave the
  // clock where it was.
  player().skill_item_reward_time = kNow - 100;
  player().checkSkillItemReward();
  EXPECT_EQ(player().skill_item_reward_time, kNow - 100) << "no map before the first";
}

}  // namespace
}  // namespace rules_a
