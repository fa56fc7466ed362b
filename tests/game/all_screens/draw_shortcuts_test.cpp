// The drawing shortcuts of SDL's software renderer (opaque pictures copied
// without blending, pictures wholly under a later opaque picture left out)
// change no pixel: every screen of the table, over the late lobby, drawn on
// the offscreen software canvas with them on and off, pixel for pixel.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/sdl_renderer.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "game/masterdata/master_manager.hpp"
#include "support/screen_support.hpp"

using namespace screen_support;

namespace {

struct Frame {
  std::vector<uint32_t> argb;
  eng::RenderStats stats;
};

Frame draw(eng::SdlRenderer& r, bool shortcuts) {
  r.setDrawShortcuts(shortcuts);
  r.beginFrame(eng::kBlack);
  eng::UiRuntime::drawScene(r);
  Frame f;
  const eng::CanvasPixels px = r.pixels();
  f.stats = r.stats();
  for (int y = 0; y < px.height; ++y)
    f.argb.insert(f.argb.end(), px.argb + size_t(y) * size_t(px.pitch),
                  px.argb + size_t(y) * size_t(px.pitch) + px.width);
  return f;
}

TEST(AllScreens, DrawShortcutsChangeNoPixelOfAnyScreen) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  auto host = bootToTitle();
  eng::RendererConfig cfg;
  cfg.kind = eng::RendererKind::Offscreen;
  cfg.assetRoot = GLIMMER_SOURCE_DIR "/assets";
  eng::SdlRenderer sdl(cfg);
  ASSERT_TRUE(sdl.ok());
  int hidden = 0, screens = 0;
  auto compare = [&](const std::string& what) {
    SCOPED_TRACE(what);
    const Frame on = draw(sdl, true), off = draw(sdl, false);
    ASSERT_EQ(on.argb.size(), off.argb.size());
    ASSERT_FALSE(on.argb.empty());
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < on.argb.size(); ++i)
      if (on.argb[i] != off.argb[i] && differing++ == 0) first = i;
    EXPECT_EQ(differing, 0u) << "first at pixel " << first % eng::kCanvasWidth << ","
                             << first / eng::kCanvasWidth;
    EXPECT_EQ(off.stats.picturesHidden, 0);
    hidden += on.stats.picturesHidden;
    ++screens;
  };
  compare("UIStart");
  ASSERT_TRUE(enterLobby(*host, [](eng::TestHost&) { loadSave("late_game.json"); }));
  compare("UILobby");
  for (const auto& [name, row] : MasterManager::Instance().uiConfigDict) {
    if (name == "UIStart" || name == "UILobby" || name == "UINotice") continue;
    if (!open(*host, name)) continue;
    compare(name);
    close(*host, name);
  }
  sdl.setDrawShortcuts(true);
  EXPECT_GT(screens, 40);
  // Popups over the lobby hide what their boards cover.
  EXPECT_GT(hidden, 0);
  std::printf("%d screens, %d pictures left out\n", screens, hidden);
}

}  // namespace
