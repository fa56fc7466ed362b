// Welfare rewards: ad rewards, the energy buff, the idle stores, the first
// reward of the day, ad milestones, sign-in, online time, the store-rating
// reward, used gift codes and the level-up reward.
#include "rules_fixture.hpp"

namespace rules_b {
namespace {

// Adds no set-up to RulesTest, so each test that depends on master rows fills them through table()
// before it claims.
class WelfareTest : public RulesTest {};

TEST_F(WelfareTest, AdRewardPays100DiamondsUpToTheDailyCap) {
  PlyPlayer& p = player();
  EXPECT_TRUE(p.getAdvertiseReward(true));
  EXPECT_EQ(p.diamond, 100);
  EXPECT_EQ(p.advertise_info.watch_count, 1);
  EXPECT_EQ(p.advertise_info.total_watch_count, 1);
  EXPECT_EQ(p.history_advertise_count, 1);
  EXPECT_EQ(p.advertise_info.cd_time, 0);  // free: no cool-down
  EXPECT_EQ(events("OnUIAdvertiseRefresh"), 1);

  // The argument decides the cool-down, not the pay: false stamps cd_time 10 seconds ahead, yet
  // the claim adds the same 100 diamonds, which makes the 200 checked below.
  EXPECT_TRUE(p.getAdvertiseReward(false));
  EXPECT_EQ(p.advertise_info.cd_time, kNow + 10);

  // Today's count is put straight at the cap instead of watching 50 ads. total_watch_count stays
  // at 2, which shows that the cap is judged on the daily counter.
  p.advertise_info.watch_count = 50;
  clearEvents();
  clearToasts();
  EXPECT_FALSE(p.getAdvertiseReward(true));
  EXPECT_EQ(p.diamond, 200);
  EXPECT_EQ(p.advertise_info.total_watch_count, 2);
  EXPECT_EQ(events("OnSavePlayerData"), 0);
  EXPECT_EQ(toasts(), Texts{});

  // Property 14 raises the cap.
  p.property_array.set(14, PlyProperty::Create(14, eng::BigInt(2)));
  // The property adds its value to the cap, 50 + 2 = 52, so the count goes from 50 to 51 to 52 and
  // the third claim is refused.
  EXPECT_TRUE(p.getAdvertiseReward(true));
  EXPECT_TRUE(p.getAdvertiseReward(true));
  EXPECT_FALSE(p.getAdvertiseReward(true));
}

TEST_F(WelfareTest, EnergyBuffLastsADayAndLengthensARunningOne) {
  struct Case {
    const char* name;
    int endTime;
    int expected;
  };
  // The day is added to the later of now and the old end. A buff with 3 hours left ends in 27
  // hours, while one that ended 5000 seconds ago starts from now and loses nothing to the gap.
  const std::vector<Case> cases = {
      {"never taken", 0, kNow + 86400},
      {"3 hours left", kNow + 3 * 3600, kNow + 27 * 3600},
      {"ended long ago", kNow - 5000, kNow + 86400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The claim leaves energy_buff_watch_flag at 1, so without a new player the next case would be
    // refused.
    freshPlayer();
    PlyPlayer& p = player();
    p.advertise_info.energy_buff_end_time = c.endTime;
    EXPECT_TRUE(p.getEnergyBuff());
    EXPECT_EQ(p.advertise_info.energy_buff_end_time, c.expected);
    EXPECT_EQ(p.advertise_info.energy_buff_watch_flag, 1);
    EXPECT_EQ(p.history_advertise_count, 1);
    EXPECT_FALSE(p.getEnergyBuff());  // once a day
    EXPECT_EQ(p.advertise_info.energy_buff_end_time, c.expected);
  }
}

// ---- idle stores ----

class IdleStoreTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    // Each map pays its own coin per kill so that the tests see which one paid.
    table(
        "MstMap",
        {row("MstMap", {{"id", 1}, {"total_level", 0}, {"level_range", 100}, {"base_coin", 1.0}}),
         row("MstMap", {{"id", 2},
                        {"total_level", 100},
                        {"level_range", 80},
                        {"base_coin", 0.0},
                        {"add_coin", 1.0},
                        {"random_reward_array",
                         Json::array({{{"type", 1}, {"model_id", 1001}, {"rate", 10000}, {"count", 2}}})}})});
    PlyPlayer& p = player();
    // Far enough for both stores to run: level 49 of this map is still too early for the auto box.
    // Tests of the stage itself lower the level.
    p.choose_map_id = 1;
    p.choose_map_level = 60;
  }
};

TEST_F(IdleStoreTest, AutoBoxAccruesWholeTenMinutePeriods) {
  PlyPlayer& p = player();
  p.choose_map_time = 12;
  p.checkAutoBoxReward();  // first look: stamps the time
  EXPECT_EQ(p.auto_box_time, kNow);
  EXPECT_EQ(p.auto_box_coin, 0);

  // 25 minutes hold two whole periods, 1200 seconds. The stamp moves on by those 20 minutes and
  // not to now, so the remaining 5 minutes still count toward the next period.
  p.auto_box_time = kNow - 25 * 60;
  clearEvents();
  p.checkAutoBoxReward();
  EXPECT_EQ(p.auto_box_coin, 10000);  // ceil(1200 / 12 × 100) kills at 1 coin
  EXPECT_EQ(p.auto_box_time, kNow - 5 * 60);
  EXPECT_EQ(events("OnSavePlayerData"), 1);

  p.checkAutoBoxReward();  // 5 minutes toward the next period: nothing
  EXPECT_EQ(p.auto_box_coin, 10000);

  // The argument multiplies the payout, 10000 × 3. The claim empties the store, and an empty store
  // refuses the next claim.
  EXPECT_TRUE(p.getAutoBoxReward(3));
  EXPECT_EQ(p.coin, 30000);
  EXPECT_EQ(p.auto_box_coin, 0);
  EXPECT_FALSE(p.getAutoBoxReward(1));
}

TEST_F(IdleStoreTest, AutoBoxReferenceMap) {
  struct Case {
    const char* name;
    int chooseId, chooseLevel, chooseTime, passTime;
    long coin;  // after one 600-s period
  };
  // A chosen clear time takes the chosen level, with 7 seconds as the least. Without one,
  // pass_max_map_time is used with the level before the chosen one: level 29 of map 2 pays 29
  // coins for each of 600 / 10 × 100 = 6000 kills. Before level 1 of map 2 comes the last level of
  // map 1, at 1 coin.
  const std::vector<Case> cases = {
      // Map 1 pays 1 a kill, map 2 pays its level.
      {"chosen map with a clear time", 1, 60, 12, 0, 5000},
      {"chosen time raised to 7", 1, 60, 3, 0, 8572},  // ceil(600 / 7 × 100)
      {"level below the chosen one", 2, 30, 0, 10, 29 * 6000},
      {"first level: last level of the map before", 2, 1, 0, 10, 6000},
      {"no clear time: nothing accrues", 2, 30, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshPlayer();
    PlyPlayer& p = player();
    p.choose_map_id = c.chooseId;
    p.choose_map_level = c.chooseLevel;
    p.choose_map_time = c.chooseTime;
    p.pass_max_map_time = c.passTime;
    // Exactly one period back. A stamp of 0 would count as the first look and accrue nothing.
    p.auto_box_time = kNow - 600;
    p.checkAutoBoxReward();
    EXPECT_EQ(p.auto_box_coin, c.coin);
    // Holds for the case without a clear time too: its period is used up although it paid no
    // coins.
    EXPECT_EQ(p.auto_box_time, kNow);
  }
}

// The hook store opens somewhere above level 9 and by level 49, the auto box later still. Before
// its stage a store leaves its time at 0, so the wait earns nothing once it opens.
TEST_F(IdleStoreTest, IdleStoresWaitForTheirStage) {
  PlyPlayer& p = player();
  p.choose_map_level = 9;
  p.choose_map_time = 12;
  p.checkHookReward();
  EXPECT_EQ(p.hook_time, 0);
  p.choose_map_level = 49;
  p.checkAutoBoxReward();
  EXPECT_EQ(p.auto_box_time, 0);
  p.checkHookReward();
  EXPECT_EQ(p.hook_time, kNow);
}

TEST_F(IdleStoreTest, HookStoreHoldsAtMost1440Minutes) {
  PlyPlayer& p = player();
  p.choose_map_id = 2;
  p.choose_map_level = 5;
  p.choose_map_time = 12;
  p.hook_reward_count = 1400;
  // 90 minutes have passed but there is room for 1440 - 1400 = 40. Coins and item rolls are worked
  // out from those 40, and the other 50 minutes are lost because the stamp moves to now.
  p.hook_time = kNow - 90 * 60;
  p.checkHookReward();
  EXPECT_EQ(p.hook_reward_count, 1440);
  EXPECT_EQ(p.hook_time, kNow);
  // floor(40 × 60 × 0.3 / 12) = 60 waves of 51 kills at 5 coins.
  EXPECT_EQ(p.hook_coin, 3060 * 5);
  // 40 rolls of the map's rewards pile up in one entry.
  ASSERT_EQ(p.hook_item_array.size(), 1u);
  // One roll for each credited minute, 2 items a roll.
  EXPECT_EQ(p.hook_item_array.at(1001).count, 80);

  p.hook_time = kNow - 600;
  p.checkHookReward();  // full: time moves on, nothing more
  EXPECT_EQ(p.hook_coin, 3060 * 5);
  EXPECT_EQ(p.hook_time, kNow);

  // The multiplier applies to items as well as coins, 80 × 3 = 240. Clearing the minute count
  // makes room for the store to fill again.
  EXPECT_TRUE(p.getHookReward(3));
  EXPECT_EQ(p.coin, 3060 * 5 * 3);
  EXPECT_EQ(p.getItemCount(1001), 240);
  EXPECT_EQ(p.hook_reward_count, 0);
  EXPECT_EQ(p.hook_coin, 0);
  EXPECT_TRUE(p.hook_item_array.empty());
  EXPECT_FALSE(p.getHookReward(3));
}

// Unlike the auto box, which accrues nothing without a clear time, this store falls back to a
// default wave time and still pays.
TEST_F(IdleStoreTest, HookStoreWithoutAClearTimeUsesTheFirstMap) {
  PlyPlayer& p = player();
  p.hook_time = kNow - 10 * 60;
  p.checkHookReward();
  // Map 1 level 1, 10 s a wave: floor(10 × 60 × 0.3 / 10) = 18 waves of 51 kills.
  EXPECT_EQ(p.hook_coin, 18 * 51);
  EXPECT_EQ(p.hook_reward_count, 10);
  // Map 1 has no random_reward_array, so its minutes bring coins alone.
  EXPECT_TRUE(p.hook_item_array.empty());
}

// ---- daily habits ----

TEST_F(WelfareTest, FirstRewardGrowsBy50PerClaim) {
  // A row of default values is enough, but it has to exist: the claim is refused without it, as
  // the next test shows.
  table("MstParam", {row("MstParam")});
  PlyPlayer& p = player();
  EXPECT_FALSE(p.getFirstReward());
  EXPECT_EQ(toasts(), (Texts{"今日还未观看广告"}));
  // The flag goes from 0, no ad watched, to 1, ready to claim, to 2, claimed. A new day resets it
  // to 0 but keeps history_daily_reward_count, from which the pay grows: 500 + 50 × 2 = 600 on the
  // third claim.
  for (long expected : {500, 550, 600}) {
    p.first_reward_flag = 1;
    const eng::BigInt before = p.diamond;
    ASSERT_TRUE(p.getFirstReward());
    EXPECT_EQ(p.diamond - before, expected);
    EXPECT_EQ(p.first_reward_flag, 2);
    clearToasts();
    EXPECT_FALSE(p.getFirstReward());
    EXPECT_EQ(toasts(), (Texts{"今日已领取"}));
    p.onCrossDay();
    EXPECT_EQ(p.first_reward_flag, 0);
  }
  EXPECT_EQ(p.history_daily_reward_count, 3);
}

TEST_F(WelfareTest, FirstRewardNeedsTheParameterRow) {
  player().first_reward_flag = 1;
  EXPECT_FALSE(player().getFirstReward());
  // A refused claim leaves the flag at 1, so the reward is not used up.
  EXPECT_EQ(player().first_reward_flag, 1);
  EXPECT_EQ(player().diamond, 0);
}

TEST_F(WelfareTest, SignInRunsThroughThirtyDays) {
  std::vector<Json> days;
  for (int id = 1; id <= 30; ++id)
    days.push_back(row("MstSign", {{"id", id}, {"reward", Json::array({element(1, 6000, id)})}}));
  table("MstSign", days);
  table("MstTask", {row("MstTask", {{"id", 5}, {"finish_type", 5}})});
  struct Case {
    int count;
    long diamonds;
  };
  // The row is the count modulo 30, plus 1: 29 gives day 30, 30 wraps to day 1, and 61 gives day
  // 2. The count itself keeps growing past 30.
  for (const Case& c : {Case{0, 1}, Case{29, 30}, Case{30, 1}, Case{61, 2}}) {
    SCOPED_TRACE(c.count);
    freshPlayer();
    PlyPlayer& p = player();
    p.sign_reward_count = c.count;
    EXPECT_TRUE(p.signReward());
    EXPECT_EQ(p.diamond, c.diamonds);
    EXPECT_EQ(p.sign_reward_count, c.count + 1);
    EXPECT_EQ(p.sign_reward_flag, 1);
    EXPECT_EQ(p.task_array.at(5).progress, 1);
    EXPECT_FALSE(p.signReward());  // once a day
    EXPECT_EQ(p.diamond, c.diamonds);
  }
}

TEST_F(WelfareTest, OnlineRewardsCountSecondsOnceADay) {
  table("MstOnlineReward",
        {row("MstOnlineReward",
             {{"id", 3}, {"time", 600}, {"reward_array", Json::array({element(1, 6000, 20)})}})});
  table("MstTask", {row("MstTask", {{"id", 6}, {"finish_type", 6}})});
  PlyPlayer& p = player();
  // The limit is inclusive: 599 seconds fall short of the row's 600, and 600 are enough.
  p.daily_online_time = 599;
  EXPECT_FALSE(p.getOnlineReward(3));
  EXPECT_EQ(toasts(), (Texts{"条件不满足"}));
  p.daily_online_time = 600;
  EXPECT_TRUE(p.getOnlineReward(3));
  EXPECT_EQ(p.diamond, 20);
  EXPECT_EQ(p.task_array.at(6).progress, 1);
  EXPECT_FALSE(p.getOnlineReward(3));
  // No row has id 4, so the claim is refused and pays nothing.
  EXPECT_FALSE(p.getOnlineReward(4));
  EXPECT_EQ(p.diamond, 20);
  // The new day forgets which rewards were taken, so id 3 can be claimed again.
  p.onCrossDay();
  p.daily_online_time = 700;
  EXPECT_TRUE(p.getOnlineReward(3));
}

TEST_F(WelfareTest, AdMilestonesNeedTodaysCount) {
  table("MstAccumulativeAdvertise",
        {row("MstAccumulativeAdvertise",
             {{"id", 2}, {"need_count", 5}, {"reward", Json::array({element(1, 6000, 30)})}})});
  PlyPlayer& p = player();
  p.advertise_info.watch_count = 4;
  EXPECT_FALSE(p.getAccumulativeAdvertiseReward(2));
  EXPECT_EQ(toasts(), (Texts{"条件不满足"}));
  p.advertise_info.watch_count = 5;
  EXPECT_TRUE(p.getAccumulativeAdvertiseReward(2));
  EXPECT_FALSE(p.getAccumulativeAdvertiseReward(2));
  EXPECT_FALSE(p.getAccumulativeAdvertiseReward(8));
  EXPECT_EQ(p.diamond, 30);
  // A granted claim records its id, which blocks the repeat. The refused ones, the repeat and the
  // unknown id 8, add no entry.
  EXPECT_EQ(p.accumulative_advertise_array, (std::vector<int>{2}));
}

TEST_F(WelfareTest, OneTimeRewards) {
  PlyPlayer& p = player();
  EXPECT_TRUE(p.getTapReward());
  EXPECT_EQ(p.diamond, 3000);
  EXPECT_EQ(p.tap_reward_flag, 2);
  EXPECT_FALSE(p.getTapReward());
  EXPECT_EQ(p.diamond, 3000);

  EXPECT_TRUE(p.canUseActiveCode("GIFT1"));
  p.useActiveCode("GIFT1");
  // Using a code twice keeps one entry. Codes are compared with their case, so "gift1" remains
  // usable.
  p.useActiveCode("GIFT1");
  EXPECT_FALSE(p.canUseActiveCode("GIFT1"));
  EXPECT_TRUE(p.canUseActiveCode("gift1"));
  EXPECT_EQ(p.active_code_array, (std::vector<std::string>{"GIFT1"}));
}

TEST_F(WelfareTest, LevelUpRewardPaysTenPerLevelGained) {
  PlyPlayer& p = player();
  p.level = 57;
  // level_upgrade_reward holds the level already paid for: (57 - 50) × 10 = 70. The claim raises
  // it to 57, so a repeat finds no gain and level 58 adds just 10.
  p.level_upgrade_reward = 50;
  EXPECT_TRUE(p.getLevelUpgradeReward());
  EXPECT_EQ(p.diamond, 70);
  EXPECT_EQ(p.level_upgrade_reward, 57);
  EXPECT_FALSE(p.getLevelUpgradeReward());
  p.level = 58;
  EXPECT_TRUE(p.getLevelUpgradeReward());
  EXPECT_EQ(p.diamond, 80);
}

}  // namespace
}  // namespace rules_b
