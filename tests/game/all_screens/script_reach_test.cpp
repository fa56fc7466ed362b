// The script commands that reach into screens, run on the real game: a
// script waits for a local server's replies, reads the second cell of a list,
// scrolls a list to press a cell beyond its view, and taps beside a board.
#include <sstream>

#include "engine/net/http_client.hpp"
#include "engine/platform/platform.hpp"
#include "engine/testing/script_runner.hpp"
#include "fake_server/fake_server.hpp"
#include "support/screen_support.hpp"

using namespace screen_support;

namespace {

const std::string kBase = "/gameapi/app/glimmerfall/";
const std::string kBoard = "@UIRank/ContentRoot/BattlePointRankPanel/BattlePointRankList/";
const std::string kCells = kBoard + "BattlePointRankListView/BattlePointRankListContent";

std::string rankReply(int rows) {
  std::string arr;
  for (int i = 1; i <= rows; ++i) {
    if (i > 1) arr += ",";
    arr +=
        R"({"uid":")" + std::to_string(100 + i) + R"(","level":"10","max_damage":"0","average_damage":")" +
        std::to_string(10000 - i * 100) +
        R"(","kill_monster":"0","online_time":"0","offline_time":"0","total_equip":"1","artifact_count":"1"})";
  }
  return R"({"code":0,"self_uid":"0","group_count":57,"server_index":3,"data_array":[)" + arr + "]}";
}

std::string run(eng::TestHost& host, const std::string& script) {
  eng::ScriptRunner runner(host);
  std::ostringstream out;
  runner.runText(script, out);
  return out.str();
}

TEST(ScriptReach, WaitNetReadsALocalServersRepliesOverHttp) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  fake_server::FakeServer server;
  ASSERT_TRUE(server.start());
  // Slow answers: a fixed number of frames would not see them.
  const std::string version = R"({"code":0,"app_version":")" + eng::Platform::appVersionText() +
                              R"(","server_time":1800000000,"tap_game_id":"1","tap_game_url":""})";
  server.reply(kBase + "api/app_version/checkgame/",
               fake_server::Reply{200, version, "application/json", 300});
  server.reply(kBase + "account/user/login/", R"({"status":"0","data":{"token":"t"}})");
  server.reply(kBase + "api/statistic/rankget/",
               fake_server::Reply{200, rankReply(12), "application/json", 400});
  eng::HttpClient::get().setTransport(std::make_unique<eng::CurlTransport>());
  eng::TestHostOptions options;
  options.scriptedHttp = false;
  options.server = server.baseUrl();
  auto host = bootGameHeadless(std::move(options));
  EXPECT_EQ(run(*host, "wait-net 10\n"), "wait-net = ok\n");
  EXPECT_EQ(host->pendingRequests(), 0u);
  ASSERT_TRUE(host->runUntil(titleOpen, 400));

  const std::string out = run(*host, "open UIRank\nwait-net 10\ntext @UIRank/ContentRoot/GroupCount\ntext " +
                                         kCells + "/BattlePointRankCell#2/Id\n");
  EXPECT_EQ(out,
            "open UIRank = true\nwait-net = ok\ntext @UIRank/ContentRoot/GroupCount = 大区人数：57人\n"
            "text " +
                kCells + "/BattlePointRankCell#2/Id = 102\n");
  EXPECT_EQ(server.requestsTo(kBase + "api/statistic/rankget/").size(), 1u);

  // Twelve rows run past the list's view: a drag brings the last one in.
  EXPECT_FALSE(cellVisible(*host, kBoard + "BattlePointRankListView", kCells, 12));
  EXPECT_EQ(run(*host, "drag " + kBoard + "BattlePointRankListView 0 -900\n"),
            "drag " + kBoard + "BattlePointRankListView 0 -900 = ok\n");
  EXPECT_TRUE(cellVisible(*host, kBoard + "BattlePointRankListView", kCells, 12));

  // The board leaves the canvas' corner free: a tap there closes the board.
  EXPECT_EQ(run(*host, "tap 4 4\n"), "tap 4 4 = ok\n");
  EXPECT_FALSE(isOpen("UIRank"));
}

TEST(ScriptReach, WaitNetGivesUpAfterItsSeconds) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  auto host = bootToTitle();
  host->http().reply("rankget/", eng::ScriptedTransport::noAnswer());
  EXPECT_EQ(run(*host, "open UIRank\nwait-net 0.3\n"), "open UIRank = true\nwait-net = timeout 1 pending\n");
}

}  // namespace
