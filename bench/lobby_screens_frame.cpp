// CPU a frame of the late lobby in the default window (513x912; window 1: the
// 1026x1824 window a 3840x2160 display fits, no renderer
// named: where OpenGL rasterises on the CPU that is SDL's software renderer,
// whose window keeps its frame and redraws where it changed) with each
// lobby-reached screen open over it, the game's own frame included. Runs in
// SDL's offscreen video driver; the label names the screen. With
// SDL_RENDER_DRIVER=opengl, the draw calls of OpenGL.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/sdl_renderer.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "game/ui/ui_manager.hpp"
#include "lobby_fixture.hpp"

namespace {

using lobby_bench::openLateLobby;

constexpr int kFrames = 200;

struct Screen {
  const char* name;
  const char* screen;      // null: the lobby alone
  const char* presses[2];  // from the lobby
};
constexpr std::array<Screen, 8> kScreens = {{
    {"lobby", nullptr, {nullptr, nullptr}},
    {"修炼", "UIPlayer", {"@UILobby/ContentRoot/BottomPanel/OpenRolePropertyBtn", nullptr}},
    {"法宝", "UIArtifact", {"@UILobby/ContentRoot/BottomPanel/OpenArtifactBtn", nullptr}},
    {"收藏", "UICollect", {"@UILobby/ContentRoot/BottomPanel/OpenCollectBtn", nullptr}},
    {"抽奖", "UILottery", {"@UILobby/ContentRoot/TopPanel/OpenLotteryBtn", nullptr}},
    {"十连",
     "UILottery",
     {"@UILobby/ContentRoot/TopPanel/OpenLotteryBtn", "@UILottery/ContentRoot/Panel1/LotteryThreeBtn"}},
    {"签到", "UISign", {"@UILobby/ContentRoot/TopPanel/OpenSignBtn", nullptr}},
    {"任务", "UITask", {"@UILobby/ContentRoot/TopPanel/OpenTaskBtn", nullptr}},
}};

void BM_LobbyScreenFrame(benchmark::State& state) {
  const Screen& s = kScreens[size_t(state.range(0))];
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  auto host = openLateLobby(state);
  if (!host) return;
  for (const char* path : s.presses) {
    if (!path) continue;
    if (!host->press(path)) {
      state.SkipWithError((std::string("could not press ") + path).c_str());
      return;
    }
    host->runSeconds(1.0f);
  }
  if (s.screen && !UIManager::Instance().getUIView(s.screen)) {
    state.SkipWithError((std::string(s.screen) + " did not open").c_str());
    return;
  }
  eng::RendererConfig cfg;
  cfg.kind = eng::RendererKind::Window;
  cfg.assetRoot = eng::Resources::get().root().string();
  cfg.vsync = false;
  cfg.fitToDisplay = false;
  const bool large = state.range(1) == 1;
  cfg.windowWidth = large ? 1026 : 513;
  cfg.windowHeight = large ? 1824 : 912;
  auto sdl = std::make_unique<eng::SdlRenderer>(cfg);
  if (!sdl->ok() || !sdl->window()) {
    state.SkipWithError("no offscreen SDL window");
    return;
  }
  double gameSeconds = 0, queueSeconds = 0;
  auto cpuNow = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
  };
  int mostCalls = 0, unchanged = 0, whole = 0;
  auto frame = [&] {
    const double start = cpuNow();
    host->runFrames(1);
    const double drawn = cpuNow();
    gameSeconds += drawn - start;
    eng::UiRuntime::drawScene(*sdl);
    const double queued = cpuNow();
    queueSeconds += queued - drawn;
    sdl->endFrame();
    mostCalls = std::max(mostCalls, sdl->stats().drawCalls);
    unchanged += !sdl->presentedLast();
    whole += sdl->presentedLast() && sdl->drewWholeLast();
  };
  // Textures, glyphs and kept scalings are made on first use; the first
  // frame is drawn whole.
  for (int i = 0; i < 5; ++i) frame();
  gameSeconds = queueSeconds = 0;
  unchanged = whole = 0;
  for (auto _ : state) frame();
  // The game's own frame (its updates) apart from the drawing.
  state.counters["gameMs"] = gameSeconds * 1000 / double(state.iterations());
  // Laying out and queueing a frame's drawing; the rest is SDL drawing it.
  state.counters["queueMs"] = queueSeconds * 1000 / double(state.iterations());
  state.SetLabel(s.name);
  state.counters["drawCalls"] = sdl->stats().drawCalls;
  // The most calls of any frame, the whole first one included.
  state.counters["mostCalls"] = mostCalls;
  // Frames in which nothing drawn changed (a kept frame presents nothing).
  state.counters["unchanged"] = unchanged;
  // Frames drawn whole (the kept frame not used).
  state.counters["whole"] = whole;
  state.counters["hidden"] = sdl->stats().picturesHidden;
  // What a frame queues: pictures, texts and the copies of their glyphs.
  state.counters["images"] = sdl->stats().images;
  state.counters["texts"] = sdl->stats().texts;
  state.counters["glyphCopies"] = sdl->stats().glyphCopies;
  sdl.reset();
  host.reset();
}

}  // namespace

BENCHMARK(BM_LobbyScreenFrame)
    ->ArgNames({"screen", "window"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(kScreens.size()) - 1, 1), {0, 1}})
    ->Iterations(kFrames)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
