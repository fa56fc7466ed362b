// A watched video in the running game: the rewarded action goes through the
// game's ad bridge to the SDK, and the SDK's reward changes the player at the
// start of a frame.
#include "engine/platform/rewarded_video.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/player_module.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/shell_test_support.hpp"

namespace {

// Both ways of delivering SDK events run against the same expectations. Each case boots its own
// host, so the player, the open switch and the percentage are set again before the balance is read
// as the starting point.
TEST(RewardedVideo, WatchedVideoPaysAtTheNextFrameAndStartsTheCoolDown) {
  REQUIRE_GAME_DATA();
  struct Case {
    const char* name;
    eng::ScriptedRewardedVideo::Delivery delivery;
    int tapadPercent;  // 0: the mediation path, 10000: the other one
  };
  for (const Case& c :
       {Case{"events on the calling thread", eng::ScriptedRewardedVideo::Delivery::Immediate, 0},
        Case{"events on the SDK's thread", eng::ScriptedRewardedVideo::Delivery::Worker, 10000}}) {
    SCOPED_TRACE(c.name);
    auto host = shell_test::bootToTitle();
    host->ads().setDelivery(c.delivery);
    DataManager& hub = DataManager::Instance();
    hub.gameInfo.open_ad = 1;
    hub.gameInfo.tapad_percent = c.tapadPercent;
    PlyPlayer& player = *hub.player;
    const eng::BigInt diamonds = player.diamond;
    const int watched = player.advertise_info.watch_count;

    PlayerModule::Instance().PlayAd(1, false);
    host->ads().waitIdle();
    // waitIdle() has let the SDK finish, yet the balance must still be the old one: the reward
    // waits for a frame, whichever thread reported it.
    EXPECT_EQ(player.diamond, diamonds) << "rewarded outside a frame";
    host->runFrames(1);
    EXPECT_EQ(player.diamond, diamonds + 100);
    EXPECT_EQ(player.advertise_info.watch_count, watched + 1);
    // The clock is read after the reward frame, so a second may have ticked over since the
    // cool-down of 10 s was stored. Both now + 9 and now + 10 are therefore accepted.
    const int now = CommonUtil::GetCurrentTime();
    EXPECT_GE(player.advertise_info.cd_time, now + 9);
    EXPECT_LE(player.advertise_info.cd_time, now + 10);
    EXPECT_EQ(player.first_reward_flag, 1);
    EXPECT_TRUE(host->logged("WatchAdSuccess "));

    host->runFrames(3);  // the reward is applied once
    EXPECT_EQ(player.diamond, diamonds + 100);
  }
}

TEST(RewardedVideo, NothingPlaysWhileTheServerSwitchIsOff) {
  REQUIRE_GAME_DATA();
  auto host = shell_test::bootToTitle();
  DataManager::Instance().gameInfo.open_ad = 0;
  // The calls already logged during boot are the baseline, so the test asks for no new call rather
  // than for an empty log.
  const size_t calls = host->ads().calls().size();
  PlayerModule::Instance().PlayAd(1, false);
  PlayerModule::Instance().PlayAd(3, true);
  host->runFrames(2);
  EXPECT_EQ(host->ads().calls().size(), calls);
  EXPECT_EQ(DataManager::Instance().player->advertise_info.watch_count, 0);
  EXPECT_EQ(DataManager::Instance().player->advertise_info.energy_buff_watch_flag, 0);
}

}  // namespace
