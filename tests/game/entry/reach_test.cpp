// The rank board reached as a player reaches it: a long board scrolls to its
// last row, and a tap beside the board closes it (its rows take no presses).
#include "entry_test_support.hpp"

using namespace entry_test;
namespace ss = screen_support;

namespace {

const std::string kView =
    "@UIRank/ContentRoot/BattlePointRankPanel/BattlePointRankList/BattlePointRankListView";
const std::string kContent = kView + "/BattlePointRankListContent";

std::string rows(int n) {
  std::string arr;
  for (int i = 1; i <= n; ++i)
    arr +=
        std::string(i > 1 ? "," : "") + R"({"uid":")" + std::to_string(i) +
        R"(","level":"5","max_damage":"0",)" + R"("average_damage":")" + std::to_string(5000 - i) +
        R"(","kill_monster":"0","online_time":"0","offline_time":"0","total_equip":"1","artifact_count":"1"})";
  return R"({"code":0,"self_uid":"1","group_count":9,"server_index":1,"data_array":[)" + arr + "]}";
}

TEST(EntryReach, RankRowsScrollIntoViewAndTheBoardClosesByItsMargin) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  host->http().reply("rankget/", json(rows(15)));
  ASSERT_TRUE(open(*host, "UIRank"));
  host->runFrames(3);
  ASSERT_EQ(ss::cellsOf(*host, kContent).size(), 15u);
  EXPECT_EQ(host->text(ss::cellPath(*host, kContent, 3) + "/Id"), "3");
  EXPECT_TRUE(ss::scrollToLastCell(*host, kView, kContent));
  EXPECT_TRUE(ss::closeByTapBeside(*host, "UIRank"));
}

}  // namespace
