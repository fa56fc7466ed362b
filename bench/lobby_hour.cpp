// One game hour on the first map, headless at 60 frames a second: the title's
// start, the lobby over the running battle, kills paying coins and
// experience, the lobby redrawing once per frame at most. Reports the wall
// seconds for the hour and how many game seconds pass per real second, for a
// new game and for the late-game save fixture (loaded as `player-load` does).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/testing/test_host.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/lobby/ui_lobby_view.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/lobby_scene.hpp"
#include "game/ui/ui_manager.hpp"

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kGameSeconds = 3600;

void BM_LobbyHour(benchmark::State& state, const std::string& saveFile) {
  std::string save;
  if (!saveFile.empty()) {
    std::ifstream in(saveFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    save = text.str();
    if (save.empty()) {
      state.SkipWithError(("cannot read " + saveFile).c_str());
      return;
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    eng::TestHostOptions options;
    options.dt = 1.0f / kFramesPerSecond;
    options.captureLogs = false;
    auto host = bootGameHeadless(options);
    host->runUntil([] { return UIManager::Instance().getUIView("UIStart") != nullptr; }, 400);
    host->runFrames(1);
    std::string why;
    if (!save.empty() && !DataManager::Instance().loadFromJson(save, &why)) {
      state.SkipWithError(("the save does not load: " + why).c_str());
      return;
    }
    host->press("@UIStart/ContentRoot/StartGameBtn");
    host->runUntil(
        [] { return GameManager::Instance().lobbyScene && GameManager::Instance().lobbyScene->isInit; }, 400);
    auto* lobby = UIManager::Instance().getUIView<UILobbyView>("UILobby");
    int redraws0 = lobby ? lobby->redrawCount() : 0;
    state.ResumeTiming();

    auto t0 = std::chrono::steady_clock::now();
    host->runFrames(kFramesPerSecond * kGameSeconds);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    state.PauseTiming();
    state.counters["wall_s"] = wall;
    state.counters["game_s_per_wall_s"] = kGameSeconds / wall;
    if (lobby) state.counters["lobby_redraws"] = lobby->redrawCount() - redraws0;
    state.counters["player_level"] =
        DataManager::Instance().player ? DataManager::Instance().player->level : 0;
    host.reset();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK_CAPTURE(BM_LobbyHour, new_game, std::string())->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_LobbyHour, late_game,
                  std::string(GLIMMER_SOURCE_DIR "/tests/fixtures/saves/late_game.json"))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
