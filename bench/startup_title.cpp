// Headless start-up to the title screen with a late-game save in the slot:
// the engine, the 47 configuration tables, the save decoded and derived, the
// launch scene and the title screen's first frame. The process benchmarks
// time the game binary itself, from its start to its exit: the program
// loader and the libraries too (tools/startup_time.py gives their medians
// over many runs on two CPUs).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

eng::TestHostOptions dataFolderOptions(const std::filesystem::path& dir) {
  eng::TestHostOptions options;
  options.dataDir = dir.string();
  options.tempDataDir = false;
  options.captureLogs = false;
  return options;
}

// A data folder whose slot holds the late-game save, written by the game
// itself from the fixture record; false (and the benchmark skipped) when the
// fixture does not load.
bool writeLateSave(const std::filesystem::path& dir, benchmark::State& state) {
  std::filesystem::remove_all(dir);
  auto host = bootGameHeadless(dataFolderOptions(dir));
  host->runUntil(titleShown, 400);
  std::string why;
  if (!DataManager::Instance().loadFromJson(readFixture("late_game.json"), &why)) {
    state.SkipWithError(("the late-game fixture does not load: " + why).c_str());
    return false;
  }
  DataManager::Instance().save();
  return DataManager::Instance().flushSaves();
}

// Runs the game binary with `args` to its end, its output dropped; its exit
// status, -1 when it could not be started.
int runGameBinary(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(GLIMMER_BINARY_PATH)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, GLIMMER_BINARY_PATH, &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (started != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void BM_StartupToTitleLateGame(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "glimmer-bench-startup";
  const eng::TestHostOptions options = dataFolderOptions(dir);
  if (!writeLateSave(dir, state)) return;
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

// The game binary to its second frame, where the title is drawn, and its exit.
void BM_ProcessToTitleLateGame(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "glimmer-bench-startup-process";
  if (!writeLateSave(dir, state)) return;
  const std::vector<std::string> args = {"--headless", "--frames", "2", "--data-dir", dir.string()};
  for (auto _ : state) {
    if (runGameBinary(args) != 0) {
      state.SkipWithError("the game binary did not end well");
      break;
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProcessToTitleLateGame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game binary answering --help: the program loader and the libraries.
void BM_ProcessHelp(benchmark::State& state) {
  for (auto _ : state) {
    if (runGameBinary({"--help"}) != 0) {
      state.SkipWithError("the game binary did not end well");
      break;
    }
  }
}
BENCHMARK(BM_ProcessHelp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
