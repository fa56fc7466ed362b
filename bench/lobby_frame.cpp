// One frame of the late-game lobby over the running battle (the late save
// fixture, loaded as `player-load` does), drawn two ways:
//   BM_LobbyFrameDrawn   the null renderer draws every frame (the drawing pass
//                        of a window: poses, clips, sorting, text layout)
//   BM_WindowFrame       the real SDL renderer in an offscreen window (SDL's
//                        offscreen video driver), on SDL's software renderer
//                        (opengl:0) and on its OpenGL one (opengl:1, Mesa's
//                        software rasteriser where there is no GPU); process
//                        CPU time per frame, the game's own frame included;
//                        per frame the draw calls and texture changes handed
//                        to SDL, and the pictures left out under opaque ones
//   BM_ToastPlacement    the toasts' share of a frame while they stand: three
//                        ordinary toasts and a special one placed over the
//                        late lobby alone (0) and with 修炼 open over it (1)
// Each runs with its switches on and off (GLIMMER_TEXT_LAYOUT_CACHE,
// GLIMMER_TEXT_ATLAS, GLIMMER_DRAW_SHORTCUTS), so one run gives both figures. Every run starts from
// the same seed and measures the same number of frames.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/null_renderer.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "game/shell/ui_notice_view.hpp"
#include "game/ui/ui_manager.hpp"
#include "lobby_fixture.hpp"

namespace {

using lobby_bench::openLateLobby;

constexpr int kFrames = 200;

void setSwitch(const char* name, int64_t on) { setenv(name, on ? "1" : "0", 1); }

void BM_LobbyFrameDrawn(benchmark::State& state) {
  setSwitch("GLIMMER_TEXT_LAYOUT_CACHE", state.range(0));
  auto host = openLateLobby(state);
  auto* null = dynamic_cast<eng::NullRenderer*>(eng::UiRuntime::renderer());
  if (!host || !null) {
    if (host) state.SkipWithError("no null renderer");
    unsetenv("GLIMMER_TEXT_LAYOUT_CACHE");
    return;
  }
  null->setDrawsFrames(true);
  host->runFrames(2);
  for (auto _ : state) host->runFrames(1);
  state.counters["texts"] = null->stats().texts;
  state.counters["glyphs"] = null->stats().glyphs;
  host.reset();
  unsetenv("GLIMMER_TEXT_LAYOUT_CACHE");
}

void BM_WindowFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", state.range(1) ? "opengl" : "software", 1);
  // Naming a driver turns SDL's batching off; the game names none.
  setenv("SDL_RENDER_BATCHING", "1", 1);
  setSwitch("GLIMMER_TEXT_ATLAS", state.range(0));
  setSwitch("GLIMMER_DRAW_SHORTCUTS", state.range(2));
  auto host = openLateLobby(state);
  if (!host) return;
  eng::RendererConfig cfg;
  cfg.kind = eng::RendererKind::Window;
  cfg.assetRoot = eng::Resources::get().root().string();
  cfg.vsync = false;
  cfg.fitToDisplay = false;  // the default 450x800 window on any display
  auto sdl = std::make_unique<eng::SdlRenderer>(cfg);
  unsetenv("GLIMMER_TEXT_ATLAS");
  unsetenv("GLIMMER_DRAW_SHORTCUTS");
  unsetenv("SDL_RENDER_DRIVER");
  unsetenv("SDL_RENDER_BATCHING");
  if (!sdl->ok() || !sdl->window()) {
    state.SkipWithError("no offscreen SDL window on that renderer");
    return;
  }
  auto frame = [&] {
    host->runFrames(1);
    eng::UiRuntime::drawScene(*sdl);
    sdl->endFrame();
  };
  // Textures and glyphs load on first use.
  for (int i = 0; i < 3; ++i) frame();
  for (auto _ : state) frame();
  state.counters["texts"] = sdl->stats().texts;
  state.counters["glyphs"] = sdl->stats().glyphs;
  state.counters["images"] = sdl->stats().images;
  state.counters["glyphCopies"] = sdl->stats().glyphCopies;
  state.counters["drawCalls"] = sdl->stats().drawCalls;
  state.counters["textureBinds"] = sdl->stats().textureBinds;
  state.counters["hidden"] = sdl->stats().picturesHidden;
  sdl.reset();
  host.reset();
}

void BM_ToastPlacement(benchmark::State& state) {
  auto host = openLateLobby(state);
  auto* view = host ? UIManager::Instance().getUIView<UINoticeView>("UINotice") : nullptr;
  if (!view) {
    if (host) state.SkipWithError("no toast screen");
    return;
  }
  if (state.range(0)) {
    UIManager::Instance().OpenUI("UIPlayer");
    host->runFrames(3);
  }
  for (int i = 0; i < 3; ++i) view->AddNotice("获得 怨灵碎片x1056");
  view->AddSpecialNotice("战力提升");
  for (auto _ : state) view->placeToasts(1.0f / 60);
  state.counters["toasts"] = double(view->toasts().size());
  host.reset();
}

}  // namespace

BENCHMARK(BM_LobbyFrameDrawn)
    ->ArgName("layout_cache")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowFrame)
    ->ArgNames({"atlas", "opengl", "shortcuts"})
    ->Args({1, 0, 1})
    ->Args({1, 0, 0})
    ->Args({0, 0, 1})
    ->Args({1, 1, 1})
    ->Args({1, 1, 0})
    ->Args({0, 1, 1})
    ->Iterations(kFrames)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToastPlacement)
    ->ArgName("popup")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
