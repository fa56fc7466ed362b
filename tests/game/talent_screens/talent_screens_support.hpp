#pragma once
// Shared set-up of the talent, role-talent, spirit-talent, role-form and
// role-star screen tests: the game booted headless to its title, a screen
// opened by name, node reads under it and the toasts shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/testing/test_host.hpp"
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

namespace talent_screens {

using screen_support::clearToasts;
using screen_support::isOpen;
using screen_support::player;
using screen_support::toasts;

inline bool gameDataPresent() { return screen_support::gameDataPresent(); }

struct Screen {
  eng::TestHost& host;
  std::string name;
  std::string at(const std::string& path) const { return "@" + name + "/" + path; }
  std::string text(const std::string& path) const { return host.text(at(path)).value_or("<missing>"); }
  bool shown(const std::string& path) const { return host.active(at(path)).value_or(false); }
  eng::Color color(const std::string& path) const {
    return host.color(at(path)).value_or(eng::Color{0, 0, 0, 0});
  }
  bool press(const std::string& path) const {
    const bool ok = host.press(at(path));
    host.runFrames(1);
    return ok;
  }
  // Clicks a button even where another node covers its middle (a mask
  // behind a popup's board), then runs a frame.
  bool click(const std::string& path) const {
    eng::SceneObject* obj = host.find(at(path));
    UIScaleButton* b = obj ? obj->getComponent<UIScaleButton>() : nullptr;
    const bool ok = b && b->click();
    host.runFrames(1);
    return ok;
  }
  // A tap in the widest margin beside the screen's board.
  bool tapBeside(const std::string& boardPath) const {
    return screen_support::tapBeside(host, at(boardPath));
  }
  std::vector<eng::SceneObject*> cells(const std::string& contentPath) const {
    return screen_support::cellsOf(host, at(contentPath));
  }
};

using screen_support::cellShown;
using screen_support::cellText;
// Cells share their template's name: a button of one cell is clicked
// directly (an empty name: the cell's own button).
using screen_support::clickCell;

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
    host = screen_support::bootToTitle({}, 200);
    ASSERT_TRUE(screen_support::titleOpen());
  }
  // Opens the screen, lets its first frame run and forgets earlier toasts.
  Screen open(const std::string& name) {
    EXPECT_TRUE(screen_support::open(*host, name)) << name;
    return Screen{*host, name};
  }
  std::unique_ptr<eng::TestHost> host;
};

}  // namespace talent_screens
