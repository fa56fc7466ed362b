// A window on SDL's software renderer keeps its frame and redraws only where
// what is drawn changed: frame after frame, with the fight running, the
// picture is the one a whole redraw gives, on every screen of the table over
// the lobby of a new, a mid and a late player.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sdl_renderer.hpp"
#include "engine/render/window_placement.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "game/masterdata/master_manager.hpp"
#include "support/scoped_env.hpp"
#include "support/screen_support.hpp"

using namespace screen_support;

namespace {

// The smallest window the game allows (half the canvas's size) in SDL's
// offscreen video driver.
std::unique_ptr<eng::SdlRenderer> smallWindow() {
  eng::RendererConfig cfg;
  cfg.kind = eng::RendererKind::Window;
  cfg.assetRoot = eng::Resources::get().root().string();
  cfg.vsync = false;
  cfg.fitToDisplay = false;
  cfg.windowWidth = eng::kSmallestWindow.w;
  cfg.windowHeight = eng::kSmallestWindow.h;
  return std::make_unique<eng::SdlRenderer>(cfg);
}

struct Drawn {
  std::vector<uint32_t> argb;
  int w = 0, h = 0;
};

Drawn frame(eng::SdlRenderer& r) {
  eng::UiRuntime::drawScene(r);
  r.endFrame();
  Drawn d;
  r.readOutput(d.argb, d.w, d.h);
  return d;
}

TEST(AllScreens, AKeptFrameRedrawnWhereItChangedIsTheWholeRedraw) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
  ScopedEnv driver{"SDL_RENDER_DRIVER", "software"};
  auto kept = smallWindow(), whole = smallWindow();
  if (!kept->ok() || !kept->window() || !whole->ok()) GTEST_SKIP() << "no offscreen software window here";
  ASSERT_TRUE(kept->keptFrame());
  whole->setKeptFrame(false);
  int frames = 0, partial = 0, still = 0;
  auto run = [&](eng::TestHost& host, const std::string& what) {
    SCOPED_TRACE(what);
    for (int i = 0; i < 3; ++i) {
      host.runFrames(1);
      const Drawn a = frame(*kept), b = frame(*whole);
      ASSERT_EQ(a.argb.size(), b.argb.size());
      ASSERT_FALSE(a.argb.empty());
      size_t differing = 0, first = 0;
      for (size_t k = 0; k < a.argb.size(); ++k)
        if (a.argb[k] != b.argb[k] && differing++ == 0) first = k;
      ASSERT_EQ(differing, 0u) << "frame " << i << ", first at " << first % size_t(a.w) << ","
                               << first / size_t(a.w);
      ++frames;
      partial += kept->presentedLast() && i > 0;
      still += !kept->presentedLast();
    }
  };
  for (const char* save : {"", "mid_game.json", "late_game.json"}) {
    auto host = bootToTitle();
    run(*host, std::string("UIStart ") + save);
    ASSERT_TRUE(enterLobby(*host, [&](eng::TestHost&) {
      if (*save) loadSave(save);
    }));
    run(*host, std::string("UILobby ") + save);
    for (const auto& [name, row] : MasterManager::Instance().uiConfigDict) {
      if (name == "UIStart" || name == "UILobby" || name == "UINotice") continue;
      if (!open(*host, name, 1)) continue;
      run(*host, name + " " + save);
      close(*host, name);
    }
  }
  EXPECT_GT(frames, 300);
  EXPECT_GT(partial, 0);
  EXPECT_GT(still, 0);
  std::printf("%d frames, %d redrawn in part or whole after the first, %d unchanged\n", frames, partial,
              still);
}

}  // namespace
