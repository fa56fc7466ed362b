/*
 * Drives the rank board through a booted test host: a JSON reply is scripted, UIRank is opened,
 * and the cells and labels a player sees are read back. Row and rankReply build the reply,
 * openBoard or showBoard puts it on screen, and column reads one text down a tab's list. The reply
 * must be scripted before the board opens, and frames must run before anything is read. The map
 * column test boots first and calls showBoard later, because its rows are made from the loaded map
 * table; the failure cases script replies of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/ui_runtime.hpp"
#include "entry_test_support.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/screens/entry/ui_rank_view.hpp"
#include "game/shell/common_util.hpp"

using namespace entry_test;

namespace {

// The values are strings because the reply quotes its numbers, which also lets a row carry text
// that is no number, such as the level "abc" in kRows.
struct Row {
  int uid;
  std::string level, exp, battlePoint, mapId, mapLevel;
};

// The wire names differ from the row's: exp travels as max_damage, battlePoint as average_damage,
// mapId as total_equip and mapLevel as artifact_count. Values are spliced in unescaped, so a row
// must hold no quote or backslash. No rows gives an empty data_array.
std::string rankReply(int selfUid, const std::vector<Row>& rows) {
  std::string arr;
  for (const Row& r : rows) {
    if (!arr.empty()) arr += ",";
    arr += R"({"uid":")" + std::to_string(r.uid) + R"(","level":")" + r.level + R"(","max_damage":")" +
           r.exp + R"(","average_damage":")" + r.battlePoint +
           R"(","kill_monster":"0","online_time":"0",)"
           R"("offline_time":"0","total_equip":")" +
           r.mapId + R"(","artifact_count":")" + r.mapLevel + "\"}";
  }
  // The fixed group_count 57 and server_index 3 are what the zone and head count labels are
  // compared with; change them together.
  return R"({"code":0,"self_uid":")" + std::to_string(selfUid) +
         R"(","group_count":57,"server_index":3,)"
         R"("data_array":[)" +
         arr + "]}";
}

// Chosen so that every tie-break decides something: 31 and 40 share 5000 battle points, 12 and 18
// share level 25, 31 and 40 share level 20, 18 and 40 share both map id and map level. The rows
// stand in none of the three sorted orders, so an unsorted board fails.
const std::vector<Row> kRows = {
    // uid, level, exp, battle point, map id, map level
    {31, "20", "900", "5000", "1", "4"}, {12, "25", "100", "7000", "1", "9"},
    {40, "20", "50", "5000", "2", "1"},  {25, "abc", "0", "12000", "999999", "3"},
    {18, "25", "300", "300", "2", "1"},
};

void showBoard(eng::TestHost& host, const std::string& reply) {
  host.http().reply("rankget/", json(reply));
  EXPECT_TRUE(open(host, "UIRank"));
  host.runFrames(3);
}

// Serves the tests that need nothing from the host before the reply is written. The caller keeps
// the returned host for as long as it reads the board.
std::unique_ptr<eng::TestHost> openBoard(const std::string& reply) {
  auto host = bootToTitle();
  showBoard(*host, reply);
  return host;
}

// Column `text` of the tab's cells, top to bottom.
std::vector<std::string> column(eng::TestHost& host, const std::string& tab, const std::string& text) {
  // A missing list and a list without cells both give an empty result. Every living cell must have
  // a child of the given name with a Text component, since neither lookup is checked.
  std::vector<std::string> out;
  eng::SceneObject* content = host.find("@UIRank/ContentRoot/" + tab + "Panel/" + tab + "List/" + tab +
                                        "ListView/" + tab + "ListContent");
  if (!content) return out;
  // Destroyed cells can still stand among the children, so they are passed over rather than
  // counted as rows.
  for (eng::SceneObject* cell : content->children())
    if (!cell->isDestroyed()) out.push_back(cell->find(text)->getComponent<eng::Text>()->text());
  return out;
}

TEST(RankBoard, ThreeTabsSortedWithOwnPlaceAndZone) {
  REQUIRE_GAME_DATA();
  auto host = openBoard(rankReply(40, kRows));
  auto* board = UIManager::Instance().getUIView<UIRankView>("UIRank");
  ASSERT_NE(board, nullptr);
  const struct {
    const char* tab;
    std::vector<std::string> ids;
    const char* myRank;
  } tabs[] = {
      // battle point down, then uid up
      {"BattlePointRank", {"25", "12", "31", "40", "18"}, "我的排名：4"},
      // level down, then exp up ("abc" counts as level 0)
      {"LevelRank", {"12", "18", "40", "31", "25"}, "我的排名：3"},
      // map id down, then map level down, then uid up
      {"MapLevelRank", {"25", "18", "40", "12", "31"}, "我的排名：3"},
  };
  // All three lists are read before any tab button is pressed, so one reply must fill them all and
  // not only the tab in view. Types count from 1 and the table from 0, hence type - 1.
  for (int type = 1; type <= 3; ++type) {
    const auto& t = tabs[type - 1];
    SCOPED_TRACE(t.tab);
    EXPECT_EQ(column(*host, t.tab, "Id"), t.ids);
    EXPECT_EQ(column(*host, t.tab, "Rank"), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  }
  EXPECT_EQ(host->text("@UIRank/ContentRoot/SeverIndex"), "所属大区：3区");
  EXPECT_EQ(host->text("@UIRank/ContentRoot/GroupCount"), "大区人数：57人");
  EXPECT_EQ(host->text("@UIRank/ContentRoot/MyId"), "我的ID：40");
  // Switching tabs: each tab's own place, its panel in view, its label bright.
  const int order[] = {3, 1, 2, 1};
  // The order visits the first tab twice, once coming from the third and once from the second, so
  // a panel or label left over from the earlier tab would show.
  for (int type : order) {
    SCOPED_TRACE(type);
    const auto& t = tabs[type - 1];
    const char* buttons[] = {"OpenBattlePointRankBtn", "OpenLevelRankBtn", "OpenMapLevelRankBtn"};
    ASSERT_TRUE(host->press(std::string("@UIRank/ContentRoot/") + buttons[type - 1]));
    EXPECT_EQ(host->text("@UIRank/ContentRoot/MyRank"), t.myRank);
    EXPECT_EQ(board->choose_rank_type, type);
    // A tab out of view is moved aside to x 5978 rather than hidden, so the position tells which
    // panel shows; y stays the same for all three.
    for (int i = 1; i <= 3; ++i) {
      eng::SceneObject* panel = host->find(std::string("@UIRank/ContentRoot/") + tabs[i - 1].tab + "Panel");
      EXPECT_FLOAT_EQ(panel->localPosition().x, i == type ? 0.0f : 5978.0f);
      EXPECT_FLOAT_EQ(panel->localPosition().y, -148.77f);
      auto colour = host->color(std::string("@UIRank/ContentRoot/") + buttons[i - 1] + "/Text");
      EXPECT_EQ(*colour, *eng::parseHexColor(i == type ? "#D1FF00" : "#FFFFFF"));
    }
  }
}

TEST(RankBoard, AHugeReplyShowsABoundedBoardAndSaysSoOnce) {
  REQUIRE_GAME_DATA();
  std::vector<Row> rows;
  // Battle points equal the uid, so the order of cutting and sorting shows in the result: cutting
  // to 200 first leaves uids 1 to 200 with 200 on top, while sorting first would put 20000 there.
  for (int uid = 1; uid <= 20000; ++uid) rows.push_back({uid, "1", "0", std::to_string(uid), "1", "1"});
  auto host = openBoard(rankReply(20000, rows));
  auto* board = UIManager::Instance().getUIView<UIRankView>("UIRank");
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->rankArray.size(), 200u);
  const std::vector<std::string> ids = column(*host, "BattlePointRank", "Id");
  ASSERT_EQ(ids.size(), 200u);
  EXPECT_EQ(ids.front(), "200") << "the first rows, sorted";
  // The player's own uid 20000 is in the reply but beyond the cut, so the label reads as not on
  // the board.
  EXPECT_EQ(host->text("@UIRank/ContentRoot/MyRank"), "我的排名：未上榜");
  int cuts = 0;
  for (const auto& line : host->logs().lines())
    if (line.text == "onRankGetSuccess shows the first 200 of 20000 rows") ++cuts;
  EXPECT_EQ(cuts, 1);
}

TEST(RankBoard, CellTexts) {
  REQUIRE_GAME_DATA();
  // Uid 99 is in no row, so the own place must read as unlisted on every tab.
  auto host = openBoard(rankReply(99, kRows));
  auto levels = column(*host, "LevelRank", "Level");
  // The top level cell is uid 12 at level 25; the bottom one is uid 25, whose "abc" is shown as
  // level 0.
  EXPECT_EQ(levels.front(), StringManager::getLevelName(25) + "(25)");
  EXPECT_EQ(levels.back(), StringManager::getLevelName(0) + "(0)");
  auto maps = column(*host, "MapLevelRank", "MapLevel");
  EXPECT_EQ(maps.front(), "未知地图");  // uid 25 reported stage 999999
  // Uid 31 sorts last with the lowest map id, 1, and the smaller map level, 4 against 9. Its cell
  // still says Lv1, because the level comes from the stage index and not from the reply's 4.
  if (const MstMap* map = MasterManager::Instance().getMap(1)) {
    EXPECT_EQ(maps.back(), map->map_name + " Lv1");  // uid 31 stands on stage 1
  }
  EXPECT_EQ(column(*host, "BattlePointRank", "BattlePoint").front(),
            CommonUtil::FormatNumber(eng::BigInt(12000)));
  EXPECT_EQ(host->text("@UIRank/ContentRoot/MyRank"), "我的排名：未上榜");
  for (const char* btn : {"OpenLevelRankBtn", "OpenMapLevelRankBtn"}) {
    host->press(std::string("@UIRank/ContentRoot/") + btn);
    EXPECT_EQ(host->text("@UIRank/ContentRoot/MyRank"), "我的排名：未上榜");
  }
}

// A row's map column carries the sender's global stage index (the chosen
// map's total_level plus its level), not a map id: the cell names the map and
// the level within it.
TEST(RankBoard, MapColumnShowsTheMapAndLevelOfTheStageIndex) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  // The map with the highest id is searched for, so the test does not depend on the order of the
  // map array.
  const MstMap* last = nullptr;
  for (const auto& [id, row] : MasterManager::Instance().getMapArray())
    if (!last || row->id > last->id) last = row.get();
  ASSERT_NE(last, nullptr);
  const MstMap* first = MasterManager::Instance().getMap(1);
  const MstMap* thirteenth = MasterManager::Instance().getMap(13);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(thirteenth, nullptr);
  // The map whose levels hold the stage, read off the shipped table.
  auto holding = [](int64_t stage) -> std::pair<const MstMap*, int> {
    // A map's stages start just above its total_level: with total_level 20 and level_range 10 it
    // holds 21 to 30, and stage 21 is its level 1. The sum is made in 64 bits, as the stages tried
    // go up to 999999999999.
    for (const auto& [id, row] : MasterManager::Instance().getMapArray())
      if (stage > row->total_level && stage <= int64_t{row->total_level} + row->level_range)
        return {row.get(), static_cast<int>(stage - row->total_level)};
    return {nullptr, 0};
  };
  ASSERT_NE(holding(13).first, thirteenth) << "stage 13 must not lie on map 13 for the first case to tell";
  const int lastStage = last->total_level + last->level_range;
  const std::vector<std::string> stages = {
      "13",  // not map 13, level 13
      "1",
      std::to_string(first->level_range),      // the last level of map 1
      std::to_string(first->level_range + 1),  // the first of map 2
      std::to_string(thirteenth->total_level + 1),
      std::to_string(lastStage),
      std::to_string(lastStage + 1),  // no such stage
      "0",
      "-5",
      "999999999999",
  };
  std::vector<Row> rows;
  // The uid records which stage a row was given, because the board sorts the rows: uid 103 carries
  // stages[3].
  int uid = 100;
  // The reply's own level field (7) is not what the cell shows.
  for (const auto& stage : stages) rows.push_back({uid++, "1", "0", "1", stage, "7"});
  showBoard(*host, rankReply(1, rows));
  const std::vector<std::string> ids = column(*host, "MapLevelRank", "Id");
  const std::vector<std::string> maps = column(*host, "MapLevelRank", "MapLevel");
  ASSERT_EQ(maps.size(), stages.size());
  // Both columns come from the same cells in the same order, so ids[i] names the row whose map
  // text is maps[i], and uid minus 100 leads back to its stage.
  for (size_t i = 0; i < ids.size(); ++i) {
    const std::string& stage = stages[static_cast<size_t>(std::stoi(ids[i]) - 100)];
    SCOPED_TRACE("stage " + stage);
    const auto [map, level] = holding(std::stoll(stage));
    EXPECT_EQ(maps[i], map ? map->map_name + " Lv" + std::to_string(level) : "未知地图");
  }
}

TEST(RankBoard, FailuresAndClosedBoards) {
  REQUIRE_GAME_DATA();
  {
    // Each case has its own block, so its host is gone before the next one boots. With no reply,
    // the labels fall back to zeros and an unlisted place.
    auto host = bootToTitle();
    host->http().reply("rankget/", eng::ScriptedTransport::networkFailure("down"));
    ASSERT_TRUE(open(*host, "UIRank"));
    host->runFrames(3);
    EXPECT_TRUE(host->logged("onRankGetFail "));
    EXPECT_EQ(host->text("@UIRank/ContentRoot/MyRank"), "我的排名：未上榜");
    EXPECT_EQ(host->text("@UIRank/ContentRoot/SeverIndex"), "所属大区：0区");
    EXPECT_EQ(host->text("@UIRank/ContentRoot/GroupCount"), "大区人数：0人");
    EXPECT_EQ(host->text("@UIRank/ContentRoot/MyId"), "我的ID：0");
    EXPECT_TRUE(column(*host, "BattlePointRank", "Id").empty());
  }
  {
    auto host = bootToTitle();
    host->http().reply("rankget/", json(R"({"code":5})"));
    ASSERT_TRUE(open(*host, "UIRank"));
    // Cleared after opening and before the frames that bring the reply, so the one toast expected
    // can only come from the refusal, which also closes the board.
    clearToasts();
    host->runFrames(3);
    EXPECT_EQ(UIManager::Instance().getUIView("UIRank"), nullptr);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"排行榜暂时关闭"}));
  }
  {
    // A row that breaks the reading: nothing is shown.
    auto host = openBoard(R"({"code":0,"self_uid":"1","group_count":2,"server_index":1,)"
                          R"("data_array":[{"uid":"1","level":"3"}]})");
    EXPECT_TRUE(column(*host, "BattlePointRank", "Id").empty());
  }
  {
    auto host = bootToTitle();
    auto late = json(rankReply(40, kRows));
    // The reply is due after 5 frames, the board closes at once, and 10 frames then run: the
    // reply's time has passed, yet its success handler must not have run.
    late.delayFrames = 5;
    host->http().reply("rankget/", late);
    ASSERT_TRUE(open(*host, "UIRank"));
    UIManager::Instance().CloseUI("UIRank");
    host->runFrames(10);
    EXPECT_FALSE(host->logged("onRankGetSuccess"));
  }
}

TEST(EntryScreenshots, TitleRankAndPopups) {
  REQUIRE_GAME_DATA();
  auto host = openBoard(rankReply(40, kRows));
  // For review: copies of these pictures are kept in docs/screens.
  const std::filesystem::path dir = "screenshots";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(eng::UiRuntime::screenshot((dir / "entry_rank.png").string()));
  // Each view is closed before the next picture, so the title stands alone and no popup covers
  // another.
  UIManager::Instance().CloseUI("UIRank");
  host->runFrames(2);
  EXPECT_TRUE(eng::UiRuntime::screenshot((dir / "entry_title.png").string()));
  const char* screens[] = {"UIActiveCode", "UITapReward", "UIVersion", "UILogin"};
  for (const char* name : screens) {
    ASSERT_TRUE(open(*host, name));
    host->runFrames(1);
    std::string file = std::string("entry_") + name + ".png";
    EXPECT_TRUE(eng::UiRuntime::screenshot((dir / file).string()));
    UIManager::Instance().CloseUI(name);
    host->runFrames(1);
  }
}

}  // namespace
