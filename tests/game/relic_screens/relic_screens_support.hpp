#pragma once
// Shared set-up of the property-shop, artifact, collection and ancient
// equipment screen tests: the real game booted headless to its title, a
// screen opened by name, node reads under it and the toasts shown or queued.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/testing/test_host.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/config_source.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/shell/ui_notice_view.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"
#include "support/screen_support.hpp"

namespace relic {

using screen_support::clearToasts;
using screen_support::isOpen;
using screen_support::player;
using screen_support::toasts;

inline bool gameDataPresent() { return screen_support::gameDataPresent(); }

class RelicScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
    host = screen_support::bootToTitle({}, 200);
    ASSERT_TRUE(screen_support::titleOpen());
  }

  // Opens the screen, lets its first frame run and forgets earlier toasts.
  bool open(const std::string& name) { return screen_support::open(*host, name); }
  void close(const std::string& name) { screen_support::close(*host, name); }

  std::string text(const std::string& screen, const std::string& path) {
    return host->text("@" + screen + "/" + path).value_or("<missing>");
  }
  bool shown(const std::string& screen, const std::string& path) {
    return host->active("@" + screen + "/" + path).value_or(false);
  }
  bool press(const std::string& screen, const std::string& path) {
    const bool ok = host->press("@" + screen + "/" + path);
    host->runFrames(1);
    return ok;
  }
  // A tap in the bottom-left corner, outside every panel: how a player closes a
  // screen or popup by its mask.
  void tapOutside() { screen_support::tapCorner(*host); }
  // A tap in the widest margin beside a screen's board.
  bool tapBeside(const std::string& screen, const std::string& boardPath) {
    return screen_support::tapBeside(*host, "@" + screen + "/" + boardPath);
  }
  std::vector<eng::SceneObject*> cells(const std::string& screen, const std::string& contentPath) {
    return screen_support::cellsOf(*host, "@" + screen + "/" + contentPath);
  }
  bool clickCell(eng::SceneObject* cell, const std::string& button) {
    return screen_support::clickCell(*host, cell, button);
  }

  std::unique_ptr<eng::TestHost> host;
};

inline std::string cellText(eng::SceneObject* cell, const std::string& child) {
  auto* t = UIUtil::FindText(cell, child);
  return t ? t->text() : "<missing>";
}

using screen_support::cellShown;

}  // namespace relic
