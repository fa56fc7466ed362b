// The end-of-frame pass that reads every shown bound button's look again from
// its rule, over the late-game lobby with one screen open (the label names
// it; the lobby alone first). Counters: the bound buttons alive and shown.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "engine/core/scene_object.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "lobby_fixture.hpp"

namespace {

constexpr std::array<const char*, 6> kScreens = {nullptr,     "UIPlayer", "UIMap",
                                                 "UICollect", "UISword",  "UITimeSystem"};

void BM_BoundLooks(benchmark::State& state) {
  const char* screen = kScreens[size_t(state.range(0))];
  auto host = lobby_bench::openLateLobby(state);
  if (!host) return;
  if (screen) {
    UIManager::Instance().OpenUI(screen);
    host->runFrames(3);
    if (!UIManager::Instance().getUIView(screen)) {
      state.SkipWithError((std::string(screen) + " did not open").c_str());
      return;
    }
  }
  for (auto _ : state) BoundButton::RefreshAll();
  int shown = 0;
  for (BoundButton* b : BoundButton::Live())
    if (b->sceneObject() && b->sceneObject()->activeInHierarchy()) ++shown;
  state.counters["bound"] = double(BoundButton::Live().size());
  state.counters["shown"] = shown;
  state.SetLabel(screen ? screen : "lobby");
  host.reset();
}

}  // namespace

BENCHMARK(BM_BoundLooks)
    ->ArgName("screen")
    ->DenseRange(0, int(kScreens.size()) - 1)
    ->Unit(benchmark::kMicrosecond);
