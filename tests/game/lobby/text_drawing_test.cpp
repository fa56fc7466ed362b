// The late-game lobby over the running battle draws its texts from kept
// layouts and from the glyph atlas, and neither changes what is drawn.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "lobby_support.hpp"

using namespace lobby_test;

namespace {

// Gives null when the save does not load or the lobby is not entered, so callers check the result
// before they use it.
std::unique_ptr<eng::TestHost> lateLobby() {
  auto host = screen_support::bootToTitle();
  if (!screen_support::loadSave("late_game.json")) return nullptr;
  if (!screen_support::enterLobby(*host, [](eng::TestHost&) {})) return nullptr;
  return host;
}

// The pointers belong to the loaded scenes, so the list is gathered anew for each check and not
// kept while frames run.
std::vector<eng::Text*> activeTexts() {
  std::vector<eng::Text*> out;
  for (eng::Scene* s : eng::Engine::get().scenes().loadedScenes())
    for (size_t i = 0; i < s->rootCount(); ++i) s->root(i)->getComponentsInChildren<eng::Text>(out);
  return out;
}

// Each active text's kept layout against one made anew; the number that differ.
int staleLayouts(eng::Renderer& r, const std::string& when) {
  int stale = 0;
  for (eng::Text* t : activeTexts()) {
    // The kept layout has to be taken first, while the cache is on. The second call runs with the
    // cache off and so works the layout out again, and the cache is back on before the next text
    // is looked at.
    const eng::TextLayout kept = t->layoutAsDrawn(r);
    eng::Text::setLayoutCacheEnabled(false);
    const eng::TextLayout fresh = t->layoutAsDrawn(r);
    eng::Text::setLayoutCacheEnabled(true);
    if (kept == fresh) continue;
    ++stale;
    // Reports without stopping, so one bad frame lists all its stale texts; the caller's ASSERT on
    // the count then ends the test.
    ADD_FAILURE() << when << ": the kept layout of " << t->sceneObject()->path() << " (\"" << t->text()
                  << "\") is not a fresh one";
  }
  return stale;
}

// Reads a picture back as one 32-bit number per pixel, row after row. A file that does not load
// gives an empty list, which the size check in the test catches.
std::vector<Uint32> pixels(const std::string& png) {
  std::vector<Uint32> out;
  SDL_Surface* raw = IMG_Load(png.c_str());
  if (!raw) return out;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  for (int y = 0; y < s->h; ++y) {
    // A row may be padded, so the step from row to row is the pitch in bytes, while only the first
    // w pixels are copied.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    out.insert(out.end(), row, row + s->w);
  }
  SDL_FreeSurface(s);
  return out;
}

}  // namespace

