#pragma once
// Shared set-up of the stage and welfare list screens' end-to-end tests: the
// real game booted headless into the lobby (where the battle runs), screens
// opened by name, buttons pressed through the driver.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/run_loop.hpp"
#include "engine/testing/test_host.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/config_source.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/lobby/ui_map_view.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/lobby_scene.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/shell/ui_notice_view.hpp"
#include "game/ui/ui_manager.hpp"
#include "support/screen_support.hpp"

namespace stage_test {

inline bool gameDataPresent() { return test_support::gameDataPresent(); }

#define REQUIRE_GAME_DATA() \
  if (!stage_test::gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config"

inline std::unique_ptr<eng::TestHost> bootToLobby() {
  installGameHooks();
  // The stage screens come with the game's own registration; registering them
  // again here keeps these tests independent of where that call lives.
  auto& hooks = eng::GameHooks::get();
  auto previous = hooks.registerComponents;
  hooks.registerComponents = [previous] {
    if (previous) previous();
    registerStageScreenComponents();
  };
  eng::TestHostOptions options;
  options.boot = false;
  auto host = std::make_unique<eng::TestHost>(options);
  host->boot();
  EXPECT_TRUE(host->runUntil([] { return UIManager::Instance().getUIView("UIStart") != nullptr; }, 400));
  GameManager::Instance().switchScene(1);
  const bool lobby = host->runUntil(
      [] {
        auto& gm = GameManager::Instance();
        return gm.lobbyScene != nullptr && gm.lobbyScene->isInit;
      },
      400);
  EXPECT_TRUE(lobby) << "the lobby never started";
  host->runFrames(2);
  return host;
}

using screen_support::clearToasts;
using screen_support::close;
using screen_support::isOpen;
using screen_support::player;
using screen_support::toasts;
inline MasterManager& master() { return MasterManager::Instance(); }

// Opens a screen and runs its first frame (toasts it shows are kept).
inline bool open(eng::TestHost& host, const std::string& name) {
  return screen_support::open(host, name, 2, false);
}

// A press beside every popup board, in the bottom-left corner: what a
// player does to close a popup.
inline void pressBeside(eng::TestHost& host) {
  screen_support::tapCorner(host, 8, float(eng::kCanvasHeight) - 8);
}

inline std::string text(eng::TestHost& host, const std::string& path) {
  return host.text(path).value_or("<none>");
}

inline int countToast(const std::string& text) {
  int n = 0;
  for (const auto& t : toasts())
    if (t == text) ++n;
  return n;
}

// A master row replaced by an edited copy of itself.
template <class T, class Edit>
void editRow(MasterManager::Dict<T>& dict, int id, Edit edit) {
  const std::shared_ptr<const T>* row = dict.find(id);
  ASSERT_NE(row, nullptr) << "no row " << id;
  auto copy = std::make_shared<T>(**row);
  edit(*copy);
  dict.set(id, copy);
}

}  // namespace stage_test
