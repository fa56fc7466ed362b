/*
 * Drives the scripted and local ad providers, the store page provider and the Sdks slots that hand
 * them out, and compares what they report with literal lists. EventLog is subscribed to a
 * provider, notes an event on the thread it comes on and posts a second copy to the main thread
 * queue, so a test can check the delivery and the later drain apart. The queue, the Sdks slots and
 * the Platform URL opener are shared by the whole process, so the tests drain or reset what they
 * used before they end.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "engine/core/main_thread_queue.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/rewarded_video.hpp"
#include "engine/platform/sdks.hpp"
#include "engine/platform/store_provider.hpp"

using namespace eng;

namespace {

// Records events as a game's bridge would: on whatever thread they come,
// handing each over to the main thread.
struct EventLog {
  // Guards events and threads, which a provider's worker may fill while the test runs.
  // onMainThread needs no lock here: it is filled during drain(), which the test calls on the
  // thread that reads it.
  std::mutex mutex;
  std::vector<std::string> events;
  // Not cleared by taken(), so a check at the end of a test still covers the events taken earlier.
  std::vector<std::thread::id> threads;
  std::vector<std::string> onMainThread;

  void note(std::string e) {
    {
      // Held for the two pushes only and released before post(), so this mutex is never held while
      // entering the queue.
      std::lock_guard lock(mutex);
      events.push_back(e);
      threads.push_back(std::this_thread::get_id());
    }
    // The closure keeps a bare pointer to this log and its own copy of the text, so the log must
    // live until the queue is drained.
    MainThreadQueue::get().post([this, e] { onMainThread.push_back(e); });
  }
  std::vector<std::string> taken() {
    std::lock_guard lock(mutex);
    // Copy and clear happen under one lock, otherwise an event arriving between them would be
    // lost. Each call therefore returns only what came since the last one.
    auto out = events;
    events.clear();
    return out;
  }
  RewardedVideoEvents handlers() {
    RewardedVideoEvents h;
    // The handlers capture this log by pointer, so it must stay in place for as long as the
    // provider can still deliver.
    h.onVideoLoaded = [this](const std::string& p) { note("loaded " + p); };
    h.onLoadFailed = [this](const std::string& p, const std::string& code, const std::string& msg) {
      note("load failed " + p + " " + code + " " + msg);
    };
    h.onRewardEarned = [this] { note("reward"); };
    h.onPlayFailed = [this](const std::string& msg) { note("play failed " + msg); };
    h.onVideoClosed = [this] { note("closed"); };
    h.onPlayedToEnd = [this] { note("ended"); };
    return h;
  }
};

// Both answers go into one list, so a repeated or contradictory answer fails the comparison as
// well. There is no lock: read it after waitIdle() or poll().
struct InitProbe : AdInitListener {
  std::vector<std::string> seen;
  void onInitSuccess() override { seen.push_back("ok"); }
  void onInitFailed(const std::string& m) override { seen.push_back("failed " + m); }
};

struct LocationProbe : UserLocationListener {
  std::vector<UserLocation> seen;
  void onUserLocation(UserLocation l) override { seen.push_back(l); }
};

}  // namespace

TEST(ScriptedAds, PlaysTheScriptedAnswersOnAWorkerThread) {
  MainThreadQueue::get().drain();
  ScriptedRewardedVideo ads;
  ads.setDelivery(ScriptedRewardedVideo::Delivery::Worker);
  EventLog log;
  ads.subscribe(log.handlers());

  auto init = std::make_shared<InitProbe>();
  auto where = std::make_shared<LocationProbe>();
  ads.setUserLocation(UserLocation::InEu);
  ads.setConsentLevel(ConsentLevel::Unknown);
  ads.init("app-1", "key-1", init);
  ads.requestUserLocation(where);
  // The answers come from the worker, so the probes may be read only after this wait.
  ads.waitIdle();
  EXPECT_EQ(init->seen, (std::vector<std::string>{"ok"}));
  EXPECT_EQ(where->seen, (std::vector<UserLocation>{UserLocation::InEu}));
  EXPECT_EQ(ads.consentLevel(), ConsentLevel::Unknown);
  ads.showConsentDialog();
  EXPECT_EQ(ads.consentDialogsShown(), 1);
  EXPECT_EQ(ads.appId(), "app-1");

  const AdPairs pairs = {{"UserId", "u"}, {"UserExtraData", "3"}};
  EXPECT_FALSE(ads.isReady("p1"));
  // Applies to one load only: of the two loads below, the first reports 204 and the second
  // succeeds.
  ads.failNextLoad("204", "no fill");
  ads.load("p1", pairs);
  ads.load("p1", pairs);
  ads.waitIdle();
  EXPECT_TRUE(ads.isReady("p1"));
  ads.show("p1", pairs);
  ads.show("p1", pairs);  // nothing ready any more
  ads.waitIdle();
  std::vector<std::string> expected = {
      "load failed p1 204 no fill",       "loaded p1", "reward", "ended", "closed",
      "play failed no video ready for p1"};
  EXPECT_EQ(log.taken(), expected);
  for (auto id : log.threads) EXPECT_NE(id, std::this_thread::get_id());
  // Nothing reached the main thread before its queue was drained.
  EXPECT_TRUE(log.onMainThread.empty());
  MainThreadQueue::get().drain();
  EXPECT_EQ(log.onMainThread, expected);

  auto calls = ads.calls();
  int shows = 0;
  for (const auto& c : calls)
    if (c.op == "show") {
      ++shows;
      EXPECT_EQ(c.pairs, pairs);
    }
  // Both shows are recorded, including the one that found no video. The count also keeps the loop
  // above from passing with nothing to compare.
  EXPECT_EQ(shows, 2);
}

TEST(ScriptedAds, ShowOutcomesAndInitFailure) {
  struct Case {
    ScriptedRewardedVideo::ShowOutcome outcome;
    std::vector<std::string> events;
  } cases[] = {
      {ScriptedRewardedVideo::ShowOutcome::Reward, {"reward", "ended", "closed"}},
      {ScriptedRewardedVideo::ShowOutcome::PlayFail, {"play failed codec"}},
      {ScriptedRewardedVideo::ShowOutcome::ClosedEarly, {"closed"}},
  };
  for (const auto& c : cases) {
    ScriptedRewardedVideo ads;
    EventLog log;
    ads.subscribe(log.handlers());
    // Makes the video ready without a load, which is why no expected list starts with "loaded p".
    ads.setReady("p", true);
    ads.setShowOutcome(c.outcome, "codec");
    ads.show("p", {});
    // No delivery mode is set and nothing is waited for: the events must have arrived by the time
    // show() returns.
    EXPECT_EQ(log.taken(), c.events);
    // The hand-overs point at this iteration's log: drained while it lives.
    MainThreadQueue::get().drain();
    EXPECT_EQ(log.onMainThread, c.events);
  }
  ScriptedRewardedVideo ads;
  ads.setDelivery(ScriptedRewardedVideo::Delivery::NextPoll);
  ads.setInitResult(false, "bad key");
  auto init = std::make_shared<InitProbe>();
  ads.init("a", "k", init);
  // With NextPoll the answer is held back by init() and handed over by the next poll, even one of
  // zero seconds.
  EXPECT_TRUE(init->seen.empty());
  ads.poll(0);
  EXPECT_EQ(init->seen, (std::vector<std::string>{"failed bad key"}));
  MainThreadQueue::get().drain();
}

TEST(LocalAds, CountsDownThenRewardsAndClosesOnTheButton) {
  LocalRewardedVideo ads(3.0f);
  EventLog log;
  ads.subscribe(log.handlers());
  ads.load("p", {});
  ads.waitIdle();
  EXPECT_EQ(log.taken(), (std::vector<std::string>{"loaded p"}));
  ASSERT_TRUE(ads.isReady("p"));

  ads.show("p", {{"UserId", "u"}});
  EXPECT_FALSE(ads.isReady("p"));
  auto o = ads.overlay();
  EXPECT_TRUE(o.active);
  EXPECT_EQ(o.placement, "p");
  EXPECT_FLOAT_EQ(o.secondsLeft, 3.0f);
  // Five polls of 0.5 take 2.5 from the 3.0 seconds, leaving 0.5 and no reward yet; the sixth poll
  // below reaches zero.
  for (int i = 0; i < 5; ++i) ads.poll(0.5f);
  ads.waitIdle();
  EXPECT_FLOAT_EQ(ads.overlay().secondsLeft, 0.5f);
  EXPECT_TRUE(log.taken().empty());
  ads.poll(0.5f);
  ads.poll(0.5f);  // no second reward
  ads.waitIdle();
  EXPECT_EQ(log.taken(), (std::vector<std::string>{"reward", "ended"}));
  EXPECT_TRUE(ads.overlay().active);  // waits for the close button
  EXPECT_TRUE(ads.overlay().rewarded);
  ads.closeOverlay();
  ads.waitIdle();
  EXPECT_EQ(log.taken(), (std::vector<std::string>{"closed"}));
  EXPECT_FALSE(ads.overlay().active);
  // Covers all four events of this test, though they were taken in three parts.
  for (auto id : log.threads) EXPECT_NE(id, std::this_thread::get_id());
  MainThreadQueue::get().drain();
}

TEST(LocalAds, ClosingEarlyOrFailingGivesNoReward) {
  using Mode = LocalRewardedVideo::FailMode;
  struct Case {
    const char* name;
    Mode mode;
    bool closeEarly;
    std::vector<std::string> events;
  } cases[] = {
      {"closed early", Mode::None, true, {"loaded p", "closed"}},
      {"load fails",
       Mode::Load,
       false,
       {"load failed p 1 local video set to fail", "play failed no video loaded"}},
      {"play fails", Mode::Play, false, {"loaded p", "play failed local video set to fail"}},
  };
  for (const auto& c : cases) {
    LocalRewardedVideo ads(2.0f, c.mode);
    EventLog log;
    ads.subscribe(log.handlers());
    ads.load("p", {});
    ads.waitIdle();
    ads.show("p", {});
    ads.poll(1.0f);
    if (c.closeEarly) ads.closeOverlay();
    // Longer than the one second left of the two, so a countdown still running after an early
    // close would give a reward and fail the case.
    ads.poll(5.0f);
    ads.waitIdle();
    EXPECT_EQ(log.taken(), c.events) << c.name;
    EXPECT_FALSE(ads.overlay().active) << c.name;
    // The hand-overs point at this iteration's log: drained while it lives.
    MainThreadQueue::get().drain();
    EXPECT_EQ(log.onMainThread, c.events) << c.name;
  }
}

TEST(StorePages, OpenAsWebAddressesAndReportTheOutcome) {
  std::vector<std::string> opened;
  bool systemSucceeds = true;
  std::string failingUrl;
  // Notes the address before answering, so refused attempts are listed too. It captures locals by
  // reference, hence the Platform reset at the end of the test.
  Platform::setUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return systemSucceeds && url != failingUrl;
  });
  // The id replaces {id} percent-encoded: "123 45" becomes 123%2045 in the first case.
  UrlStoreProvider store("https://store.test/app/{id}/review", "https://store.test/app/{id}");
  struct Case {
    const char* name;
    bool review;
    std::string gameId, fallback, failing;
    bool ok;
    std::vector<std::string> opened;
  } cases[] = {
      {"review page", true, "123 45", "", "", true, {"https://store.test/app/123%2045/review"}},
      {"review page fails",
       true,
       "9",
       "",
       "https://store.test/app/9/review",
       false,
       {"https://store.test/app/9/review"}},
      {"no game id", true, "", "", "", false, {}},
      {"update page", false, "7", "https://web.test/dl", "", true, {"https://store.test/app/7"}},
      {"update falls back to the web page",
       false,
       "7",
       "https://web.test/dl",
       "https://store.test/app/7",
       true,
       {"https://store.test/app/7", "https://web.test/dl"}},
      {"update without id uses the web page",
       false,
       "",
       "https://web.test/dl",
       "",
       true,
       {"https://web.test/dl"}},
      {"unsafe fallback is refused", false, "", "file:///etc/passwd", "", false, {}},
  };
  for (const auto& c : cases) {
    opened.clear();
    failingUrl = c.failing;
    // Left unset until the callback runs, which tells "never answered" from "answered false". The
    // answer is expected before the call returns.
    std::optional<bool> result;
    if (c.review)
      store.openReviewPage(c.gameId, [&](bool ok) { result = ok; });
    else
      store.openUpdatePage(c.gameId, c.fallback, [&](bool ok) { result = ok; });
    ASSERT_TRUE(result.has_value()) << c.name;
    EXPECT_EQ(*result, c.ok) << c.name;
    // Order and count matter: the web page may be opened only after the store page failed or when
    // there is no id.
    EXPECT_EQ(opened, c.opened) << c.name;
  }
  Platform::resetForTests();
}

TEST(SdkSlots, DesktopDefaultsAndTheFailSetting) {
  struct Case {
    const char* env;  // nullptr: unset
    LocalRewardedVideo::FailMode mode;
  } cases[] = {
      {nullptr, LocalRewardedVideo::FailMode::None},
      {"load", LocalRewardedVideo::FailMode::Load},
      {"play", LocalRewardedVideo::FailMode::Play},
      {"sometimes", LocalRewardedVideo::FailMode::None},
  };
  for (const auto& c : cases) {
    // Empties the slot first, so that the provider asked for below is made under this case's
    // setting.
    Sdks::reset();
    if (c.env)
      setenv("GLIMMER_LOCAL_AD_FAIL", c.env, 1);
    else
      unsetenv("GLIMMER_LOCAL_AD_FAIL");
    // Called for its effect of filling the slot; the result is not needed.
    Sdks::rewardedVideo();
    ASSERT_NE(Sdks::localRewardedVideo(), nullptr);
    EXPECT_EQ(Sdks::localRewardedVideo()->failMode(), c.mode) << (c.env ? c.env : "(unset)");
  }
  // The last case left a value behind, which the rest of this test and later tests would otherwise
  // inherit.
  unsetenv("GLIMMER_LOCAL_AD_FAIL");

  // The frame loop's poll drives the local overlay's countdown.
  Sdks::reset();
  auto& video = Sdks::rewardedVideo();
  video.load("p", {});
  video.show("p", {});
  // Ten seconds in all, which has to outlast the default countdown for the reward to be seen.
  for (int i = 0; i < 10; ++i) Sdks::poll(1.0f);
  EXPECT_TRUE(Sdks::localRewardedVideo()->overlay().rewarded);

  ScriptedRewardedVideo& scripted = Sdks::useScriptedRewardedVideo();
  EXPECT_EQ(&Sdks::rewardedVideo(), &scripted);
  EXPECT_EQ(Sdks::localRewardedVideo(), nullptr);

  // Without store patterns the review page fails and the update page opens its fallback.
  std::vector<std::string> opened;
  Platform::setUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  // Each starts as the opposite of the expected answer, so a callback that never runs fails the
  // test.
  bool review = true, update = false;
  Sdks::store().openReviewPage("42", [&](bool ok) { review = ok; });
  Sdks::store().openUpdatePage("42", "https://web.test/dl", [&](bool ok) { update = ok; });
  EXPECT_FALSE(review);
  EXPECT_TRUE(update);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://web.test/dl"}));
  // Drops the opener before the list it refers to goes out of scope.
  Platform::resetForTests();
  Sdks::reset();
  MainThreadQueue::get().drain();
}
