#pragma once
// Shared set-up of the equipment, shop and lottery screen tests: the real game
// booted headless to its title, a screen opened by name, node reads under it,
// and the toasts on screen and queued.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/big_int.hpp"
#include "engine/core/math.hpp"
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

namespace equip_screens {

using screen_support::clearToasts;
using screen_support::isOpen;
using screen_support::player;
using screen_support::toasts;

inline bool gameDataPresent() { return screen_support::gameDataPresent(); }

#define REQUIRE_GAME_DATA() \
  if (!equip_screens::gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config"

inline std::unique_ptr<eng::TestHost> bootToTitle() { return screen_support::bootToTitle({}, 200); }

// Opens the screen, lets its first frame run and forgets earlier toasts.
inline bool open(eng::TestHost& host, const std::string& name) { return screen_support::open(host, name); }

// Node paths under an open screen.
struct Screen {
  eng::TestHost& host;
  std::string name;
  std::string at(const std::string& path) const { return "@" + name + "/" + path; }
  std::string text(const std::string& path) const { return host.text(at(path)).value_or("<missing>"); }
  bool shown(const std::string& path) const { return host.active(at(path)).value_or(false); }
  bool press(const std::string& path) const {
    const bool ok = host.press(at(path));
    host.runFrames(1);
    return ok;
  }
  // A tap in the screen's bottom-left corner, outside every popup's content:
  // what a player does to close a popup by its mask.
  void tapOutside() const { screen_support::tapCorner(host); }
  // A tap in the widest margin beside the screen's board.
  bool tapBeside(const std::string& boardPath) const {
    return screen_support::tapBeside(host, at(boardPath));
  }
  // The children of a list's content node, in order.
  std::vector<eng::SceneObject*> cells(const std::string& contentPath) const {
    return screen_support::cellsOf(host, at(contentPath));
  }
};

using screen_support::cellText;
// Clicks a button of one list cell directly, then runs a frame; the driver
// presses one by "Cell#N" (screen_support::pressCell).
using screen_support::clickCell;

}  // namespace equip_screens
