/*
 * Checks the watch-an-ad screen and the list of milestones for ads watched. The tests set the
 * player's advertise_info and the server's ad switch directly, press the buttons, and let
 * ScriptedAdBridge stand in for the video player: it records each requested play, and the reward
 * arrives when the test calls reportReward. A frame is run after each report before the balance
 * and the counters are read. The milestone tests go through a fixture that names list cells by
 * their table id.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "game/player/ad_bridge.hpp"
#include "game/player/ply_property.hpp"
#include "game/screens/lobby/ui_accumulative_advertise_view.hpp"
#include "game/shell/common_util.hpp"
#include "welfare_test_support.hpp"

using namespace welfare_test;

namespace {

const std::string kAd = "@UIAdvertise/ContentRoot/";
const std::string kMilestone =
    "@UIAccumulativeAdvertise/ContentRoot/AccumulativeAdvertisePanel/AccumulativeAdvertiseList/"
    "AccumulativeAdvertiseListView/AccumulativeAdvertiseListContent/Milestone";

// Replaces the whole property entry, so a value set earlier is not added to. Property 14 raises
// the daily cap: 0 leaves it at 50, and 20 makes it 70.
void setProp(int id, long value) { player().property_array.set(id, PlyProperty::Create(id, eng::BigInt(value))); }
// Call this after boot, since it writes into the live game info.
void adsOn(bool on) { DataManager::Instance().gameInfo.open_ad = on ? 1 : 0; }

TEST(WatchAd, CountReadsTodaysWatchesAgainstTheCapWithTheBonus) {
  REQUIRE_GAME_DATA();
  auto host = boot();
  setProp(14, 0);
  player().advertise_info.watch_count = 0;
  ASSERT_TRUE(open(*host, "UIAdvertise"));
  EXPECT_EQ(text(*host, kAd + "AdvertiseCount"), "今日剩余次数 50/50");
  setProp(14, 20);
  // The property is written directly, with no press or reopening, so the test gives the open
  // screen a little over a second to read it again.
  host->runSeconds(1.1f);
  EXPECT_EQ(text(*host, kAd + "AdvertiseCount"), "今日剩余次数 70/70");
  // Past the cap (a bonus that shrank) nothing is left, never a negative count.
  player().advertise_info.watch_count = 80;
  host->runSeconds(1.1f);
  EXPECT_EQ(text(*host, kAd + "AdvertiseCount"), "今日剩余次数 0/70");
}

// Each case fails one check fewer than the one before: the first breaks all three rules, the
// second the cap and the switch, the third only the switch. The toast therefore shows which check
// runs first.
TEST(WatchAd, RefusalsComeInOrderAndRequestNoAd) {
  REQUIRE_GAME_DATA();
  auto host = boot();
  ScriptedAdBridge bridge;
  setProp(14, 0);
  ASSERT_TRUE(open(*host, "UIAdvertise"));
  const int now = CommonUtil::GetCurrentTime();
  struct Case {
    int cdAhead;
    int watched;
    bool ads;
    const char* toast;
  } cases[] = {
      {7, 50, false, "广告冷却中 7秒"},  // the cooldown goes first
      {0, 50, false, "次数不足"},        // the cap before the switch
      {0, 49, false, "广告暂未开放"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toast);
    clearToasts();
    PlyPlayer& p = player();
    // The end of the cool-down is stored as a moment, not a length: now + 7 must be reported as 7
    // seconds, and now + 0 counts as already over.
    p.advertise_info.cd_time = now + c.cdAhead;
    p.advertise_info.watch_count = c.watched;
    adsOn(c.ads);
    const eng::BigInt diamonds = p.diamond;
    ASSERT_TRUE(host->press(kAd + "WatchAdvertiseBtn"));
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    EXPECT_EQ(p.diamond, diamonds);
  }
  // The bridge is never emptied inside the loop, so this covers the presses of all the cases
  // together.
  EXPECT_TRUE(bridge.plays.empty());
}

TEST(WatchAd, EachPressUpToTheCapPaysAndRedrawsTheCount) {
  REQUIRE_GAME_DATA();
  auto host = boot();
  ScriptedAdBridge bridge;
  setProp(14, 0);
  adsOn(true);
  ASSERT_TRUE(open(*host, "UIAdvertise"));
  // The counts 29 and 30 lie on both sides of the change from a played video to none. Payment,
  // count and text must come out the same on either path; from 29 the text shows 50 - 29 - 1 = 20
  // left.
  for (int watched : {0, 29, 30}) {
    SCOPED_TRACE(watched);
    PlyPlayer& p = player();
    p.advertise_info.watch_count = watched;
    // A paid watch moves this moment forward, so without the reset the next press would be refused
    // for its cool-down.
    p.advertise_info.cd_time = 0;
    const eng::BigInt diamonds = p.diamond;
    bridge.plays.clear();
    ASSERT_TRUE(host->press(kAd + "WatchAdvertiseBtn"));
    // Below 30 the video itself plays first and reports its reward.
    if (!bridge.plays.empty()) {
      EXPECT_EQ(bridge.plays.back().adType, 1);
      bridge.reportReward();
      host->runFrames(1);
    }
    EXPECT_EQ(p.diamond - diamonds, 100);
    EXPECT_EQ(p.advertise_info.watch_count, watched + 1);
    EXPECT_EQ(text(*host, kAd + "AdvertiseCount"), "今日剩余次数 " + std::to_string(50 - watched - 1) + "/50");
    // A paid watch must leave the flag non-zero, which is what the daily reward asks for before it
    // pays.
    EXPECT_EQ(p.first_reward_flag == 0, false);
  }
  pressBeside(*host);
  EXPECT_FALSE(isOpen("UIAdvertise"));
  // Closed: the reward broadcast finds no screen.
  player().getAdvertiseReward(true);
}

// The cool-down's end is a saved moment: with the clock at the end of the
// saved clock's range it stays at that end rather than overflow.
TEST(WatchAd, APressAtTheEndOfTheSavedClockKeepsTheCoolDownWithinIt) {
  REQUIRE_GAME_DATA();
  auto host = boot();
  ScriptedAdBridge bridge;
  setProp(14, 0);
  adsOn(true);
  for (int64_t clock : {int64_t{INT32_MAX} - 100, int64_t{INT32_MAX} - 1, int64_t{INT32_MAX}}) {
    SCOPED_TRACE(clock);
    // The clock moves before the screen opens, and one frame runs so that the opening and the
    // press both see the new time.
    DataManager::Instance().setServerTime(clock);
    host->runFrames(1);
    PlyPlayer& p = player();
    p.advertise_info.watch_count = 0;
    p.advertise_info.cd_time = 0;
    ASSERT_TRUE(open(*host, "UIAdvertise"));
    bridge.plays.clear();
    const eng::BigInt diamonds = p.diamond;
    ASSERT_TRUE(host->press(kAd + "WatchAdvertiseBtn"));
    // The test stops here if no video was requested, because the report below needs a play to
    // answer.
    ASSERT_EQ(bridge.plays.size(), 1u);
    // Read before the reward is reported, so it is a lower bound for the saved end. It is 64-bit,
    // as are the bounds compared with it.
    const int64_t now = CommonUtil::GetCurrentTime();
    bridge.reportReward();
    host->runFrames(1);
    EXPECT_EQ(p.diamond - diamonds, 100);
    // The two bounds leave the length of the cool-down open and reject an end that wrapped round
    // to a negative or earlier moment.
    EXPECT_GE(p.advertise_info.cd_time, now);
    EXPECT_LE(p.advertise_info.cd_time, int64_t{INT32_MAX});
    pressBeside(*host);
  }
}

// Shared steps for the milestone list. The test body assigns host itself, after the check for game
// data, and must do so before openScreen. The view pointer belongs to the screen opened last, so
// openScreen has to run again after each close.
struct Milestones : ::testing::Test {
  std::unique_ptr<eng::TestHost> host;
  UIAccumulativeAdvertiseView* view = nullptr;
  void openScreen() {
    ASSERT_TRUE(open(*host, "UIAccumulativeAdvertise"));
    view = UIManager::Instance().getUIView<UIAccumulativeAdvertiseView>("UIAccumulativeAdvertise");
    ASSERT_NE(view, nullptr);
    // Gives each cell a name made from its row id, so that cell() finds it by id and not by its
    // place in the list.
    nameCells(view->AccumulativeAdvertiseList, "Milestone", [](const AccumulativeAdvertiseCell& c) { return c.id; });
  }
  std::string cell(int id) { return kMilestone + std::to_string(id); }
  // Checks label, pressability and text colour together, since the three change as one. Both
  // colours go through the same string form before they are compared.
  void expectLook(int id, const char* label, bool pressable, const char* colour) {
    SCOPED_TRACE(id);
    EXPECT_EQ(text(*host, cell(id) + "/GetRewardBtn/Text"), label);
    EXPECT_EQ(host->interactable(cell(id) + "/GetRewardBtn"), pressable);
    auto c = host->color(cell(id) + "/GetRewardBtn/Text");
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(CommonUtil::GetColorString("x", *c), CommonUtil::GetColorString("x", CommonUtil::GetColor(colour)));
  }
};

TEST_F(Milestones, ThreeLooksAClaimAndTheDailyReset) {
  REQUIRE_GAME_DATA();
  host = boot();
  const int watched = 12;
  // Ends with the last row that 12 watches satisfy and the first row they do not. Zero stands for
  // "not found", which is why the check after the loop can test both ids as booleans.
  int below = 0, above = 0;
  for (const auto& [id, row] : master().MstAccumulativeAdvertiseDict) {
    if (row->need_count <= watched) below = id;
    if (row->need_count > watched && !above) above = id;
  }
  ASSERT_TRUE(below && above) << "the milestone table needs rows on both sides of " << watched;
  const MstAccumulativeAdvertise* belowRow = master().getAccumulativeAdvertise(below);
  PlyPlayer& p = player();
  p.advertise_info.watch_count = watched;
  openScreen();
  ASSERT_EQ(view->AccumulativeAdvertiseList.size(), master().MstAccumulativeAdvertiseDict.size());

  EXPECT_EQ(text(*host, cell(below) + "/Count"),
            "累计参与变强<color=#D3FF69> 12/" + std::to_string(belowRow->need_count) + " </color>次");
  EXPECT_EQ(text(*host, cell(below) + "/Reward"), belowRow->desc);
  expectLook(below, "可领取", true, "#3EFF00");
  expectLook(above, "未完成", false, "#FFFFFF");

  ASSERT_TRUE(host->press(cell(below) + "/GetRewardBtn"));
  EXPECT_EQ(p.accumulative_advertise_array, std::vector<int>{below});
  expectLook(below, "已领取", false, "#000000");
  // A second claim of the same id is refused silently.
  clearToasts();
  // The button can no longer be pressed after the claim, so the handler is called directly to show
  // that it refuses by itself.
  view->onAccumulativeAdvertiseBtnClick(below);
  EXPECT_TRUE(toasts().empty());
  view->onAccumulativeAdvertiseBtnClick(above);
  EXPECT_EQ(toasts(), std::vector<std::string>{"条件不满足"});

  UIManager::Instance().CloseUI("UIAccumulativeAdvertise");
  host->runFrames(1);
  // The day changes while the screen is closed; reopening then has to show both the watch count
  // and the claims as cleared.
  p.onCrossDay();
  openScreen();
  for (const auto& [id, row] : master().MstAccumulativeAdvertiseDict) {
    // A row that needs no watches would be complete even at a count of 0, so it cannot show the
    // unfinished look.
    if (row->need_count <= 0) continue;
    expectLook(id, "未完成", false, "#FFFFFF");
    EXPECT_EQ(text(*host, cell(id) + "/Count"),
              "累计参与变强<color=#D3FF69> 0/" + std::to_string(row->need_count) + " </color>次");
  }
}

}  // namespace
