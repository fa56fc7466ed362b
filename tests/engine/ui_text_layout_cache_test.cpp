// A text keeps its layout between frames, and what it keeps is always what a
// fresh layout gives: after every kind of change, the kept layout, the drawn
// size and the glyphs drawn (outline included) equal those of a text laid out
// anew each frame.
#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/font_table_metrics.hpp"
#include "engine/ui/text.hpp"
#include "ui_test_util.hpp"

using namespace eng;
using eng::uitest::UiFixture;

namespace {

struct DrawnGlyph {
  char32_t cp;
  float x, y;
  Color color;
};

// The null renderer that keeps what it was asked to draw and counts layouts.
class RecordingRenderer : public NullRenderer {
 public:
  explicit RecordingRenderer(GlyphMetrics* metrics = nullptr)
      : NullRenderer(GLIMMER_SOURCE_DIR "/assets"), metrics_(metrics) {
    setDrawsFrames(true);
  }
  TextLayout layout(std::string_view text, const TextStyle& style, const RectF& box) override {
    ++layouts;
    return measure(text, style, box);
  }
  void drawText(std::string_view text, const TextStyle& style, const RectF& box) override {
    record(measure(text, style, box), {}, std::nullopt);
  }
  void drawGlyphs(const TextLayout& l, Vec2 offset, std::optional<Color> color) override {
    record(l, offset, color);
  }

  int layouts = 0;
  std::vector<DrawnGlyph> drawn;

 private:
  TextLayout measure(std::string_view text, const TextStyle& style, const RectF& box) {
    return metrics_ ? layoutText(text, style, box, *metrics_) : NullRenderer::layout(text, style, box);
  }
  void record(const TextLayout& l, Vec2 offset, std::optional<Color> color) {
    for (const PlacedGlyph& g : l.glyphs)
      drawn.push_back({g.cp, g.x + offset.x, g.y + offset.y, color ? *color : g.color});
  }
  GlyphMetrics* metrics_;
};

class TextLayoutCache : public UiFixture {
 protected:
  void TearDown() override {
    Text::setLayoutCacheEnabled(true);
    RectTransform::setCanvasSize({float(kCanvasWidth), float(kCanvasHeight)});
    UiFixture::TearDown();
  }
  // One frame drawn on r, with layouts kept or laid out anew.
  std::vector<DrawnGlyph> drawFrame(RecordingRenderer& r, bool keep) {
    Text::setLayoutCacheEnabled(keep);
    r.drawn.clear();
    UiRuntime::drawScene(r);
    Text::setLayoutCacheEnabled(true);
    return r.drawn;
  }
};

void expectSameGlyphs(const std::vector<DrawnGlyph>& kept, const std::vector<DrawnGlyph>& fresh) {
  ASSERT_EQ(kept.size(), fresh.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i].cp, fresh[i].cp) << i;
    // An outline copy is the layout moved, not a layout of a moved box: the
    // same place up to float rounding.
    EXPECT_NEAR(kept[i].x, fresh[i].x, 1e-3f) << i;
    EXPECT_NEAR(kept[i].y, fresh[i].y, 1e-3f) << i;
    EXPECT_EQ(kept[i].color, fresh[i].color) << i;
  }
}

}  // namespace

