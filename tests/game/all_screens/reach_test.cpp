// Screens reached as a player reaches them, one row a screen: a real pointer
// presses a button of the list's second cell (and what that opens shows that
// cell), a tap beside an opened detail closes it, finger strokes started in
// the gaps between the cells scroll the list to its last cell (pressed too
// where the row says so), and a tap beside the board closes the screen - or,
// for a screen that must be confirmed, lands on its mask and leaves it open
// until its button is pressed.
#include <functional>

#include "engine/net/http_client.hpp"
#include "support/screen_support.hpp"

namespace ss = screen_support;

namespace {

enum class Start { Title, Lobby };

struct Reach {
  const char* name = "";  // the test's name
  const char* screen = "";
  Start start = Start::Title;
  // Before the screen opens (a save, the server's replies).
  std::function<void(eng::TestHost&)> before;
  int settleFrames = 0;  // frames run after opening (the replies land)
  std::string view;      // the list's view ("": the screen has no list)
  std::string content;
  size_t moreCellsThan = 2;
  // Once open: the rows' own checks of what the list shows; `memo` is kept
  // for afterPress.
  std::function<void(eng::TestHost&, std::string& memo)> afterOpen;
  std::string cellButton;  // pressed by pointer on the second cell ("": none)
  // The panel a cell's press opens and its content, tapped beside to close it.
  std::string detail;
  std::string detailContent;
  std::function<void(eng::TestHost&, int cell, const std::string& memo)> afterPress;
  bool pressLast = false;  // the last cell's button is pressed after the scroll
  // A screen that a tap beside its board leaves open, closed by this button.
  std::string confirmButton;
};

Reach reach(const char* name, const char* screen, Start start = Start::Title) {
  Reach r;
  r.name = name;
  r.screen = screen;
  r.start = start;
  return r;
}

std::string rankRows(int n) {
  std::string arr;
  for (int i = 1; i <= n; ++i)
    arr +=
        std::string(i > 1 ? "," : "") + R"({"uid":")" + std::to_string(i) +
        R"(","level":"5","max_damage":"0",)" + R"("average_damage":")" + std::to_string(5000 - i) +
        R"(","kill_monster":"0","online_time":"0","offline_time":"0","total_equip":"1","artifact_count":"1"})";
  return R"({"code":0,"self_uid":"1","group_count":9,"server_index":1,"data_array":[)" + arr + "]}";
}

void loadMidGame(eng::TestHost&) { ASSERT_TRUE(ss::loadSave("mid_game.json")); }

const std::string kRankView =
    "@UIRank/ContentRoot/BattlePointRankPanel/BattlePointRankList/BattlePointRankListView";
const std::string kBagView = "@UIBag/ContentRoot/BagList/BagListView";
const std::string kBagDetail = "@UIBag/ContentRoot/ItemDetialPanel";
const std::string kArtifactView = "@UIArtifact/ContentRoot/ArtifactList/ArtifactListView";
const std::string kChallengeView = "@UIChallenge/ContentRoot/ChallengeList";
const std::string kSkillView = "@UISkill/ContentRoot/SkillList/SkillListView";
const std::string kTalentView = "@UISpiritTalent/ContentRoot/SpiritTalentList/SpiritTalentListView";
const std::string kAdPropertyView =
    "@UIAdvertiseProperty/ContentRoot/AdvertisePropertyList/AdvertisePropertyListView";

