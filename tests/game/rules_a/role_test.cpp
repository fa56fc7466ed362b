// Role properties, forms, the role star, bloodlines, bullets, the two
// upgrade tracks and the collections.
#include <vector>

#include "rules_a_fixture.hpp"

namespace rules_a {
namespace {

// Adds one task that role-property upgrades advance and the five items that bullets are paid with.
// Events raised by the set-up are cleared, so tests can count saves from zero.
class RoleTest : public RulesATest {
 protected:
  void SetUp() override {
    RulesATest::SetUp();
    table("MstTask", {row("MstTask", {{"id", 1}, {"finish_type", 7}})});
    std::vector<Json> items;
    for (int id = 11001; id <= 11005; ++id) items.push_back(row("MstItem", {{"id", id}}));
    table("MstItem", items);
    player().recalculate(true);
    clearEvents();
  }
  eng::BigInt taskProgress() {
    // The entry may not exist before the first progress is made, and a missing one counts as 0.
    const PlyTask* t = player().task_array.find(1);
    return t ? t->progress : eng::BigInt(0);
  }
  // Builds the whole expected toast list: null stands for no toast and a text for exactly that
  // one. Comparing against it also catches extra toasts.
  std::vector<std::string> only(const char* text) {
    return text ? std::vector<std::string>{text} : std::vector<std::string>{};
  }
};

// Rows 1..10 of the role-property table: level n costs 10 × n coins for
// every type and gives n × 100 health for type 2.
std::vector<Json> rolePropertyRows(int n) {
  std::vector<Json> rows;
  for (int id = 1; id <= n; ++id) {
    Json r = row("MstRoleProperty", {{"id", id}});
    // The purchased type selects its own cost column, so all seven are filled with the same price.
    for (const char* k : {"attack", "health", "attack_speed", "critical_rate", "critical_damage",
                          "double_skill", "three_skill"}) {
      r[std::string(k) + "_cost_coin"] = 10.0 * id;
    }
    r["health_point"] = 100.0 * id;
    rows.push_back(r);
  }
  return rows;
}

TEST_F(RoleTest, RolePropertyBuysWhatTheCoinsPayAndCountsTheRequest) {
  table("MstRoleProperty", rolePropertyRows(20));
  player().role_property_level_array.set(1, 5);
  // The 215 coins pay 60 + 70 + 80 = 210 and leave 5, too little for level 9 at 90. Of the ten
  // levels asked for, three are bought.
  player().coin = 60 + 70 + 80 + 5;  // levels 6 to 8
  ASSERT_TRUE(player().upgradeRoleProperty(1, 10));
  EXPECT_EQ(player().role_property_level_array.at(1), 8);
  EXPECT_EQ(player().coin, 5);
  EXPECT_EQ(toasts(), only("货币不足")) << "a partial buy shows its shortfall and still succeeds";
  EXPECT_EQ(taskProgress(), 10) << "the task counts the levels asked for";
  EXPECT_EQ(events("OnSavePlayerData"), 1);

  clearToasts();
  // When not even one level can be paid the call fails, and the task does not count the request.
  EXPECT_FALSE(player().upgradeRoleProperty(1, 1));
  EXPECT_EQ(toasts(), only("货币不足"));
  EXPECT_EQ(taskProgress(), 10);

  // A count below 1 buys one level and counts as one.
  player().coin = 1000;
  ASSERT_TRUE(player().upgradeRoleProperty(1, 0));
  EXPECT_EQ(player().role_property_level_array.at(1), 9);
  ASSERT_TRUE(player().upgradeRoleProperty(1, -5));
  // The cost of levels 9 and 10 is 90 + 100, well within the 1000 coins. Each odd request adds 1
  // to the task, taking it from 10 to 12.
  EXPECT_EQ(player().role_property_level_array.at(1), 10);
  EXPECT_EQ(taskProgress(), 12) << "a negative request never takes progress back";
}

TEST_F(RoleTest, RolePropertyLevelsFeedTheirProperty) {
  table("MstRoleProperty", rolePropertyRows(3));
  const eng::BigInt health = player().getPropertyValue(3);
  player().coin = 10 + 20;
  ASSERT_TRUE(player().upgradeRoleProperty(2, 2));
  // Type 2 feeds property 3. Level 2 gives 200 from its own row, not 100 + 200, so the rows hold
  // totals and are not added up.
  EXPECT_EQ(player().getPropertyValue(3), health + 200) << "the value of the level reached";
}

TEST_F(RoleTest, ARowWithoutACostOrValueEndsThePurchaseSilently) {
  // The two rows fail for different reasons: row 1 has no price for type 1, row 2 no health for
  // type 2. Either one ends the purchase before coins are taken.
  Json free = row("MstRoleProperty", {{"id", 1}, {"attack_cost_coin", 0.0}});
  Json worthless = row("MstRoleProperty", {{"id", 2}, {"health_point", 0.0}});
  table("MstRoleProperty", {free, worthless});
  player().coin = 100;
  player().role_property_level_array.erase(1);
  EXPECT_FALSE(player().upgradeRoleProperty(1, 1));
  EXPECT_TRUE(player().role_property_level_array.contains(1)) << "a missing type is entered at level 0";
  EXPECT_EQ(player().role_property_level_array.at(1), 0);
  // At level 1 the next row is row 2, the one without a value. Asking for three levels does not
  // carry the purchase past it.
  player().role_property_level_array.set(2, 1);
  EXPECT_FALSE(player().upgradeRoleProperty(2, 3));
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(player().coin, 100);
}

TEST_F(RoleTest, RoleFormUnlockChecksInOrderAndChoosingDerives) {
  table("MstRoleForm", {row("MstRoleForm", {{"id", 1},
                                            {"need_level", 5},
                                            {"cost_coin", 100},
                                            {"cost_item", 3},
                                            {"property1", triple(1, 1, 999)}})});
  struct Case {
    const char* name;
    int level;
    long coin;
    int item;
    const char* toast;
  };
  // Each case meets the checks before the one it names and misses that one. The first also lacks
  // coins and items, yet shows the level text alone.
  const Case refusals[] = {
      {"level first", 4, 0, 0, "境界不足"},
      {"then coins", 5, 99, 0, "货币不足"},
      {"then the form item", 5, 100, 2, "材料不足"},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.name);
    player().level = c.level;
    player().coin = c.coin;
    player().item_array.clear();
    player().addItem(1, c.item);
    clearToasts();
    EXPECT_FALSE(player().unlockRoleForm(1));
    EXPECT_EQ(toasts(), only(c.toast));
  }
  clearToasts();
  EXPECT_FALSE(player().unlockRoleForm(2));
  EXPECT_EQ(toasts(), only("已达最大等级")) << "no form row";

