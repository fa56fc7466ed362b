// The battle point a mid-game player reports to a local ranking server over
// real HTTP comes back on the rank board's 战力 tab, ranked by its size.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/big_int.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/text.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"
#include "net_test_support.hpp"
#include "support/screen_support.hpp"

using net_test::bootAgainst;
using net_test::pumpUntil;
using net_test::titleOpen;

namespace {

// Joined to the endpoint names below, so it has to equal the path part of the addresses the game
// builds. With another prefix none of the routes registered here would match.
const std::string kBase = "/gameapi/app/glimmerfall/";
const std::string kCells =
    "@UIRank/ContentRoot/BattlePointRankPanel/BattlePointRankList/BattlePointRankListView/"
    "BattlePointRankListContent";

// A ranking server: it keeps the last battle point reported and ranks it among
// three rivals, one above and two below.
struct RankServer {
  fake_server::FakeServer http;
  // Guards reported, which the two ranking handlers and the test's own polling through
  // lastReport() all touch.
  std::mutex lock;
  // Empty until the first report arrives. The test waits on that, and the ranking handler counts
  // it as a battle point of 0.
  std::string reported;

  // Registers the four routes first and starts listening last, so the game's first request already
  // finds its reply. The return value says whether the server came up.
  bool start() {
    const std::string version = R"({"code":0,"app_version":")" + eng::Platform::appVersionText() +
                                R"(","server_time":1800000000,"tap_game_id":"1","tap_game_url":""})";
    http.reply(kBase + "api/app_version/checkgame/", version);
    http.reply(kBase + "account/user/login/", R"({"status":"0","data":{"token":"t"}})");
    http.replyWith(kBase + "api/statistic/rankreport/", [this](const fake_server::Request& r) {
      std::lock_guard<std::mutex> held(lock);
      // The battle point travels in the field named average_damage, and the rows sent back use the
      // same name for it.
      reported = r.param("average_damage");
      return fake_server::Reply{200, R"({"code":0})"};
    });
    http.replyWith(kBase + "api/statistic/rankget/", [this](const fake_server::Request&) {
      std::lock_guard<std::mutex> held(lock);
      const eng::BigInt own(reported.empty() ? "0" : reported);
      auto row = [](int uid, const eng::BigInt& point) {
        return R"({"uid":")" + std::to_string(uid) + R"(","level":"10","max_damage":"0","average_damage":")" +
               eng::bigToString(point) +
               R"(","kill_monster":"0","online_time":"0","offline_time":"0","total_equip":"1",)"
               R"("artifact_count":"1"})";
      };
      // The rows are sent out of rank order on purpose. With a report of 100 they carry 50, 100,
      // 200 and 0 for uids 3, 9, 1 and 2, so the board shows 1, 9, 3, 2 only if it sorts by size.
      const std::string rows = row(3, own / 2) + "," + row(9, own) + "," + row(1, own * 2) + "," + row(2, 0);
      return fake_server::Reply{
          200, R"({"code":0,"self_uid":"9","group_count":4,"server_index":1,"data_array":[)" + rows + "]}"};
    });
    return http.start();
  }
  std::string lastReport() {
    std::lock_guard<std::mutex> held(lock);
    return reported;
  }
};

// Reads one named text from each live cell of the list, top to bottom. Destroyed cells may still
// hang under the content and are skipped. While the panel does not exist the result is empty, so
// the function can be polled before the screen is built.
std::vector<std::string> column(eng::TestHost& host, const std::string& text) {
  std::vector<std::string> out;
  if (eng::SceneObject* content = host.find(kCells))
    for (eng::SceneObject* cell : content->children())
      if (!cell->isDestroyed()) out.push_back(cell->find(text)->getComponent<eng::Text>()->text());
  return out;
}

// The report has to reach the server before the board opens, because the server works out all four
// rows from the value it stored. Opened earlier, the board would get rows made from 0.
TEST(RankReport, TheReportedBattlePointRanksOnTheBattlePointTab) {
  REQUIRE_GAME_DATA();
  RankServer server;
  ASSERT_TRUE(server.start());
  auto host = bootAgainst(server.http);
  ASSERT_TRUE(pumpUntil(*host, titleOpen));
  host->runFrames(1);
  ASSERT_TRUE(screen_support::loadSave("mid_game.json"));
  ASSERT_TRUE(screen_support::enterLobby(*host, [](eng::TestHost&) {}));
  const PlyPlayer& p = *DataManager::Instance().player;
  // At zero the double, the half and the value itself would be equal, and the order checked below
  // would prove nothing.
  ASSERT_GT(p.battle_point, 0);

  // The player module reports every thirty seconds.
  ASSERT_TRUE(pumpUntil(
      *host, [&] { return !server.lastReport().empty(); }, 30));
  EXPECT_EQ(server.lastReport(), eng::bigToString(p.battle_point));

  ASSERT_TRUE(screen_support::open(*host, "UIRank"));
  // The cells appear some frames after the screen opens, once the reply is in, so the test pumps
  // until all four exist.
  ASSERT_TRUE(pumpUntil(*host, [&] { return column(*host, "Id").size() == 4; }));
  EXPECT_EQ(column(*host, "Id"), (std::vector<std::string>{"1", "9", "3", "2"}));
  // The expected texts come from what the server received, not from the player, whose battle point
  // may have moved on since the report.
  const eng::BigInt own(server.lastReport());
  EXPECT_EQ(column(*host, "BattlePoint"),
            (std::vector<std::string>{CommonUtil::FormatNumber(own * 2), CommonUtil::FormatNumber(own),
                                      CommonUtil::FormatNumber(own / 2), CommonUtil::FormatNumber(0)}));
  // The reply names uid 9 as the player's own, and that row is second of the four.
  EXPECT_EQ(host->text("@UIRank/ContentRoot/MyRank"), "我的排名：2");
}

}  // namespace
