#pragma once
// Shared set-up of the sword, bloodline, bullet and skill screen tests: the
// real game booted headless to its title, a screen opened by name, node reads
// under it, cell reads and the toasts shown.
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
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/shell/ui_notice_view.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"
#include "support/screen_support.hpp"

namespace sword_screens {

using screen_support::clearToasts;
using screen_support::player;
using screen_support::toasts;

inline bool gameDataPresent() { return screen_support::gameDataPresent(); }

inline std::unique_ptr<eng::TestHost> bootToTitle() { return screen_support::bootToTitle({}, 200); }

inline void setItem(int id, long count) {
  player().item_array.set(id, PlyItem::Create(id, eng::BigInt(count)));
}

// Sets the best map index the unlock rules read.
inline void setBestMapIndex(int index) {
  const auto& maps = MasterManager::Instance().MstMapDict;
  ASSERT_FALSE(maps.empty());
  const auto& first = maps.begin()->second;
  player().pass_max_map_id = first->id;
  player().pass_max_map_level = index - first->total_level;
  ASSERT_EQ(player().getMaxMapIndex(), index);
}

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
  // A tap in the bottom-left corner, outside every popup's content: how a
  // player closes a popup by its mask.
  void tapOutside() const { screen_support::tapCorner(host); }
  // A tap in the widest margin beside the screen's board.
  bool tapBeside(const std::string& boardPath) const {
    return screen_support::tapBeside(host, at(boardPath));
  }
  std::vector<eng::SceneObject*> cells(const std::string& contentPath) const {
    return screen_support::cellsOf(host, at(contentPath));
  }
};

// Opens the screen, lets its first frame run and forgets earlier toasts.
inline Screen open(eng::TestHost& host, const std::string& name) {
  screen_support::open(host, name);
  EXPECT_NE(UIManager::Instance().getUIView(name), nullptr) << name;
  return Screen{host, name};
}

using screen_support::cellShown;
using screen_support::cellText;
using screen_support::clickCell;

class SwordScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
    host = bootToTitle();
  }
  std::unique_ptr<eng::TestHost> host;
};

}  // namespace sword_screens