  // Brings the two form items left by the last case to the three that the form costs. Level and
  // coins are already enough.
  player().addItem(1, 1);
  const eng::BigInt attack = player().getPropertyValue(1);
  player().property_array.clear();  // would be rebuilt by a derivation
  ASSERT_TRUE(player().unlockRoleForm(1));
  EXPECT_EQ(player().coin, 0);
  EXPECT_EQ(player().getItemCount(1), 0);
  EXPECT_EQ(player().role_form_id, 0) << "unlocking does not choose";
  EXPECT_TRUE(player().property_array.empty()) << "unlocking does not derive";
  EXPECT_FALSE(player().unlockRoleForm(1)) << "already unlocked";

  ASSERT_TRUE(player().useRoleForm(1));
  EXPECT_EQ(player().role_form_id, 1);
  // The form's 999 would show here if it were added. The array was emptied above, so the old value
  // also shows that choosing a form derived the properties again.
  EXPECT_EQ(player().getPropertyValue(1), attack) << "forms feed no property";
  // Form 3 was never unlocked, and a form has to be unlocked before it can be chosen.
  EXPECT_FALSE(player().useRoleForm(3));
  EXPECT_TRUE(player().removeRoleForm());
  EXPECT_EQ(player().role_form_id, 0);
}

TEST_F(RoleTest, RoleStarChecksLevelThenItemThenCoins) {
  table("MstRoleStar",
        {row("MstRoleStar", {{"id", 1}, {"need_level", 10}, {"cost_coin", 50}, {"cost_item_count", 2}})});
  struct Case {
    const char* name;
    int level;
    long coin;
    int item;
    const char* toast;
  };
  // The second case has neither enough items nor any coins and shows the item text, which puts the
  // item check first. The form unlock above checks these two the other way round.
  const Case refusals[] = {
      {"level", 9, 50, 2, "条件不满足"},
      {"item before coins", 10, 0, 1, "材料不足"},
      {"coins", 10, 49, 2, "货币不足"},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.name);
    player().level = c.level;
    player().coin = c.coin;
    player().item_array.clear();
    player().addItem(1, c.item);
    clearToasts();
    EXPECT_FALSE(player().upgradeRoleStar());
    EXPECT_EQ(toasts(), only(c.toast));
    EXPECT_EQ(player().role_star_level, 0);
  }
  // The last refusal left level 10 and two items, so the missing coin was all that stood in the
  // way.
  player().coin = 50;
  ASSERT_TRUE(player().upgradeRoleStar());
  EXPECT_EQ(player().role_star_level, 1);
  EXPECT_EQ(player().coin, 0);
  EXPECT_EQ(player().getItemCount(1), 0);
  clearToasts();
  // There is no row 2. Here the end of the table is silent, while an unknown form shows the
  // maximum-level text.
  EXPECT_FALSE(player().upgradeRoleStar()) << "the top";
  EXPECT_TRUE(toasts().empty());
}

