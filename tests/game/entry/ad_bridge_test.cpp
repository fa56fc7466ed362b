/*
 * Drives the game's rewarded-ad path end to end against a scripted video SDK: a play request goes
 * through PlayerModule to the channel manager, which loads or shows a video, and the reward comes
 * back to the player's data on a later frame. The tests read three things: the calls the SDK
 * received, the log lines, and the player's watch count. The delivery mode set at boot decides
 * when and on which thread the SDK answers. Consent at initialisation and the opening of store
 * pages are checked as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/platform/rewarded_video.hpp"
#include "engine/platform/sdks.hpp"
#include "engine/platform/store_provider.hpp"
#include "entry_test_support.hpp"
#include "game/net/channel_manager.hpp"
#include "game/player/player_module.hpp"

using namespace entry_test;
using eng::ScriptedRewardedVideo;

namespace {

// The title's switches turn the ads on and the whole share goes to the
// mediation path (PlayAd).
std::unique_ptr<eng::TestHost> bootWithAds(ScriptedRewardedVideo::Delivery delivery) {
  auto host = bootToTitle();
  auto& info = DataManager::Instance().gameInfo;
  info.open_ad = 1;
  info.tapad_percent = 0;
  ChannelManager::Instance().InitAD("app", "key", "place");
  host->ads().setDelivery(delivery);
  // This token is what the tests later find as UserId in the load and show calls.
  DataManager::Instance().token = "tok";
  return host;
}

int countOps(eng::TestHost& host, const std::string& op) {
  int n = 0;
  for (const auto& c : host.ads().calls()) n += c.op == op;
  return n;
}

TEST(AdBridge, LoadsWhenNoVideoIsReadyAndShowsOnceLoaded) {
  REQUIRE_GAME_DATA();
  auto host = bootWithAds(ScriptedRewardedVideo::Delivery::NextPoll);
  auto& bridge = ChannelManager::Instance();
  PlayerModule::Instance().PlayAd(1, false);
  // The second play issues a load of its own and replaces the type, so adType ends at 3, while the
  // callbacks are still set up just once.
  PlayerModule::Instance().PlayAd(3, false);  // before the first load has completed
  EXPECT_EQ(countOps(*host, "load"), 2);
  EXPECT_EQ(countOps(*host, "show"), 0);
  EXPECT_EQ(countLines(*host, "begin initAdCallback"), 1);
  auto calls = host->ads().calls();
  for (const auto& c : calls)
    if (c.op == "load") {
      EXPECT_EQ(c.placement, "place");
      EXPECT_EQ(c.pairs.at("UserId"), "tok");
    }
  EXPECT_EQ(bridge.adType, 3);
  // With NextPoll the load completes inside a frame, so the show can appear only after frames have
  // run.
  host->runFrames(3);
  // Two loads are outstanding here, and the test leaves open whether both lead to a show.
  EXPECT_GE(countOps(*host, "show"), 1);
  EXPECT_TRUE(host->logged("Developer callback onAdLoad :place"));
}

TEST(AdBridge, AReadyVideoIsShownWithTheTokenAndType) {
  REQUIRE_GAME_DATA();
  auto host = bootWithAds(ScriptedRewardedVideo::Delivery::Immediate);
  host->ads().setReady("place", true);
  PlayerModule::Instance().PlayAd(4, false);
  auto calls = host->ads().calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().op, "show");
  // The play type travels as text in UserExtraData: PlayAd(4, ...) arrives as "4".
  EXPECT_EQ(calls.back().pairs, (eng::AdPairs{{"UserExtraData", "4"}, {"UserId", "tok"}}));
  EXPECT_EQ(countOps(*host, "load"), 0);
}

// The SDK may have a video ready before the game ever asked for one; showing it
// must still pay the reward.
TEST(AdBridge, AVideoReadyBeforeAnyLoadStillPays) {
  REQUIRE_GAME_DATA();
  auto host = bootWithAds(ScriptedRewardedVideo::Delivery::Immediate);
  host->ads().setReady("place", true);
  PlyPlayer& p = player();
  const int watched = p.advertise_info.watch_count;
  PlayerModule::Instance().PlayAd(1, false);
  host->runFrames(2);
  EXPECT_EQ(p.advertise_info.watch_count, watched + 1);
  // The callbacks have to be in place on the path that shows without loading too; otherwise the
  // reward would have no receiver.
  EXPECT_EQ(countLines(*host, "begin initAdCallback"), 1);
}

// A reward reported from the SDK's own thread waits for the next frame start
// and is applied once, for the type of the latest play.
TEST(AdBridge, ARewardFromAnotherThreadIsAppliedOnceAtTheNextFrame) {
  REQUIRE_GAME_DATA();
  const struct {
    const char* what;
    ScriptedRewardedVideo::Delivery delivery;
  } cases[] = {{"worker thread", ScriptedRewardedVideo::Delivery::Worker},
               {"same thread", ScriptedRewardedVideo::Delivery::Immediate}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto host = bootWithAds(c.delivery);
    auto& bridge = ChannelManager::Instance();
    PlyPlayer& p = player();
    const int watched = p.advertise_info.watch_count;
    PlayerModule::Instance().PlayAd(1, false);
    // Waits for the worker's delivery to finish; without it the pending count could still be read
    // as 0.
    host->ads().waitIdle();
    EXPECT_EQ(bridge.pendingRewardCount(), 1u);
    EXPECT_EQ(p.advertise_info.watch_count, watched) << "applied outside the frame";
    host->runFrames(1);
    EXPECT_EQ(bridge.pendingRewardCount(), 0u);
    EXPECT_EQ(p.advertise_info.watch_count, watched + 1);
    EXPECT_EQ(p.first_reward_flag, 1);
    // Further frames must not pay again: the count stays at watched + 1 and the success line
    // appears once.
    host->runFrames(3);
    EXPECT_EQ(p.advertise_info.watch_count, watched + 1);
    EXPECT_EQ(countLines(*host, "观看广告成功 ："), 1);
  }
}

TEST(AdBridge, FailedLoadsAndPlaysGrantNothing) {
  REQUIRE_GAME_DATA();
  auto host = bootWithAds(ScriptedRewardedVideo::Delivery::Immediate);
  PlyPlayer& p = player();
  const int watched = p.advertise_info.watch_count;
  // The failure applies to the next load alone, so the first play ends at the load and the second
  // gets as far as the show, which is then made to fail.
  host->ads().failNextLoad("7", "no fill");
  PlayerModule::Instance().PlayAd(1, false);
  EXPECT_TRUE(host->logged("Developer callback onAdLoadFail :place--erg.code:7--msg:no fill"));
  host->ads().setShowOutcome(ScriptedRewardedVideo::ShowOutcome::PlayFail, "broken");
  PlayerModule::Instance().PlayAd(1, false);
  EXPECT_TRUE(host->logged("Developer onAdVideoClosedEvent------->\"broken\""));
  EXPECT_TRUE(host->logged("观看广告失败 ："));
  host->runFrames(2);
  EXPECT_EQ(p.advertise_info.watch_count, watched);
}

TEST(AdBridge, ConsentDialogOnlyForAnEuUserWithoutConsent) {
  REQUIRE_GAME_DATA();
  const struct {
    eng::UserLocation location;
    eng::ConsentLevel consent;
    int dialogs;
  } cases[] = {{eng::UserLocation::InEu, eng::ConsentLevel::Unknown, 1},
               {eng::UserLocation::InEu, eng::ConsentLevel::Given, 0},
               {eng::UserLocation::OutsideEu, eng::ConsentLevel::Unknown, 0}};
  for (const auto& c : cases) {
    auto host = bootToTitle();
    host->ads().setUserLocation(c.location);
    host->ads().setConsentLevel(c.consent);
    // The consent check starts from InitAD, so location and consent level have to be scripted
    // before this call.
    ChannelManager::Instance().InitAD("app", "key", "place");
    host->ads().waitIdle();
    EXPECT_EQ(host->ads().consentDialogsShown(), c.dialogs);
  }
}

TEST(AdBridge, StorePages) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  auto& bridge = ChannelManager::Instance();
  {
    // The recorder's destructor puts the URL opener back, so the two blocks do not see each
    // other's addresses.
    UrlRecorder urls;  // no review-page pattern: the page does not open
    eng::Sdks::setStore(std::make_unique<eng::UrlStoreProvider>("", ""));
    bridge.OpenTapTalk("248613");
    EXPECT_EQ(bridge.tapTalkFlag.load(), 0);
    bridge.OpenTapUpdate("248613", "https://store.example/g");
    // The single entry is the address handed to OpenTapUpdate; the OpenTapTalk call before it
    // recorded nothing.
    EXPECT_EQ(urls.urls, (std::vector<std::string>{"https://store.example/g"}));
  }
  {
    UrlRecorder urls;
    eng::Sdks::setStore(std::make_unique<eng::UrlStoreProvider>("https://store.example/{id}/review",
                                                                "https://store.example/{id}"));
    bridge.OpenTapTalk("248613");
    // The flag is raised once the page has opened; the reward screen relies on it to offer the
    // claim.
    EXPECT_EQ(bridge.tapTalkFlag.load(), 1);
    EXPECT_EQ(urls.urls, (std::vector<std::string>{"https://store.example/248613/review"}));
  }
}

}  // namespace
