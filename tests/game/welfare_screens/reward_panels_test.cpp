/*
 * Checks three reward screens: the daily reward, the diamonds for levels gained, and the energy
 * buff earned by a video. Each claim is judged by the change in the player record, the redrawn
 * text and the toast of a repeated press. The daily reward depends on first_reward_flag, which a
 * reported video sets. Buff ends are saved moments compared with the game clock, so the energy
 * tests take care over when they read the time.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "game/player/ad_bridge.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/game_clock.hpp"
#include "welfare_test_support.hpp"

using namespace welfare_test;

namespace {

const std::string kDaily = "@UIDailyReward/ContentRoot/";
const std::string kLevel = "@UILevelUpgradeReward/ContentRoot/";
const std::string kEnergy = "@UIEnergy/ContentRoot/";

// Builds the full expected line. Only the amount varies, at 50 for each earlier claim; the 50
// inside the brackets is fixed text.
std::string extra(int amount) {
  return "<color=#FFFFFF>2、</color>额外深渊石x" + std::to_string(amount) + "（每领取1次福利额外深渊石+50）";
}

TEST(DailyReward, RefusedBeforeAnyAdThenPaysTheGrowingAmountOnce) {
  REQUIRE_GAME_DATA();
  auto host = boot();
  PlyPlayer& p = player();
  // A flag of 0 means no ad has been watched today, which refuses the claim and leaves the
  // button's label unchanged.
  p.first_reward_flag = 0;
  p.history_daily_reward_count = 0;
  ASSERT_TRUE(open(*host, "UIDailyReward"));
  EXPECT_EQ(text(*host, kDaily + "ExtraCount"), extra(0));
  clearToasts();
  ASSERT_TRUE(host->press(kDaily + "GetFirstRewardBtn"));
  EXPECT_EQ(toasts(), std::vector<std::string>{"今日还未观看广告"});
  EXPECT_EQ(text(*host, kDaily + "GetFirstRewardBtn/Text"), "领取");

  // Three earlier claims: 150 extra shown, the fourth pays 650.
  UIManager::Instance().CloseUI("UIDailyReward");
  host->runFrames(1);
  p.history_daily_reward_count = 3;
  p.first_reward_flag = 1;
  ASSERT_TRUE(open(*host, "UIDailyReward"));
  EXPECT_EQ(text(*host, kDaily + "ExtraCount"), extra(150));
  const eng::BigInt diamonds = p.diamond;
  ASSERT_TRUE(host->press(kDaily + "GetFirstRewardBtn"));
  // The payment is 500 plus the extra shown before the press: 500 + 3 * 50 = 650. The claim then
  // raises the count to 4, so the text moves on to 200.
  EXPECT_EQ(p.diamond - diamonds, 650);
  EXPECT_EQ(text(*host, kDaily + "GetFirstRewardBtn/Text"), "已领取");
  EXPECT_EQ(text(*host, kDaily + "ExtraCount"), extra(200));

  clearToasts();
  ASSERT_TRUE(host->press(kDaily + "GetFirstRewardBtn"));
  EXPECT_EQ(toasts(), std::vector<std::string>{"今日已领取"});
  EXPECT_EQ(p.diamond - diamonds, 650);
}

// Pays for the levels between the last one rewarded and the current one: (12 - 5) * 10 = 70. The
// claim moves the rewarded level up to 12, so a second press finds no difference and neither pays
// nor shows a toast.
TEST(LevelUpgradeReward, PaysTenDiamondsPerLevelGainedThenNothing) {
  REQUIRE_GAME_DATA();
  auto host = boot();
  PlyPlayer& p = player();
  p.level = 12;
  p.level_upgrade_reward = 5;
  ASSERT_TRUE(open(*host, "UILevelUpgradeReward"));
  EXPECT_EQ(text(*host, kLevel + "Level"), "当前奖励进度：5/12");
  EXPECT_EQ(text(*host, kLevel + "TotalDiamond"), "可领取钻石 70");
  const eng::BigInt diamonds = p.diamond;
  ASSERT_TRUE(host->press(kLevel + "GetRewardBtn"));
  EXPECT_EQ(p.diamond - diamonds, 70);
  EXPECT_EQ(text(*host, kLevel + "Level"), "当前奖励进度：12/12");
  EXPECT_EQ(text(*host, kLevel + "TotalDiamond"), "可领取钻石 0");
  clearToasts();
  ASSERT_TRUE(host->press(kLevel + "GetRewardBtn"));
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(p.diamond - diamonds, 70);
}

TEST(EnergyPanel, TimeLeftOnTheBuff) {
  REQUIRE_GAME_DATA();
  auto host = boot();
  ASSERT_TRUE(open(*host, "UIEnergy"));
  // The format changes at exactly one day: 86400 seconds read as a day count, and one second less
  // reads as a clock. 3700 seconds are 1 hour, 1 minute and 40 seconds.
  struct Case {
    bool never;
    int ahead;
    const char* shown;
  } cases[] = {{false, 3700, "01:01:40"},
               {false, 86400, "1天"},
               {false, 86399, "23:59:59"},
               // no buff running: the caption still has a value beside it
               {false, -5, "未激活"},
               {true, 0, "未激活"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    // Set just before the tick so that no second passes between.
    host->runUntil([] { return UIManager::Instance().getUIView("UIEnergy")->secondTimer < 0.1f; }, 64);
    // An end of 0 means the buff was never started, and an end five seconds ago means it ran out;
    // both must show the same text.
    player().advertise_info.energy_buff_end_time = c.never ? 0 : CommonUtil::GetCurrentTime() + c.ahead;
    // Calling the tick directly redraws the text at once, before the clock can move on and take a
    // second off the expected value.
    UIManager::Instance().getUIView("UIEnergy")->onUpdateSecond();
    EXPECT_EQ(text(*host, kEnergy + "EndTime"), c.shown);
    // The time left reads beside its caption, not over it.
    for (const std::string& f : host->layoutFaults())
      if (f.find("@UIEnergy/") != std::string::npos) ADD_FAILURE() << f;
  }
}

TEST(EnergyPanel, OnePressADayRequestsTheEnergyAd) {
  REQUIRE_GAME_DATA();
  auto host = boot();
  ScriptedAdBridge bridge;
  DataManager::Instance().gameInfo.open_ad = 1;
  PlyPlayer& p = player();
  p.advertise_info.energy_buff_watch_flag = 0;
  p.advertise_info.energy_buff_end_time = 0;
  ASSERT_TRUE(open(*host, "UIEnergy"));
  ASSERT_TRUE(host->press(kEnergy + "GetRewardBtn"));
  ASSERT_EQ(bridge.plays.size(), 1u);
  EXPECT_EQ(bridge.plays[0].adType, 3);
  bridge.reportReward();
  host->runFrames(1);
  const int now = CommonUtil::GetCurrentTime();
  EXPECT_EQ(p.advertise_info.energy_buff_watch_flag, 1);
  // The clock is read after the reward, so it may already be a second past the moment the buff was
  // counted from; the bound allows for that.
  EXPECT_GE(p.advertise_info.energy_buff_end_time, now + 86400 - 1);
  EXPECT_EQ(p.first_reward_flag == 0, false);
  host->runSeconds(1.1f);
  EXPECT_NE(text(*host, kEnergy + "EndTime"), "");

  clearToasts();
  ASSERT_TRUE(host->press(kEnergy + "GetRewardBtn"));
  EXPECT_EQ(toasts(), std::vector<std::string>{"今日已看过"});
  // The count is still 1, so the refused press asked for no second video.
  EXPECT_EQ(bridge.plays.size(), 1u);
}

// Saved moments are 32-bit second counts: a day added to an end near their
// limit stays at the limit (and is no overflow, which the sanitized build
// would stop at), with the clock anywhere up to the limit too.
TEST(EnergyPanel, AVideoNearTheEndOfTheSavedClockEndsTheBuffAtItsLimit) {
  REQUIRE_GAME_DATA();
  auto host = boot();
  ScriptedAdBridge bridge;
  DataManager::Instance().gameInfo.open_ad = 1;
  const struct {
    const char* name;
    int64_t clock;  // 0: the test's own
    int32_t end;
  } cases[] = {
      {"an end at the limit", 0, INT32_MAX},
      {"an end a second below it", 0, INT32_MAX - 1},
      {"an end a day below it", 0, INT32_MAX - 86400},
      {"an end a day and a second below it", 0, INT32_MAX - 86401},
      {"no end, the clock ten seconds before the limit", INT32_MAX - 10, 0},
      {"an end behind a clock at the limit", INT32_MAX, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A clock set here stays set for the cases after it, so those that use the test's own clock
    // must come first in the table.
    if (c.clock) DataManager::Instance().setServerTime(c.clock);
    PlyPlayer& p = player();
    // The previous case used up the day's single video, so without this the press would be
    // refused.
    p.advertise_info.energy_buff_watch_flag = 0;
    p.advertise_info.energy_buff_end_time = c.end;
    bridge.plays.clear();
    ASSERT_TRUE(open(*host, "UIEnergy"));
    ASSERT_TRUE(host->press(kEnergy + "GetRewardBtn"));
    ASSERT_EQ(bridge.plays.size(), 1u);
    const int64_t now = CommonUtil::GetCurrentTime();
    bridge.reportReward();
    host->runFrames(1);
    // The day is added to whichever is later, the old end or the clock; an end of 0 counts from
    // the clock. In 64 bits the sum cannot overflow before it is cut: INT32_MAX - 86401 gives
    // INT32_MAX - 1 uncut, INT32_MAX - 86400 lands on the limit, and anything later is held there.
    const int64_t from = c.end == 0 ? now : std::max<int64_t>(c.end, now);
    EXPECT_EQ(p.advertise_info.energy_buff_end_time, std::min<int64_t>(from + 86400, INT32_MAX));
    EXPECT_EQ(p.advertise_info.energy_buff_watch_flag, 1);
    UIManager::Instance().getUIView("UIEnergy")->onUpdateSecond();
    // With the clock at the limit the end equals the current time, so no time is left and the text
    // is not checked.
    if (p.advertise_info.energy_buff_end_time > CommonUtil::GetCurrentTime()) {
      EXPECT_NE(text(*host, kEnergy + "EndTime"), "") << "the buff runs";
    }
    UIManager::Instance().CloseUI("UIEnergy");
    host->runFrames(1);
  }
}

}  // namespace