TEST_F(RoleTest, BloodlinePointsResetAndRefund) {
  player().level = 10;
  const eng::BigInt bare = player().getPropertyValue(7);
  // Level 10 gives ten points, spent here as 4, 3 and 3 over three kinds. The eleventh is refused
  // below, even for a kind not yet learned.
  for (int kind : {1, 1, 1, 1, 2, 2, 2, 3, 3, 3}) ASSERT_TRUE(player().upgradeBlood(kind));
  EXPECT_EQ(player().getBloodUseLevel(), 10);
  EXPECT_EQ(player().getBloodTotalLevel(), 10);
  EXPECT_EQ(player().getPropertyValue(7), bare + 4 * 200) << "kind 1 feeds property 7";
  EXPECT_FALSE(player().upgradeBlood(4));
  EXPECT_EQ(toasts(), only("天赋点不够"));

  clearToasts();
  // One diamond below the price of 300. The refusal must leave all ten points spent.
  player().diamond = 299;
  EXPECT_FALSE(player().resetBlood());
  EXPECT_EQ(toasts(), only("货币不足"));
  EXPECT_EQ(player().getBloodUseLevel(), 10);

  player().diamond = 300;
  // The star is set by hand to show that a reset clears levels and keeps stars.
  player().blood_array.at(2).star = 4;
  clearToasts();
  ASSERT_TRUE(player().resetBlood());
  EXPECT_EQ(player().diamond, 0);
  EXPECT_EQ(player().getItemCount(1), 50);
  EXPECT_EQ(toasts().size(), 1u) << "the refund's gain toast";
  EXPECT_EQ(player().getBloodUseLevel(), 0);
  EXPECT_EQ(player().blood_array.at(2).star, 4) << "stars stay";
  EXPECT_EQ(player().getPropertyValue(7), bare);
  // Spends ten points again to prove that the reset freed all of them and not just the counter
  // shown.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(player().upgradeBlood(5));

  player().blood_array.clear();
  clearToasts();
  // The diamonds are at 0 here as well, yet the text is about having learned nothing. That check
  // therefore comes before the price.
  EXPECT_FALSE(player().resetBlood());
  EXPECT_EQ(toasts(), only("暂未学习任何天赋点，无法遗忘"));
}