// Numbers change every few frames, a pressed button grows and shrinks back, a
// list is dragged: through all of it every kept layout is what a fresh layout
// of that frame gives.
TEST(LobbyTexts, KeptLayoutsFollowEveryChangeOfTheLateLobby) {
  REQUIRE_LOBBY_DATA();
  auto host = lateLobby();
  ASSERT_NE(host, nullptr);
  auto* null = dynamic_cast<eng::NullRenderer*>(eng::UiRuntime::renderer());
  ASSERT_NE(null, nullptr);
  ASSERT_TRUE(eng::Text::layoutCacheEnabled());
  null->setDrawsFrames(true);
  // Path and text together, so a text that appears, goes away or changes its words makes the lists
  // differ.
  auto shownTexts = [] {
    std::vector<std::string> out;
    for (eng::Text* t : activeTexts()) out.push_back(t->sceneObject()->path() + " " + t->text());
    return out;
  };
  const std::vector<std::string> before = shownTexts();
  for (int i = 0; i < 120; ++i) {
    host->runFrames(1);
    // Checks frames 0, 4, 8 and so on up to 116, thirty checks in all; the button frames further
    // down are each checked.
    if (i % 4 == 0) {
      ASSERT_EQ(staleLayouts(*null, "frame " + std::to_string(i)), 0);
    }
  }
  EXPECT_NE(shownTexts(), before) << "no text changed: nothing was tested";
  const std::string button = "@UILobby/ContentRoot/BottomPanel/MapChoosePanel/ChooseMapTypeBtn2";
  // The pointer stays down for ten frames and is let go for ten more, so layouts are compared
  // while the button's size is changing both ways.
  ASSERT_TRUE(host->pointerDown(button));
  for (int i = 0; i < 10; ++i) {
    host->runFrames(1);
    ASSERT_EQ(staleLayouts(*null, "held " + std::to_string(i)), 0);
  }
  ASSERT_TRUE(host->pointerUp(button));
  for (int i = 0; i < 10; ++i) {
    host->runFrames(1);
    ASSERT_EQ(staleLayouts(*null, "let go " + std::to_string(i)), 0);
  }
  // A list dragged: its cells' texts move and change nothing else.
  ASSERT_TRUE(screen_support::open(*host, "UIPropertyShop"));
  ASSERT_EQ(staleLayouts(*null, "the shop open"), 0);
  const std::string view = "@UIPropertyShop/ContentRoot/PropertyShopItemList/PropertyShopItemListView";
  const std::string cell = view + "/PropertyShopItemListContent";
  eng::RectF first, moved;
  // The same cell is measured before and after the drag. Its y must fall by more than 50, or the
  // layout check that follows would be looking at a list that never moved.
  ASSERT_TRUE(screen_support::canvasRectOf(*host, screen_support::cellPath(*host, cell, 1), first));
  ASSERT_TRUE(screen_support::scrollList(*host, view, -240));
  ASSERT_TRUE(screen_support::canvasRectOf(*host, screen_support::cellPath(*host, cell, 1), moved));
  EXPECT_LT(moved.y, first.y - 50) << "the list did not scroll";
  ASSERT_EQ(staleLayouts(*null, "the list dragged"), 0);
  null->setDrawsFrames(false);
}

// The whole lobby drawn offscreen: the same pixels from the atlas as from one
// texture per glyph.
TEST(LobbyTexts, TheAtlasDrawsTheLateLobbyPixelForPixel) {
  REQUIRE_LOBBY_DATA();
  auto host = lateLobby();
  ASSERT_NE(host, nullptr);
  host->runSeconds(1);
  std::filesystem::create_directories("screenshots");
  std::vector<Uint32> shots[2];
  // Draws the same scene twice, first with a texture per glyph and then with the atlas. No frame
  // is run between the two, so the scene has no chance to move on.
  for (int atlas = 0; atlas < 2; ++atlas) {
    // The variable is set only while the renderer is constructed and is removed straight after, so
    // it does not reach renderers made later. The check of usesGlyphAtlas() proves that the
    // setting was taken up.
    setenv("GLIMMER_TEXT_ATLAS", atlas ? "1" : "0", 1);
    eng::RendererConfig cfg;
    cfg.kind = eng::RendererKind::Offscreen;
    cfg.assetRoot = eng::Resources::get().root().string();
    eng::SdlRenderer r(cfg);
    unsetenv("GLIMMER_TEXT_ATLAS");
    ASSERT_TRUE(r.ok());
    ASSERT_FALSE(r.fontPath().empty()) << "fontconfig found no Chinese font";
    EXPECT_EQ(r.usesGlyphAtlas(), atlas == 1);
    const std::string png = std::string("screenshots/lobby_late_") + (atlas ? "atlas" : "per_glyph") + ".png";
    eng::UiRuntime::drawScene(r);
    // Two pictures without text would match as well, so a good number of glyphs must have been
    // drawn.
    EXPECT_GT(r.stats().glyphs, 300);
    ASSERT_TRUE(r.screenshot(png));
    shots[atlas] = pixels(png);
  }
  // Comparing against the canvas size also catches two pictures that both failed to load, whose
  // empty lists would otherwise be equal.
  ASSERT_EQ(shots[0].size(), size_t(eng::kCanvasWidth) * eng::kCanvasHeight);
  ASSERT_EQ(shots[0].size(), shots[1].size());
  size_t differ = 0;
  for (size_t i = 0; i < shots[0].size(); ++i) differ += shots[0][i] != shots[1][i];
  EXPECT_EQ(differ, 0u);
}
