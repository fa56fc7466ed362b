// Headless start-up to the title screen with a late-game save in the slot:
// the engine, the 47 configuration tables, the save decoded and derived, the
// launch scene and the title screen's first frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/log/log.hpp"
#include "engine/testing/test_host.hpp"
#include "game/player/data_manager.hpp"
#include "game/shell/game_boot.hpp"
#include "game/ui/ui_manager.hpp"

namespace {

std::string readFixture(const std::string& name) {
  std::ifstream in(std::string(GLIMMER_SOURCE_DIR) + "/tests/fixtures/saves/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool titleShown() { return UIManager::Instance().getUIView("UIStart") != nullptr; }

void BM_StartupToTitleLateGame(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "glimmer-bench-startup";
  std::filesystem::remove_all(dir);
  eng::TestHostOptions options;
  options.dataDir = dir.string();
  options.tempDataDir = false;
  options.captureLogs = false;
  {
    // The slot is written by the game itself from the fixture record.
    auto host = bootGameHeadless(options);
    host->runUntil(titleShown, 400);
    std::string why;
    if (!DataManager::Instance().loadFromJson(readFixture("late_game.json"), &why)) {
      state.SkipWithError(("the late-game fixture does not load: " + why).c_str());
      return;
    }
    DataManager::Instance().save();
  }
  int frames = 0;
  for (auto _ : state) {
    auto host = bootGameHeadless(options);
    int before = 0;
    while (!titleShown() && before < 400) {
      host->runFrames(1);
      ++before;
    }
    frames = before;
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
  state.counters["frames_to_title"] = frames;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToTitleLateGame)->Unit(benchmark::kMillisecond);

}  // namespace
