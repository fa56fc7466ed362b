// Per-frame cost of the shell: the per-frame driver, the toast manager and
// the open screens' one-second timers, on the real game booted headless.
#include <benchmark/benchmark.h>

#include "engine/app/run_loop.hpp"
#include "game/shell/game_boot.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_manager.hpp"

namespace {

class TickingScreen : public UIBaseView {
 public:
  int ticks = 0;
  void onUpdateSecond() override { ++ticks; }
};

void BM_ShellFrame(benchmark::State& state) {
  auto host = bootGameHeadless();
  host->runUntil([] { return UIManager::Instance().getUIView("UIStart") != nullptr; }, 200);
  eng::SceneObject* layer = UIManager::Instance().GetLayer("NormalLayer");
  for (int i = 0; i < state.range(0); ++i)
    eng::SceneObject::createUI("Screen" + std::to_string(i), layer)->addComponent<TickingScreen>();
  host->runFrames(2);
  for (auto _ : state) eng::Runtime::get().step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations());
  state.counters["screens"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ShellFrame)->Arg(0)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