std::vector<Reach> reaches() {
  std::vector<Reach> r;
  {
    // A long board scrolls to its last row; its rows take no presses.
    Reach x = reach("RankRows", "UIRank");
    x.before = [](eng::TestHost& host) {
      host.http().reply("rankget/", eng::ScriptedTransport::text(rankRows(15)));
    };
    x.settleFrames = 2;
    x.view = kRankView;
    x.content = kRankView + "/BattlePointRankListContent";
    x.afterOpen = [content = x.content](eng::TestHost& host, std::string&) {
      ASSERT_EQ(ss::cellsOf(host, content).size(), 15u);
      EXPECT_EQ(host.text(ss::cellPath(host, content, 3) + "/Id"), "3");
    };
    r.push_back(x);
  }
  {
    // The detail shows the pressed cell's item, the last cell's too.
    Reach x = reach("BagCells", "UIBag");
    x.before = loadMidGame;
    x.view = kBagView;
    x.content = kBagView + "/BagListContent";
    x.moreCellsThan = 8;
    x.cellButton = "ClickBtn";
    x.detail = kBagDetail;
    x.detailContent = kBagDetail + "/ItemDetialContent";
    x.afterPress = [content = x.content](eng::TestHost& host, int cell, const std::string&) {
      EXPECT_EQ(host.text(kBagDetail + "/ItemDetialContent/ItemDetialItemName"),
                host.text(ss::cellPath(host, content, cell) + "/ItemName"));
    };
    x.pressLast = true;
    r.push_back(x);
  }
  {
    Reach x = reach("ArtifactCells", "UIArtifact");
    x.before = loadMidGame;
    x.view = kArtifactView;
    x.content = kArtifactView + "/ArtifactListContent";
    x.cellButton = "ClickBtn";
    x.detail = "@UIArtifact/ContentRoot/ArtifactDetialPanel";
    x.detailContent = x.detail + "/ArtifactDetialContent";
    r.push_back(x);
  }
  {
    Reach x = reach("ChallengeCells", "UIChallenge", Start::Lobby);
    x.view = kChallengeView;
    x.content = kChallengeView + "/ChallengeListView/ChallengeListContent";
    x.cellButton = "ClickBtn";
    x.detail = "@UIChallenge/ContentRoot/ChallengeDetialPanel";
    x.detailContent = x.detail + "/ChallengeDetialContent";
    r.push_back(x);
  }
  {
    // The second cell chooses its skill: the name shown changes.
    Reach x = reach("SkillCells", "UISkill");
    x.view = kSkillView;
    x.content = kSkillView + "/SkillListContent";
    x.afterOpen = [](eng::TestHost& host, std::string& memo) {
      memo = host.text("@UISkill/ContentRoot/Name").value_or("");
    };
    x.cellButton = "ClickBtn";
    x.afterPress = [](eng::TestHost& host, int, const std::string& memo) {
      EXPECT_NE(host.text("@UISkill/ContentRoot/Name").value_or(""), memo);
    };
    r.push_back(x);
  }
  {
    Reach x = reach("SpiritTalentCells", "UISpiritTalent");
    x.view = kTalentView;
    x.content = kTalentView + "/SpiritTalentListContent";
    x.cellButton = "StudyBtn";
    x.pressLast = true;
    r.push_back(x);
  }
  {
    Reach x = reach("AdvertisePropertyCells", "UIAdvertiseProperty", Start::Lobby);
    x.view = kAdPropertyView;
    x.content = kAdPropertyView + "/AdvertisePropertyListContent";
    x.cellButton = "UpgradeBtn";
    x.pressLast = true;
    r.push_back(x);
  }
  {
    // The offline earnings over the lobby are confirmed, never dismissed (the
    // lobby beneath takes nothing).
    Reach x = reach("OfflineEarnings", "UIOffline", Start::Lobby);
    x.confirmButton = "@UIOffline/ContentRoot/ConfirmBtn";
    r.push_back(x);
  }
  return r;
}

void PrintTo(const Reach& r, std::ostream* os) { *os << r.name; }

class ScreenReach : public ::testing::TestWithParam<Reach> {};

TEST_P(ScreenReach, CellsAreReachedByPointerAndTheBoardClosesAsAPlayerClosesIt) {
  ASSERT_TRUE(ss::gameDataPresent()) << "the configuration files are not in assets/Config";
  const Reach& r = GetParam();
  auto host = ss::bootToTitle();
  if (r.start == Start::Lobby) {
    // The offline earnings the lobby opens over itself are closed, unless they are the screen.
    ASSERT_TRUE(ss::enterLobby(
        *host, [](eng::TestHost&) {}, r.screen != std::string("UIOffline")));
  }
  if (r.before) r.before(*host);
  if (HasFatalFailure()) return;
  if (!ss::isOpen(r.screen)) {
    ASSERT_TRUE(ss::open(*host, r.screen));
  }
  host->runFrames(r.settleFrames);
  std::string memo;
  if (!r.view.empty()) {
    ASSERT_GT(ss::cellsOf(*host, r.content).size(), r.moreCellsThan);
  }
  if (r.afterOpen) r.afterOpen(*host, memo);
  if (HasFatalFailure()) return;

  auto pressCell = [&](int cell) {
    EXPECT_TRUE(ss::pressReachesCell(*host, r.content, cell, r.cellButton)) << "cell " << cell;
    if (!r.detail.empty()) {
      ASSERT_TRUE(host->active(r.detail).value_or(false)) << "cell " << cell;
    }
    if (r.afterPress) r.afterPress(*host, cell, memo);
    if (!r.detail.empty()) {
      EXPECT_TRUE(ss::tapBeside(*host, r.detailContent));
      EXPECT_FALSE(host->active(r.detail).value_or(true)) << "cell " << cell;
    }
  };
  if (!r.cellButton.empty()) pressCell(2);
  if (!r.view.empty()) {
    EXPECT_TRUE(ss::scrollToLastCell(*host, r.view, r.content));
  }
  if (r.pressLast) pressCell(static_cast<int>(ss::cellsOf(*host, r.content).size()));

  if (r.confirmButton.empty()) {
    EXPECT_TRUE(ss::closeByTapBeside(*host, r.screen));
    return;
  }
  const std::string board = ss::boardOf(*host, r.screen);
  ASSERT_FALSE(board.empty());
  EXPECT_TRUE(ss::tapBeside(*host, board));
  EXPECT_TRUE(ss::isOpen(r.screen)) << "a tap beside the board closed it";
  EXPECT_TRUE(host->press(r.confirmButton));
  host->runFrames(1);
  EXPECT_FALSE(ss::isOpen(r.screen));
  EXPECT_TRUE(ss::isOpen("UILobby"));
}

INSTANTIATE_TEST_SUITE_P(EveryScreenSuite, ScreenReach, ::testing::ValuesIn(reaches()),
                         [](const ::testing::TestParamInfo<Reach>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
