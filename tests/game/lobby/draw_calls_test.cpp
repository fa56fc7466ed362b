// The late lobby over its battle, drawn in a window on SDL's OpenGL renderer
// (Mesa's software rasteriser where there is no GPU) with SDL batching as it
// does for the game, stays a few draw calls a frame: glyphs of one atlas page
// draw in one call, a picture's slices in one, and pictures hidden under
// opaque ones not at all. Both counts are held to it: the queue's own model of
// the calls a batching renderer makes, and the GL draw calls SDL makes,
// counted at the driver (SDL's EGL library is a counting one,
// tests/support/gl_draw_counter.cpp).
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/render/sdl_renderer.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "lobby_support.hpp"
#include "support/scoped_env.hpp"

namespace {

constexpr int kMaxDrawCalls = 100;

TEST(LobbyDrawCalls, TheLateLobbyFrameTakesAtMostAHundredDrawCallsOnOpenGl) {
  if (!lobby_test::gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  // The sanitized CI tree keeps SDL on its software renderer (Mesa's EGL leaks).
  if (const char* set = std::getenv("SDL_RENDER_DRIVER"); set && std::string_view(set) != "opengl")
    GTEST_SKIP() << "SDL_RENDER_DRIVER=" << set << ": the draw calls are counted on OpenGL";
  auto host = screen_support::bootToTitle();
  ASSERT_TRUE(screen_support::loadSave("late_game.json"));
  ASSERT_TRUE(screen_support::enterLobby(*host, [](eng::TestHost&) {}));
  host->runSeconds(2);
  ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  ScopedEnv driver("SDL_RENDER_DRIVER", "opengl");
  // Named as the game's log line advises, with nothing else set: the game
  // keeps SDL's batching on itself.
  UnsetEnv batching("SDL_RENDER_BATCHING");
  ScopedEnv egl("SDL_VIDEO_EGL_DRIVER", GLIMMER_GL_DRAW_COUNTER);
  eng::RendererConfig cfg;
  cfg.kind = eng::RendererKind::Window;
  cfg.assetRoot = eng::Resources::get().root().string();
  cfg.vsync = false;
  cfg.fitToDisplay = false;
  eng::SdlRenderer sdl(cfg);
  SDL_RendererInfo info{};
  if (!sdl.ok() || !sdl.window() || SDL_GetRendererInfo(SDL_GetRenderer(sdl.window()), &info) != 0 ||
      std::string_view(info.name) != "opengl")
    GTEST_SKIP() << "no offscreen window on SDL's OpenGL renderer here";
  // SDL opened the counting library as its EGL one; this finds the same copy.
  void* counter = dlopen(GLIMMER_GL_DRAW_COUNTER, RTLD_LAZY | RTLD_NOLOAD);
  ASSERT_NE(counter, nullptr) << "SDL drew without the counting EGL library";
  auto* glDrawCalls = reinterpret_cast<long (*)()>(dlsym(counter, "glimmerGlDrawCalls"));
  auto* resetGlDrawCalls = reinterpret_cast<void (*)()>(dlsym(counter, "glimmerResetGlDrawCalls"));
  ASSERT_TRUE(glDrawCalls && resetGlDrawCalls);
  ASSERT_TRUE(sdl.usesGlyphAtlas());
  ASSERT_TRUE(sdl.batchesGlyphs());
  for (int frame = 0; frame < 3; ++frame) {
    host->runFrames(1);
    resetGlDrawCalls();
    sdl.beginFrame(eng::kBlack);
    eng::UiRuntime::drawScene(sdl);
    sdl.endFrame();
    const long gl = glDrawCalls();
    const eng::RenderStats& s = sdl.stats();
    EXPECT_GT(s.glyphs, 300);
    EXPECT_GT(s.images, 50);
    EXPECT_GT(s.drawCalls, 0);
    EXPECT_LE(s.drawCalls, kMaxDrawCalls) << "texture binds " << s.textureBinds;
    EXPECT_GT(gl, 0) << "no GL draw call reached the counter";
    EXPECT_LE(gl, kMaxDrawCalls) << "the queue's model counts " << s.drawCalls;
    std::printf("frame %d: %d draw calls modelled, %ld made\n", frame, s.drawCalls, gl);
  }
  dlclose(counter);
}

}  // namespace
