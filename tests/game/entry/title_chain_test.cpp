/*
 * Checks the start-up chain of three requests, gameinfo, getAdInfo and gettime, where each is sent
 * only after the one before it succeeded. Two tests run it over real HTTP against a local server
 * and wait with waitFor; the third runs a table of cases on the scripted transport. Transport and
 * replies must be in place before the title comes up, since no later step in the tests starts the
 * chain. How far it got is read from request counts, log lines and the values left in DataManager.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/platform/rewarded_video.hpp"
#include "entry_test_support.hpp"
#include "game/net/channel_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/shell/game_manager.hpp"
#include "fake_server/fake_server.hpp"

using namespace entry_test;

namespace {

// The default server_time differs from both the test clock's start and the gettime answer, so the
// stored serverTime tells which reply set it last.
std::string gameInfo(int openAd, int isGm = 0, int serverTime = 1767200000) {
  return R"({"open_ad":)" + std::to_string(openAd) +
         R"(,"open_ad_ios":0,"topon_app_id":"a123","topon_app_key":"k456","topon_app_placement":"p789",)"
         R"("qq_state":1,"qq_state_ios":0,"qq_url":"https://qq.example/g","is_gm":)" +
         std::to_string(isGm) +
         R"(,"tapad_percent":2500,"tap_score_state":1,"tap_score_map_id":3,"ios_active_code":0,"server_time":)" +
         std::to_string(serverTime) + "}";
}

// The counters are filled in whatever the code, so a refused reply differs from a good one by its
// code alone. The uid is quoted but is expected to be stored as the number 7.
std::string adInfo(int code) {
  return R"({"code":)" + std::to_string(code) +
         R"(,"uid":"7","flag":1,"advertise_count":4,"watch_time":11,"total_watch_count":12,"energy_time":13,)"
         R"("advertise_coin":14,"name":"tester","coin":15,"next_source_time_1":1,"next_source_time_2":2,)"
         R"("next_source_time_3":3,"next_source_time_4":4,"history_win_count":5,"history_lose_count":6,)"
         R"("buy_hero_count_1":7,"buy_hero_count_2":8,"buy_hero_count_3":9})";
}

// The real network answers in wall time; frames alone run far faster.
bool waitFor(eng::TestHost& host, const std::function<bool()>& pred) {
  // Sleeping inside the predicate gives each check at least 2 ms of real time, so 2500 checks
  // leave the server about five seconds.
  return host.runUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return pred();
      },
      2500);
}

// Matches only at the start of a line, for lines that go on with details after the prefix.
bool loggedPrefix(eng::TestHost& host, const std::string& prefix) {
  for (const auto& l : host.logs().lines())
    if (l.text.rfind(prefix, 0) == 0) return true;
  return false;
}

// Either line shows that the last step ran: one reports the offline time worked out, the other
// that the player changed the clock. Which of them appears is left open.
bool offlineTimeRecomputed(eng::TestHost& host) {
  return host.logged("计算出本次离线时间:") || host.logged("玩家修改了时间");
}

// The chain through the real HTTP path against a local server, with the start
// button pressed before the first reply: the lobby opens and the chain still
// completes there.
TEST(TitleChain, CompletesInTheLobbyAgainstALocalServer) {
  REQUIRE_GAME_DATA();
  fake_server::FakeServer server;
  ASSERT_TRUE(server.start());
  const std::string base = "/gameapi/app/glimmerfall/api/statistic/";
  server.reply(base + "gameinfo/", {200, gameInfo(1), "application/json", 300});
  server.reply(base + "getAdInfo/", adInfo(0));
  server.reply(base + "gettime/", R"({"time":1767300000})");
  eng::TestHostOptions options;
  options.scriptedHttp = false;
  eng::HttpClient::get().setTransport(std::make_unique<eng::CurlTransport>());
  options.server = server.baseUrl();
  auto host = bootToTitle([](eng::TestHost&) {}, options);

  ASSERT_TRUE(host->press("@UIStart/ContentRoot/StartGameBtn"));
  // The reply carries open_ad 1, so a 0 here proves that the button was pressed before the
  // switches arrived.
  EXPECT_EQ(DataManager::Instance().gameInfo.open_ad, 0) << "the switches came before the press";
  ASSERT_TRUE(waitFor(*host, [] { return UIManager::Instance().getUIView("UILobby") != nullptr; }));
  EXPECT_EQ(UIManager::Instance().getUIView("UIStart"), nullptr);
  // The recompute follows the gettime reply, so once it is logged all three replies are stored and
  // the checks below can read them.
  ASSERT_TRUE(waitFor(*host, [&] { return offlineTimeRecomputed(*host); }));

  const auto& hub = DataManager::Instance();
  EXPECT_EQ(hub.gameInfo.topon_app_placement, "p789");
  EXPECT_EQ(hub.gameInfo.tapad_percent, 2500);
  EXPECT_EQ(hub.adInfo.uid, 7);
  EXPECT_EQ(hub.adInfo.buy_hero_count_3, 9);
  // The gettime answer replaces the 1767200000 that gameinfo had stored.
  EXPECT_EQ(hub.serverTime, 1767300000);
  ASSERT_EQ(server.requestsTo(base + "gameinfo/").size(), 1u);
  EXPECT_EQ(server.requestsTo(base + "gameinfo/")[0].method, "POST");
  EXPECT_EQ(server.requestsTo(base + "getAdInfo/").size(), 1u);
  EXPECT_EQ(server.requestsTo(base + "gettime/").size(), 1u);
  EXPECT_EQ(host->ads().appId(), "a123");
}

TEST(TitleChain, AFailureEndsTheChainWithItsLogLine) {
  REQUIRE_GAME_DATA();
  fake_server::FakeServer server;
  ASSERT_TRUE(server.start());
  const std::string base = "/gameapi/app/glimmerfall/api/statistic/";
  server.reply(base + "gameinfo/", gameInfo(0));
  server.reply(base + "getAdInfo/", {500, "", "text/plain", 0});
  eng::TestHostOptions options;
  options.scriptedHttp = false;
  eng::HttpClient::get().setTransport(std::make_unique<eng::CurlTransport>());
  options.server = server.baseUrl();
  auto host = bootToTitle([](eng::TestHost&) {}, options);
  ASSERT_TRUE(waitFor(*host, [&] { return loggedPrefix(*host, "onGetAdInfoFail "); }));
  // Runs on past the failure, so that a gettime request sent by mistake would have a chance to
  // appear before the count.
  host->runSeconds(0.5f);
  // What the first step stored survives the failure of the second, while the ad counters keep
  // their zero.
  EXPECT_EQ(DataManager::Instance().gameInfo.qq_state, 1);
  EXPECT_EQ(DataManager::Instance().adInfo.uid, 0);
  EXPECT_EQ(server.requestsTo(base + "gettime/").size(), 0u);
}

// The scripted network: each case answers the three requests and checks
// where the chain stops and what it stored.
TEST(TitleChain, EachStepStoresOrStops) {
  REQUIRE_GAME_DATA();
  struct Case {
    const char* what;
    Reply gameInfoReply, adInfoReply, timeReply;
    // No count is kept for gameinfo, as every case expects exactly one such request.
    int adRequests, timeRequests;
    const char* line;  // a line the case must log ("" for none)
    int serverTime;
    int adInitCalls;
  };
  // Stays in serverTime when the switches are not stored. The expected times thus mark three
  // depths: this value for none, 1767200000 after gameinfo, 1767300000 after gettime.
  constexpr int kDeviceTime = 1767196800;  // the test clock's start
  const Case cases[] = {
      {"all three succeed, ads on", json(gameInfo(1)), json(adInfo(0)), json(R"({"time":1767300000})"), 1, 1,
       "ChannelManager InitAD", 1767300000, 1},
      {"ads off initialises no SDK", json(gameInfo(0)), json(adInfo(0)), json(R"({"time":1767300000})"), 1, 1, "",
       1767300000, 0},
      {"ad counters refused", json(gameInfo(0)), json(adInfo(3)), json(R"({"time":1767300000})"), 1, 0,
       "onGetAdInfoSuccess error code:3", 1767200000, 0},
      {"switches unreadable", json("null"), json(adInfo(0)), json(R"({"time":1767300000})"), 0, 0,
       "onGetGameInfoSuccess errornull", kDeviceTime, 0},
      {"switches fail", eng::ScriptedTransport::networkFailure("down"), json(adInfo(0)), json("{}"), 0, 0,
       "onGetGameInfoFail ", kDeviceTime, 0},
      {"switches lack a key", json(R"({"open_ad":1})"), json(adInfo(0)), json("{}"), 0, 0, "", kDeviceTime, 0},
      {"server time fails", json(gameInfo(0)), json(adInfo(0)), eng::ScriptedTransport::networkFailure("down"), 1,
       1, "onGetServerTimeFail ", 1767200000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All three replies are scripted even where the chain must stop early, so a request sent by
    // mistake is answered and shows up in the counts. Booting anew must also reset the stored
    // data: the case after "ad counters refused" expects the device time again, not 1767200000.
    auto host = bootToTitle([&](eng::TestHost& h) {
      h.http().reply("gameinfo/", c.gameInfoReply);
      h.http().reply("getAdInfo/", c.adInfoReply);
      h.http().reply("gettime/", c.timeReply);
    });
    host->runFrames(10);
    EXPECT_EQ(countPath(*host, "gameinfo/"), 1);
    EXPECT_EQ(countPath(*host, "getAdInfo/"), c.adRequests);
    EXPECT_EQ(countPath(*host, "gettime/"), c.timeRequests);
    if (std::string(c.line).size()) {
      EXPECT_TRUE(loggedPrefix(*host, c.line)) << c.line;
    }
    EXPECT_EQ(DataManager::Instance().serverTime, c.serverTime);
    int inits = 0;
    for (const auto& call : host->ads().calls()) inits += call.op == "init";
    EXPECT_EQ(inits, c.adInitCalls);
    if (c.adInitCalls) {
      EXPECT_EQ(host->ads().appKey(), "k456");
      EXPECT_EQ(ChannelManager::Instance().placement, "p789");
    }
    // The offline time may be recomputed only after a gettime success. When server time fails, the
    // request count is 1 but serverTime stays 1767200000, so the left side is false and neither
    // log line may appear.
    EXPECT_EQ(c.timeRequests == 1 && c.serverTime == 1767300000, offlineTimeRecomputed(*host));
  }
}

}  // namespace
