// Laying text out measures it from the font alone: a glyph is rasterised at
// its first draw, so a fitted text that tries many sizes draws only one.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "engine/render/sdl_renderer.hpp"
#include "engine/ui/text.hpp"
#include "ui_test_util.hpp"

using namespace eng;

namespace {

using eng::uitest::UiFixture;

// A counter that grows a digit a frame in a box that fits two at full size:
// the fitted size shrinks step by step, each step searching several sizes.
// Only the sizes drawn rasterise glyphs, each glyph once.
TEST_F(UiFixture, AGrowingFittedCountRasterisesOnlyTheGlyphsItDraws) {
  RendererConfig cfg;
  cfg.kind = RendererKind::Offscreen;
  cfg.assetRoot = GLIMMER_SOURCE_DIR "/assets";
  SdlRenderer sdl(cfg);
  ASSERT_TRUE(sdl.ok());
  ASSERT_FALSE(sdl.fontPath().empty()) << "fontconfig found no Chinese font";
  UiRuntime::install(&sdl);
  SceneObject* node = build(R"({"name": "Count", "rect": {"sizeDelta": [120, 60]},
      "components": [{"type": "Text", "fontSize": 60, "bestFit": true, "minFontSize": 10, "text": ""}]})");
  ASSERT_NE(node, nullptr);
  Text* text = node->getComponent<Text>();
  ASSERT_NE(text, nullptr);
  std::set<std::pair<int, char32_t>> drawn;
  std::set<int> sizes;
  std::string count;
  for (int digits = 1; digits <= 12; ++digits) {
    count += char('0' + digits % 10);
    text->setText(count);
    frame();
    sdl.beginFrame(kBlack);
    UiRuntime::drawScene(sdl);
    sdl.endFrame();
    const TextLayout l = text->layoutAsDrawn(sdl);
    sizes.insert(l.fontSize);
    for (const PlacedGlyph& g : l.glyphs) drawn.insert({l.fontSize, g.cp});
  }
  UiRuntime::install(renderer_.get());
  EXPECT_GE(sizes.size(), 4u) << "the count should shrink as it grows";
  EXPECT_EQ(sdl.rasterisedGlyphs(), int(drawn.size())) << "sizes drawn: " << sizes.size();
}

}  // namespace