TEST_F(RoleTest, BloodlineCapsByKind) {
  // High enough that the points never run out before the cap of 99999, so the cap alone can
  // refuse.
  player().level = 200000;
  struct Case {
    int kind;
    int cap;
  };
  for (const Case& c : {Case{1, 99999}, Case{2, 99999}, Case{3, 100}, Case{6, 100}, Case{9, 100}}) {
    SCOPED_TRACE(c.kind);
    PlyBlood blood = PlyBlood::Create(c.kind);
    // Starts one below the cap: the first upgrade reaches it and the second is refused. Kinds 1
    // and 2 end at 99999, the others tried here at 100.
    blood.level = c.cap - 1;
    player().blood_array.clear();
    player().blood_array.set(c.kind, blood);
    clearToasts();
    EXPECT_TRUE(player().upgradeBlood(c.kind));
    EXPECT_FALSE(player().upgradeBlood(c.kind));
    EXPECT_EQ(player().blood_array.at(c.kind).level, c.cap);
    EXPECT_EQ(toasts(), only("已达最大等级"));
  }
}

TEST_F(RoleTest, BloodlineStarsCostTheStarMaterialOnly) {
  PlyBlood blood = PlyBlood::Create(2);
  blood.star = 4;
  player().blood_array.set(2, blood);
  // The step from star 4 to 5 takes all 50, and a first star takes 10, so star n costs 10 × n in
  // these cases.
  player().addItem(1002, 50);
  ASSERT_TRUE(player().upgradeBloodStar(2));
  EXPECT_EQ(player().blood_array.at(2).star, 5);
  EXPECT_EQ(player().getItemCount(1002), 0);
  EXPECT_EQ(player().getBloodStarCostCoin(6), 0);

  EXPECT_FALSE(player().upgradeBloodStar(4)) << "a new kind's first star costs 10";
  EXPECT_EQ(toasts(), only("材料不足"));
  // A refused first star leaves no entry behind. Once paid, the new entry has star 1 and level 0,
  // so stars do not need learned points.
  EXPECT_FALSE(player().blood_array.contains(4));
  player().addItem(1002, 10);
  ASSERT_TRUE(player().upgradeBloodStar(4));
  EXPECT_EQ(player().blood_array.at(4).star, 1);
  EXPECT_EQ(player().blood_array.at(4).level, 0);

  player().blood_array.at(4).star = 100;
  // Plenty of material, so the refusal at star 100 comes from the cap and not from a shortage.
  player().addItem(1002, 5000);
  clearToasts();
  EXPECT_FALSE(player().upgradeBloodStar(4));
  EXPECT_EQ(toasts(), only("已达最大等级"));
}

TEST_F(RoleTest, BulletsRiseOnTheirOwnItemUntilTheTableEnds) {
  // Bullet 11001 reads the columns ending in 1 and 11002 those ending in 2. The row id is the
  // level to be reached.
  table("MstBullet", {row("MstBullet", {{"id", 1}, {"cost_1", 4}, {"param_1", 150}, {"cost_2", 0}}),
                      row("MstBullet", {{"id", 2}, {"cost_1", 6}, {"param_1", 300}})});
  EXPECT_EQ(player().getBulletValue(11001), 0) << "level 0 has no row";
  player().addItem(11001, 9);
  ASSERT_TRUE(player().upgradeBullet(11001));
  EXPECT_EQ(player().getItemCount(11001), 5) << "row 1 costs 4 of the bullet's own item";
  EXPECT_EQ(player().getBulletValue(11001), 150);
  EXPECT_FALSE(player().upgradeBullet(11001));
  EXPECT_EQ(toasts(), only("材料不足"));
  // Row 2 costs 6 and the first upgrade left 5, so one more item is enough. The value then becomes
  // 300, that of row 2 alone.
  player().addItem(11001, 1);
  ASSERT_TRUE(player().upgradeBullet(11001));
  EXPECT_EQ(player().getBulletValue(11001), 300);

  clearToasts();
  EXPECT_FALSE(player().upgradeBullet(11001)) << "no row 3";
  EXPECT_EQ(toasts(), only("已达最大等级"));
  clearToasts();
  player().addItem(11002, 10);
  EXPECT_FALSE(player().upgradeBullet(11002)) << "a cost of 0 closes the level";
  EXPECT_EQ(toasts(), only("已达最大等级"));
}

