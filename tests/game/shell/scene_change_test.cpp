// The change from the title into the lobby, frame by frame: from the press on
// 开始游戏 every drawn frame shows the title's picture or the lobby with the
// player's own values, never an empty canvas and never the lobby template's
// filler (等级 1, 经验 0/0, properties "0").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/draw_list.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"
#include "support/screen_support.hpp"

namespace ss = screen_support;

namespace {

const std::string kProperties = "@UILobby/ContentRoot/BottomPanel/PropertyPanel/";

// The texts of the frame just drawn; only those drawn after the last opaque
// picture that fills the whole canvas when `readable` (what lies under it is
// hidden).
std::vector<std::string> drawnTexts(bool readable = true) {
  const eng::DrawList& list = eng::collectDrawList();
  size_t from = 0;
  for (size_t i = 0; readable && i < list.ui.size(); ++i) {
    const eng::UiDrawItem& item = list.ui[i];
    if (!item.shown() || !dynamic_cast<const eng::Image*>(item.graphic)) continue;
    const eng::RectF r = item.graphic->canvasRect();
    if (item.graphic->drawColor().a >= 1 && r.x <= 0 && r.y <= 0 && r.x + r.w >= float(eng::kCanvasWidth) &&
        r.y + r.h >= float(eng::kCanvasHeight))
      from = i;
  }
  std::vector<std::string> out;
  for (size_t i = from; i < list.ui.size(); ++i) {
    const eng::UiDrawItem& item = list.ui[i];
    const auto* text = item.shown() ? dynamic_cast<const eng::Text*>(item.graphic) : nullptr;
    if (text && !text->text().empty()) out.push_back(text->text());
  }
  return out;
}

bool reads(const std::vector<std::string>& texts, const std::string& wanted) {
  for (const std::string& t : texts)
    if (t == wanted) return true;
  return false;
}

// The player's values as the lobby writes them (the battle keeps adding
// experience); the template says 等级 1 and 经验 0/0.
std::string levelText() { return "<color=#A45000>等级：</color>" + std::to_string(ss::player().level); }
std::string expText() {
  const PlyPlayer& player = ss::player();
  const MstLevel* row = MasterManager::Instance().getLevel(player.level);
  return "<color=#A45000>经验：</color>" + CommonUtil::FormatNumber(player.exp) + "/" +
         (row ? CommonUtil::FormatNumber(row->need_exp) : std::string("?"));
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "" : " | ") + t;
  return out.empty() ? "(nothing)" : out;
}

TEST(SceneChange, EveryFrameFromTheStartButtonShowsTheTitleOrThePlayersLobby) {
  if (!ss::gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  auto host = ss::bootToTitle();
  ASSERT_TRUE(ss::loadSave("mid_game.json"));
  ASSERT_NE(ss::player().level, 1) << "the fixture must differ from the template's filler";
  host->runFrames(2);
  ASSERT_TRUE(reads(drawnTexts(), "开始游戏"));

  ASSERT_TRUE(host->press("@UIStart/ContentRoot/StartGameBtn"));
  int titleFrames = 0, lobbyFrames = 0;
  // The frame of the press first, then five seconds more.
  for (int frame = 1; frame <= 180; ++frame) {
    const std::vector<std::string> shown = drawnTexts();
    const bool title = reads(shown, "开始游戏") && reads(shown, "微光之境");
    const bool lobby = reads(shown, levelText()) && reads(shown, expText());
    EXPECT_TRUE(title != lobby) << "frame " << frame << " after the press shows " << joined(shown);
    if (title) {
      EXPECT_EQ(lobbyFrames, 0) << "the title came back in frame " << frame;
      ++titleFrames;
    }
    if (lobby) ++lobbyFrames;
    host->runFrames(1);
  }
  // The title stands through the held load (two half-second checks), then the lobby.
  EXPECT_GE(titleFrames, 32);
  EXPECT_GT(lobbyFrames, 0);
  EXPECT_EQ(UIManager::Instance().getUIView("UIStart"), nullptr);
  EXPECT_EQ(host->text(kProperties + "PlayerLevel"), levelText());
  // The title's picture is gone, not only hidden under the lobby.
  EXPECT_FALSE(reads(drawnTexts(false), "开始游戏"));
  EXPECT_TRUE(ss::lobbyStarted());
}

}  // namespace
