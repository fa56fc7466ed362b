#pragma once
// Shared set-up of the lobby tests: the real game booted headless, taken from
// its title screen into the lobby by the start button, with the battle
// running under the lobby.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/test_host.hpp"
#include "engine/ui/text.hpp"
#include "game/battle/battle_module.hpp"
#include "game/masterdata/config_source.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/player/ply_property.hpp"
#include "game/screens/lobby/ui_lobby_view.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/lobby_scene.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/shell/ui_notice_view.hpp"
#include "game/ui/ui_manager.hpp"
#include "support/screen_support.hpp"

namespace lobby_test {

inline bool gameDataPresent() { return screen_support::gameDataPresent(); }

#define REQUIRE_LOBBY_DATA() \
  if (!lobby_test::gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config"

using screen_support::clearToasts;
using screen_support::lobbyStarted;
using screen_support::player;
using screen_support::toasted;
using screen_support::toasts;

// Boots to the title, lets `beforeStart` change the loaded player, presses the
// title's start button and runs until the lobby scene has started.
template <class Fn>
std::unique_ptr<eng::TestHost> bootToLobby(Fn beforeStart) {
  auto host = bootGameHeadless();
  EXPECT_TRUE(host->runUntil([] { return UIManager::Instance().getUIView("UIStart") != nullptr; }, 400));
  host->runFrames(1);
  beforeStart(*host);
  EXPECT_TRUE(host->press("@UIStart/ContentRoot/StartGameBtn")) << "no start button on the title";
  EXPECT_TRUE(host->runUntil(lobbyStarted, 400)) << "the lobby never started";
  host->runFrames(1);
  return host;
}

inline std::unique_ptr<eng::TestHost> bootToLobby() {
  return bootToLobby([](eng::TestHost&) {});
}

inline UILobbyView* lobby() { return UIManager::Instance().getUIView<UILobbyView>("UILobby"); }

inline std::string text(eng::TestHost& host, const std::string& path) {
  return host.text("@UILobby/ContentRoot/" + path).value_or("<missing " + path + ">");
}

inline std::string stat(eng::TestHost& host, const std::string& name) {
  return text(host, "BottomPanel/PropertyPanel/" + name);
}

inline bool shown(eng::TestHost& host, const std::string& path) {
  return host.active("@UILobby/ContentRoot/" + path).value_or(false);
}

inline void setProp(int id, const eng::BigInt& value) {
  player().property_array.set(id, PlyProperty::Create(id, value));
}

// Main-line map 1 without new waves: nothing is killed, nothing changes by itself.
inline void quietField() {
  BattleModule::Instance().changeMap(1, 1, 1);
  if (BattleModule::Instance().map) BattleModule::Instance().map->wave_refresh_interval = 1e9f;
}

}  // namespace lobby_test
