// Rewarded actions: the ad switch, free actions, videos through the ad bridge
// with the reward handed over at the next frame, and what every reward counts.
#include "engine/core/main_thread_queue.hpp"
#include "game/player/ad_bridge.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/player_module.hpp"
#include "rules_fixture.hpp"

namespace rules_b {
namespace {

class AdTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    eng::MainThreadQueue::get().drain();
    table("MstTask", {row("MstTask", {{"id", 9}, {"finish_type", 9}})});
    DataManager::Instance().gameInfo.open_ad = 1;
  }
  void TearDown() override {
    eng::MainThreadQueue::get().drain();
    RulesTest::TearDown();
  }
  // What the frame loop does with handed-over work at the start of a frame.
  static void nextFrame() { eng::MainThreadQueue::get().drain(); }
  eng::BigInt adTasks() {
    const PlyTask* task = player().task_array.find(9);
    return task ? task->progress : eng::BigInt(0);
  }
  PlayerModule& module() { return PlayerModule::Instance(); }
};

TEST_F(AdTest, SwitchOffDoesNothingFreeOrNot) {
  for (int value : {0, 2}) {  // only exactly 1 is on
    DataManager::Instance().gameInfo.open_ad = value;
    ScriptedAdBridge bridge;
    module().PlayAd(1, true);
    module().PlayAd(1, false);
    module().PlayAd(3, false);
    nextFrame();
    EXPECT_TRUE(bridge.plays.empty());
    EXPECT_EQ(player().diamond, 0);
    EXPECT_EQ(adTasks(), 0);
    EXPECT_EQ(player().first_reward_flag, 0);
  }
}

TEST_F(AdTest, FreeActionIsRewardedAtOnceWithoutACoolDown) {
  ScriptedAdBridge bridge;
  module().PlayAd(1, true);
  EXPECT_TRUE(bridge.plays.empty());
  EXPECT_EQ(player().diamond, 100);
  EXPECT_EQ(player().advertise_info.cd_time, 0);
  EXPECT_EQ(adTasks(), 1);
  EXPECT_EQ(player().first_reward_flag, 1);
}

TEST_F(AdTest, VideoRewardArrivesAtTheNextFrameAndSetsTheCoolDown) {
  ScriptedAdBridge bridge;
  DataManager::Instance().gameInfo.tapad_percent = 0;  // every play on the mediation path
  module().PlayAd(1, false);
  ASSERT_EQ(bridge.plays.size(), 1u);
  EXPECT_EQ(bridge.plays[0].path, "PlayAd");
  EXPECT_EQ(bridge.plays[0].adType, 1);
  EXPECT_EQ(player().diamond, 0);  // nothing before the reward

  bridge.reportReward("extra");
  EXPECT_EQ(player().diamond, 0);  // not in the middle of a frame
  nextFrame();
  EXPECT_EQ(player().diamond, 100);
  EXPECT_EQ(player().advertise_info.cd_time, kNow + 10);
  EXPECT_EQ(adTasks(), 1);
  EXPECT_EQ(player().first_reward_flag, 1);
  nextFrame();  // once only
  EXPECT_EQ(player().diamond, 100);
}

TEST_F(AdTest, ServerShareChoosesTheVideoPath) {
  ScriptedAdBridge bridge;
  DataManager::Instance().gameInfo.tapad_percent = 10000;
  module().PlayAd(4, false);
  ASSERT_EQ(bridge.plays.size(), 1u);
  EXPECT_EQ(bridge.plays[0].path, "PlayTapAD");
  EXPECT_EQ(bridge.plays[0].adType, 4);
}

TEST_F(AdTest, NoBridgeMeansNoVideoAndNoReward) {
  module().PlayAd(1, false);
  nextFrame();
  EXPECT_EQ(player().diamond, 0);
  EXPECT_EQ(adTasks(), 0);
}

TEST_F(AdTest, RefusedRewardStillCountsTheAdAndArmsTheFirstReward) {
  PlyPlayer& p = player();
  p.advertise_info.watch_count = 50;
  module().PlayAd(1, true);
  EXPECT_EQ(p.diamond, 0);
  EXPECT_EQ(adTasks(), 1);
  EXPECT_EQ(p.first_reward_flag, 1);

  // A claimed first reward stays claimed.
  p.first_reward_flag = 2;
  module().PlayAd(1, true);
  EXPECT_EQ(adTasks(), 2);
  EXPECT_EQ(p.first_reward_flag, 2);
}

TEST_F(AdTest, RewardGoesToTheOperationOfItsType) {
  struct Case {
    int adType;
    long coin, diamond;
    int energyFlag;
  };
  // Auto box and hook store pay three times what they hold.
  for (const Case& c :
       {Case{1, 0, 100, 0}, Case{2, 60, 0, 0}, Case{3, 0, 0, 1}, Case{4, 300, 0, 0}, Case{7, 0, 0, 0}}) {
    SCOPED_TRACE(c.adType);
    freshPlayer();
    PlyPlayer& p = player();
    p.auto_box_coin = 100;
    p.hook_coin = 20;
    p.hook_reward_count = 5;
    ScriptedAdBridge bridge;
    module().PlayAd(c.adType, false);
    bridge.reportReward();
    nextFrame();
    EXPECT_EQ(p.coin, c.coin);
    EXPECT_EQ(p.diamond, c.diamond);
    EXPECT_EQ(p.advertise_info.energy_buff_watch_flag, c.energyFlag);
    EXPECT_EQ(adTasks(), 1);
    EXPECT_EQ(p.first_reward_flag, 1);
  }
}

}  // namespace
}  // namespace rules_b
