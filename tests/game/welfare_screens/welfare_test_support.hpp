#pragma once
// Shared set-up of the welfare screens' end-to-end tests: the real game booted
// headless to its title screen (or on into the lobby, where the battle runs),
// screens opened by name, buttons pressed through the driver, texts read back.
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
#include "game/screens/lobby/ui_player_view.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/lobby_scene.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/shell/ui_notice_view.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/wrap_group_cell.hpp"
#include "support/screen_support.hpp"

namespace welfare_test {

inline bool gameDataPresent() { return screen_support::gameDataPresent(); }

#define REQUIRE_GAME_DATA() \
  if (!welfare_test::gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config"

// Boots to the title screen; with toLobby, on into the lobby scene.
inline std::unique_ptr<eng::TestHost> boot(bool toLobby = false) {
  installGameHooks();
  // Registered again here so that these tests do not depend on where the
  // game's own call to the registration lives.
  auto& hooks = eng::GameHooks::get();
  auto previous = hooks.registerComponents;
  hooks.registerComponents = [previous] {
    if (previous) previous();
    registerWelfareScreenComponents();
  };
  eng::TestHostOptions options;
  options.boot = false;
  auto host = std::make_unique<eng::TestHost>(options);
  host->boot();
  hooks.registerComponents = previous;
  EXPECT_TRUE(host->runUntil([] { return UIManager::Instance().getUIView("UIStart") != nullptr; }, 400));
  if (toLobby) {
    GameManager::Instance().switchScene(1);
    EXPECT_TRUE(host->runUntil(
        [] {
          auto& gm = GameManager::Instance();
          return gm.lobbyScene != nullptr && gm.lobbyScene->isInit;
        },
        400))
        << "the lobby never started";
    // Whatever the lobby opened over itself (offline earnings) is not under test.
    UIManager::Instance().CloseUI("UIOffline");
  }
  host->runFrames(2);
  return host;
}

using screen_support::clearToasts;
using screen_support::isOpen;
using screen_support::player;
using screen_support::toasts;
inline MasterManager& master() { return MasterManager::Instance(); }

// Opens a screen and runs its first frame (toasts it shows are kept).
inline bool open(eng::TestHost& host, const std::string& name) {
  return screen_support::open(host, name, 2, false);
}

// A press beside the popup in the bottom-left corner, where only the
// screen's mask lies; runs the frame in which a closed screen goes away.
inline void pressBeside(eng::TestHost& host) {
  screen_support::tapCorner(host, 16, float(eng::kCanvasHeight) - 16);
}

inline std::string text(eng::TestHost& host, const std::string& path) {
  return host.text(path).value_or("<none>");
}

// Names each built cell object "<prefix><key>" so that the driver can reach
// one cell among equally named siblings.
template <class Cells, class Key>
void nameCells(Cells& cells, const std::string& prefix, Key key) {
  for (auto& cell : cells)
    if (eng::SceneObject* obj = cell->gameObject.get()) obj->setName(prefix + std::to_string(key(*cell)));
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

}  // namespace welfare_test