TEST_F(TextLayoutCache, KeptLayoutEqualsAFreshOneAfterEveryKindOfChange) {
  SceneObject* root =
      build(R"({"name": "R", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "children": [{"name": "Panel", "rect": {"sizeDelta": [400, 300]}, "children": [
      {"name": "Label", "rect": {"sizeDelta": [240, 80]}, "components": [{"type": "Text",
        "text": "攻击力 <color=#FF4040>+1,234</color>", "fontSize": 28, "color": "#FFFFFF",
        "outlineColor": "#000000", "alignment": "MiddleCenter"}]}]}]})");
  ASSERT_NE(root, nullptr);
  SceneObject* panel = root->find("Panel");
  SceneObject* label = root->find("Panel/Label");
  auto* text = label->getComponent<Text>();
  FontTableMetrics tableMetrics;
  ApproxGlyphMetrics otherMetrics;
  RecordingRenderer r(&tableMetrics);
  RecordingRenderer other(&otherMetrics);  // a second renderer measuring glyphs another way

  struct Change {
    const char* what;
    std::function<void()> apply;
    bool relayout;  // whether the kept layout has to be made again
  };
  const std::vector<Change> changes = {
      {"nothing", [] {}, false},
      {"the same text set again", [&] { text->setText(text->text()); }, false},
      // A rectangle that only moves keeps the lines; the glyphs still land
      // exactly where a new layout puts them.
      {"the parent moved, one centred line",
       [&] {
         panel->rectTransform()->setAnchoredPosition({13.37f, -7.71f});
       },
       false},
      {"new text", [&] { text->setText("暴击 <color=#40FF40>-98,765</color>"); }, true},
      {"text through a property", [&] { text->setProperty("text", PropertyValue("第二行\n两行字")); }, true},
      {"font size", [&] { text->setFontSize(36); }, true},
      {"alignment", [&] { text->setAlignment(TextAnchor::LowerRight); }, true},
      {"rich text off", [&] { text->setRichText(false); }, true},
      {"wrapping off", [&] { text->setWrap(false); }, true},
      {"colour",
       [&] {
         text->setColor({1, 0.8f, 0.2f, 0.5f});
       },
       true},
      {"a pressed button's tint",
       [&] {
         text->setStateTint({0.7f, 0.7f, 0.7f, 1});
       },
       true},
      {"own rectangle",
       [&] {
         label->rectTransform()->setSizeDelta({180, 120});
       },
       true},
      {"the parent moved, two lines to the lower right",
       [&] {
         panel->rectTransform()->setAnchoredPosition({-50, 120});
       },
       false},
      {"the parent moved by a fraction of a pixel",
       [&] {
         panel->rectTransform()->setAnchoredPosition({-50.3f, 120.45f});
       },
       false},
      {"the parent scaled",
       [&] {
         panel->setLocalScale({1.1f, 1.1f, 1});
       },
       true},
      {"the canvas resized (the text's box only moves)",
       [&] {
         RectTransform::setCanvasSize({720, 1560});
       },
       false},
      {"best fit on, too long to fit",
       [&] {
         text->setRichText(true);
         text->setText("91234567890123456789 灵石不足");
         text->setBestFit(true);
       },
       true},
      {"best fit: a narrower rectangle",
       [&] {
         label->rectTransform()->setSizeDelta({120, 60});
       },
       true},
      {"best fit: the parent moved",
       [&] {
         panel->rectTransform()->setAnchoredPosition({21.5f, -3.25f});
       },
       true},
      {"best fit: a floor of its own", [&] { text->setBestFit(true, 22); }, true},
      {"best fit through the template fields",
       [&] {
         PropertyBag fields;
         fields.set("minFontSize", PropertyValue(int64_t(12)));
         text->configure(fields);
       },
       true},
      {"best fit off", [&] { text->setBestFit(false); }, true},
  };
  drawFrame(r, true);
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    frame();
    r.layouts = 0;
    const std::vector<DrawnGlyph> kept = drawFrame(r, true);
    EXPECT_EQ(r.layouts > 0, c.relayout);
    // What the layout check and the drawn size read is kept as well.
    r.layouts = 0;
    const TextLayout keptLayout = text->layoutAsDrawn(r);
    const int keptSize = text->drawnStyle(r).fontSize;
    EXPECT_EQ(r.layouts, 0);
    EXPECT_EQ(keptLayout.fontSize, keptSize);

    Text::setLayoutCacheEnabled(false);
    const TextLayout freshLayout = text->layoutAsDrawn(r);
    const int freshSize = text->drawnStyle(r).fontSize;
    Text::setLayoutCacheEnabled(true);
    EXPECT_EQ(keptLayout, freshLayout);
    EXPECT_EQ(keptSize, freshSize);
    ASSERT_FALSE(kept.empty());
    expectSameGlyphs(kept, drawFrame(r, false));

    // The same text measured by another renderer is laid out for that one.
    Text::setLayoutCacheEnabled(false);
    const TextLayout freshOther = text->layoutAsDrawn(other);
    Text::setLayoutCacheEnabled(true);
    EXPECT_EQ(text->layoutAsDrawn(other), freshOther);
    EXPECT_EQ(text->layoutAsDrawn(r), freshLayout);
  }
}

// A text that fades (only its alpha changes) keeps its fitted size and is laid
// out once a frame, never searched for a size again.
TEST_F(TextLayoutCache, ANewColourAloneKeepsTheFittedSize) {
  SceneObject* root = build(R"({"name": "Count", "rect": {"sizeDelta": [120, 30]}, "components": [
    {"type": "Text", "text": "91234567890123456789", "fontSize": 28, "bestFit": true}]})");
  ASSERT_NE(root, nullptr);
  auto* text = root->getComponent<Text>();
  RecordingRenderer r;
  drawFrame(r, true);
  const int fitted = text->drawnStyle(r).fontSize;
  EXPECT_LT(fitted, 28);
  for (float alpha : {0.9f, 0.6f, 0.3f}) {
    text->setColor({1, 1, 1, alpha});
    r.layouts = 0;
    drawFrame(r, true);
    EXPECT_EQ(r.layouts, 1) << alpha;
    EXPECT_EQ(text->drawnStyle(r).fontSize, fitted);
    EXPECT_EQ(text->drawnStyle(r).color.a, alpha);
  }
}

