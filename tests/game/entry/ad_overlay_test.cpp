/*
 * Runs the local rewarded video through load, show, countdown and close twice, reading the
 * overlay's panel by its scene path. The provider is replaced before the overlay is installed, and
 * the reward callback counts the payments.
 */
#include <gtest/gtest.h>

#include "engine/platform/sdks.hpp"
#include "engine/testing/test_host.hpp"
#include "game/net/ad_overlay.hpp"
#include "game/shell/game_boot.hpp"

// The desktop "video" counts down on the top layer, pays when it ends, and its
// button closes it so that the next video can play.
TEST(AdOverlay, CountsDownPaysAndClosesForTheNextVideo) {
  auto host = bootGameHeadless(eng::TestHostOptions{});
  eng::Sdks::setRewardedVideo(std::make_unique<eng::LocalRewardedVideo>(2.0f));
  host->runFrames(2);
  AdOverlay::Install();
  auto* video = eng::Sdks::localRewardedVideo();
  ASSERT_NE(video, nullptr);
  int rewards = 0;
  eng::RewardedVideoEvents events;
  events.onRewardEarned = [&] { ++rewards; };
  video->subscribe(std::move(events));

  const std::string panel = "UIRoot/TopLayer/AdOverlay/Panel";
  // The second round can show its panel and pay again only if the first was closed properly, so
  // rewards must read 1, then 2.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    video->load("place", {});
    host->runFrames(2);
    video->show("place", {});
    host->runFrames(2);
    EXPECT_EQ(host->active(panel), std::optional<bool>(true));
    EXPECT_EQ(host->text(panel + "/Countdown/Text"), std::optional<std::string>("2 秒后获得奖励"));
    // Half a second more than the video's two seconds, so the countdown has surely ended.
    host->runSeconds(2.5f);
    video->waitIdle();
    EXPECT_EQ(rewards, round + 1);
    EXPECT_EQ(host->text(panel + "/Countdown/Text"), std::optional<std::string>("奖励已发放"));
    EXPECT_TRUE(host->press(panel + "/CloseBtn"));
    host->runFrames(2);
    EXPECT_EQ(host->active(panel), std::optional<bool>(false));
  }
}
