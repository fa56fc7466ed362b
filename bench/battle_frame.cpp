// One frame of the lobby with the battle running, at rising numbers of live
// monsters. The monsters walk in, wind up and shoot; the hero dodges every
// bullet and hits nothing, so the count holds. Large counts come from a
// synthetic field: waves stopped, monsters placed at spawn positions.
//
// Every run starts from the same seed and measures the same frames (a fixed
// iteration count), so the monster and bullet counts repeat exactly.
//   BM_BattleFrameDrawn/N  the null renderer draws every frame, doing the
//                          drawing pass a window does (poses, rectangles,
//                          clips, sorting, texture look-ups, text layout);
//                          layout_cache:0 runs it with texts laid out anew
//                          every frame (GLIMMER_TEXT_LAYOUT_CACHE=0)
//   BM_BattleFrame/N       a headless frame as tests and the game's headless
//                          runs have it: nothing reads the drawing, so none
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/object_arena.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/testing/test_host.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "game/battle/battle_module.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/player/ply_property.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/lobby_scene.hpp"
#include "game/ui/ui_manager.hpp"

namespace {

constexpr int kFrames = 200;
constexpr uint64_t kSeed = 12345;

void setProp(int id, long value) {
  DataManager::Instance().player->property_array.set(id, PlyProperty::Create(id, eng::BigInt(value)));
}

void runBattle(benchmark::State& state, bool drawn) {
  eng::TestHostOptions options;
  options.dt = 0.0625f;
  options.seed = kSeed;
  if (drawn) setenv("GLIMMER_TEXT_LAYOUT_CACHE", state.range(1) ? "1" : "0", 1);
  auto host = bootGameHeadless(options);
  unsetenv("GLIMMER_TEXT_LAYOUT_CACHE");
  auto* null = dynamic_cast<eng::NullRenderer*>(eng::UiRuntime::renderer());
  if (!null) {
    state.SkipWithError("no null renderer");
    return;
  }
  null->setDrawsFrames(drawn);
  host->runUntil([] { return UIManager::Instance().getUIView("UIStart") != nullptr; }, 400);
  GameManager::Instance().switchScene(1);
  host->runUntil(
      [] { return GameManager::Instance().lobbyScene && GameManager::Instance().lobbyScene->isInit; }, 400);
  setProp(16, 0);
  setProp(10, 10000);
  setProp(3, 1000);
  auto& battle = BattleModule::Instance();
  battle.changeMap(1, 1, 1);
  battle.map->wave_refresh_interval = 1e9f;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) battle.createMonster(1001 + i % 5, battle.map->randomMonsterPos());
  host->runSeconds(3.0f);  // into the walk, the wind-ups and the first bullets
  // Frames in which objects were made, moved or destroyed (pools filling up).
  int treeChanges = 0;
  for (auto _ : state) {
    const uint64_t before = eng::drawListTreeVersion();
    host->runFrames(1);
    treeChanges += eng::drawListTreeVersion() != before;
  }
  state.counters["treeChanges"] = treeChanges;
  state.counters["monsters"] = static_cast<double>(battle.getMonsterCount());
  state.counters["bullets"] = static_cast<double>(battle.bulletArray.size());
  // What the scene holds in the object blocks: cells in use, and the bytes they span.
  const eng::ArenaUsage cells = eng::arenaUsage();
  state.counters["cells"] = static_cast<double>(cells.cells());
  state.counters["cell_kib"] = static_cast<double>(cells.bytesInCells()) / 1024.0;
  if (drawn) {
    state.counters["images"] = null->stats().images;
    state.counters["texts"] = null->stats().texts;
  }
}

void BM_BattleFrameDrawn(benchmark::State& state) { runBattle(state, true); }
void BM_BattleFrame(benchmark::State& state) { runBattle(state, false); }

// The same monster counts and frame count for both.
constexpr int kMonsters[] = {50, 300, 1000, 3000};
void frameRuns(benchmark::internal::Benchmark* b) {
  for (int monsters : kMonsters) b->Arg(monsters);
  b->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
}
void drawnFrameRuns(benchmark::internal::Benchmark* b) {
  b->ArgNames({"", "layout_cache"});
  for (int monsters : kMonsters) b->Args({monsters, 1})->Args({monsters, 0});
  b->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_BattleFrameDrawn)->Apply(drawnFrameRuns);
BENCHMARK(BM_BattleFrame)->Apply(frameRuns);