// Each thing a layout depends on, changed alone from the same start, and a
// few together: a kept layout that skipped one of them (a width compared
// but not a height, a parent's size reaching the text through its anchors)
// would keep lines broken for the old shape.
TEST_F(TextLayoutCache, EachChangeAloneMakesTheLayoutAFreshOneWould) {
  FontTableMetrics tableMetrics;
  struct Case {
    const char* what;
    bool bestFit;
    std::function<void(SceneObject& panel, SceneObject& label, Text& text)> apply;
  };
  auto size = [](SceneObject& o, float w, float h) { o.rectTransform()->setSizeDelta({w, h}); };
  const std::vector<Case> cases = {
      {"width alone, narrower", false, [&](SceneObject&, SceneObject& l, Text&) { size(l, 150, 200); }},
      {"width alone, wider", false, [&](SceneObject&, SceneObject& l, Text&) { size(l, 330, 200); }},
      {"height alone, shorter", false, [&](SceneObject&, SceneObject& l, Text&) { size(l, 240, 90); }},
      {"height alone, taller", false, [&](SceneObject&, SceneObject& l, Text&) { size(l, 240, 260); }},
      {"the parent's width through stretch anchors", false,
       [&](SceneObject& p, SceneObject& l, Text&) {
         l.rectTransform()->setAnchorMin({0, 0.5f});
         l.rectTransform()->setAnchorMax({1, 0.5f});
         l.rectTransform()->setSizeDelta({-20, 200});
         Engine::get().runFrame(1.0f / 60);
         size(p, 260, 300);
       }},
      {"the parent's height through stretch anchors", true,
       [&](SceneObject& p, SceneObject& l, Text&) {
         l.rectTransform()->setAnchorMin({0.5f, 0});
         l.rectTransform()->setAnchorMax({0.5f, 1});
         l.rectTransform()->setSizeDelta({240, -20});
         Engine::get().runFrame(1.0f / 60);
         size(p, 400, 110);
       }},
      {"line spacing", false, [&](SceneObject&, SceneObject&, Text& t) {
         t.setProperty("lineSpacing", PropertyValue(1.6));
       }},
      {"font size", false, [&](SceneObject&, SceneObject&, Text& t) { t.setFontSize(22); }},
      {"best fit, width alone", true, [&](SceneObject&, SceneObject& l, Text&) { size(l, 140, 200); }},
      {"best fit, height alone", true, [&](SceneObject&, SceneObject& l, Text&) { size(l, 240, 70); }},
      {"width and font size together", false,
       [&](SceneObject&, SceneObject& l, Text& t) {
         size(l, 190, 200);
         t.setFontSize(32);
       }},
      {"height and line spacing together", true,
       [&](SceneObject&, SceneObject& l, Text& t) {
         size(l, 240, 120);
         t.setProperty("lineSpacing", PropertyValue(1.3));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::get().reset();
    SceneObject* root =
        build(R"({"name": "R", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "children": [{"name": "Panel", "rect": {"sizeDelta": [400, 300]}, "children": [
        {"name": "Label", "rect": {"sizeDelta": [240, 200]}, "components": [{"type": "Text",
          "text": "攻击力提升一万点，暴击率提升百分之五，生命值提升十万点", "fontSize": 28,
          "alignment": "MiddleCenter"}]}]}]})");
    ASSERT_NE(root, nullptr);
    SceneObject& panel = *root->find("Panel");
    SceneObject& label = *root->find("Panel/Label");
    Text& text = *label.getComponent<Text>();
    if (c.bestFit) text.setBestFit(true, 12);
    RecordingRenderer r(&tableMetrics);
    drawFrame(r, true);
    c.apply(panel, label, text);
    frame();
    const std::vector<DrawnGlyph> kept = drawFrame(r, true);
    const TextLayout keptLayout = text.layoutAsDrawn(r);
    Text::setLayoutCacheEnabled(false);
    const TextLayout freshLayout = text.layoutAsDrawn(r);
    Text::setLayoutCacheEnabled(true);
    EXPECT_EQ(keptLayout, freshLayout);
    ASSERT_FALSE(kept.empty());
    expectSameGlyphs(kept, drawFrame(r, false));
  }
}
