// The late-game lobby over the running battle, as the lobby frame benchmarks
// start it: the title, the late save, the start button, the lobby, two
// seconds of battle.
#pragma once

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/testing/test_host.hpp"
#include "game/player/data_manager.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/lobby_scene.hpp"
#include "game/ui/ui_manager.hpp"

namespace lobby_bench {

inline std::string lateSave() {
  std::ifstream in(std::string(GLIMMER_SOURCE_DIR) + "/tests/fixtures/saves/late_game.json",
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Null (with the state marked skipped) where the save does not load or the
// lobby does not open.
inline std::unique_ptr<eng::TestHost> openLateLobby(benchmark::State& state) {
  eng::TestHostOptions options;
  options.dt = 1.0f / 60;
  options.captureLogs = false;
  auto host = bootGameHeadless(options);
  host->runUntil([] { return UIManager::Instance().getUIView("UIStart") != nullptr; }, 400);
  host->runFrames(1);
  std::string why;
  if (!DataManager::Instance().loadFromJson(lateSave(), &why)) {
    state.SkipWithError(("the late save does not load: " + why).c_str());
    return nullptr;
  }
  host->press("@UIStart/ContentRoot/StartGameBtn");
  if (!host->runUntil(
          [] { return GameManager::Instance().lobbyScene && GameManager::Instance().lobbyScene->isInit; },
          400)) {
    state.SkipWithError("the lobby did not open");
    return nullptr;
  }
  host->runSeconds(2.0f);
  return host;
}

}  // namespace lobby_bench