TEST_F(RoleTest, TracksAndCollectionsOpenInOrder) {
  table(
      "MstTimeSystem",
      {row("MstTimeSystem", {{"id", 1}, {"need_time", 10}, {"cost_coin", 5}, {"property", triple(1, 1, 11)}}),
       row("MstTimeSystem",
           {{"id", 2}, {"need_time", 20}, {"cost_coin", 5}, {"property", triple(1, 1, 22)}})});
  table("MstAdvertiseProperty",
        {row("MstAdvertiseProperty", {{"id", 1}, {"need_count", 3}, {"cost_item", 2}, {"cost_coin", 5}})});
  table("MstCollect", {row("MstCollect", {{"id", 1}, {"type", 2}, {"level", 1}, {"need_coin", 7}}),
                       row("MstCollect", {{"id", 2}, {"type", 2}, {"level", 2}, {"need_coin", 7}}),
                       row("MstCollect", {{"id", 3}, {"type", 1}, {"level", 1}, {"need_coin", 7}})});
  // Read while the time system is still at level 0. The level is set by hand below, so the later
  // sum has to include row 1 too.
  const eng::BigInt attack = player().getPropertyValue(1);

  player().time_system_level = 1;
  // Level 3 has no row either, but the text asks for the previous level first. The order check
  // comes before the row lookup.
  EXPECT_FALSE(player().upgradeTimeSystem(3));
  EXPECT_EQ(toasts(), only("请先解锁上一级"));
  player().time_system_energy = 19;
  player().coin = 5;
  clearToasts();
  EXPECT_FALSE(player().upgradeTimeSystem(2));
  EXPECT_EQ(toasts(), only("条件不满足"));
  player().time_system_energy = 25;
  player().coin = 4;
  clearToasts();
  EXPECT_FALSE(player().upgradeTimeSystem(2));
  EXPECT_EQ(toasts(), only("货币不足"));
  player().coin = 5;
  ASSERT_TRUE(player().upgradeTimeSystem(2));
  EXPECT_EQ(player().time_system_level, 2);
  // The energy is spent, unlike the watch count further down: 25 less the 20 needed leaves 5.
  EXPECT_EQ(player().time_system_energy, 5);
  EXPECT_EQ(player().coin, 0);
  EXPECT_EQ(player().getPropertyValue(1), attack + 11 + 22) << "every level up to the reached one counts";
  EXPECT_FALSE(player().upgradeTimeSystem(3)) << "no row";

  player().advertise_info.total_watch_count = 3;
  // Coins are plentiful on purpose, so the refusal can only come from holding one of the two items
  // needed.
  player().coin = 100;
  player().addItem(1006, 1);
  clearToasts();
  EXPECT_FALSE(player().upgradeAdvertiseProeprty(1));
  EXPECT_EQ(toasts(), only("货币不足")) << "the item shortfall shows the currency text";
  player().addItem(1006, 1);
  ASSERT_TRUE(player().upgradeAdvertiseProeprty(1));
  EXPECT_EQ(player().coin, 95);
  EXPECT_EQ(player().getItemCount(1006), 0);
  EXPECT_EQ(player().advertise_info.total_watch_count, 3) << "watches are not spent";

  clearToasts();
  // The arguments are the type and the level wanted. Type 2 raises the ring level and type 1 the
  // equip level, and the two tracks advance apart.
  ASSERT_TRUE(player().buyCollect(2, 1));
  EXPECT_EQ(player().collect_ring_level, 1);
  EXPECT_EQ(player().collect_equip_level, 0);
  // The ring level is 1, so level 3 skips one and is refused for its order, although it has no
  // row.
  EXPECT_FALSE(player().buyCollect(2, 3));
  EXPECT_EQ(toasts(), only("请先购买上一件"));
  player().coin = 6;
  clearToasts();
  EXPECT_FALSE(player().buyCollect(1, 1));
  EXPECT_EQ(toasts(), only("货币不足"));
  player().coin = 7;
  ASSERT_TRUE(player().buyCollect(1, 1));
  EXPECT_EQ(player().collect_equip_level, 1);
  clearToasts();
  EXPECT_FALSE(player().buyCollect(1, 2)) << "no row";
  EXPECT_TRUE(toasts().empty());
}

}  // namespace
}  // namespace rules_a
