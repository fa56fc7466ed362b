/*
 * Works out which texts of the current frame show and which pictures lie over the top-most mask.
 * One pass over the draw list counts masks as it goes and stamps each text and each opaque picture
 * with the count so far, which serves as its layer number. Hiding is decided only after that pass,
 * since a picture drawn later can hide an earlier text.
 */
#include "engine/ui/shown_rects.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_check.hpp"
#include "engine/ui/text.hpp"

namespace eng {

namespace {

constexpr RectF kCanvas{0, 0, float(kCanvasWidth), float(kCanvasHeight)};
// A picture at least this opaque hides what lies under it; fainter ones (a
// popup's half-dark mask) let it show.
constexpr float kOpaque = 0.9f;
// Slack on every side when testing whether a rectangle covers the canvas or holds another.
constexpr float kEdge = 1.0f;

bool blank(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }

// A picture over the whole canvas that takes presses: a popup's mask.
bool coversCanvas(const Graphic& g, const RectF* clip) {
  if (!g.raycastTarget()) return false;
  RectF r = g.canvasRect();
  if (clip) r = r.intersect(*clip);
  return r.x <= kEdge && r.y <= kEdge && r.x + r.w >= kCanvasWidth - kEdge &&
         r.y + r.h >= kCanvasHeight - kEdge;
}

bool contains(const RectF& outer, const RectF& inner) {
  return inner.x >= outer.x - kEdge && inner.y >= outer.y - kEdge &&
         inner.x + inner.w <= outer.x + outer.w + kEdge && inner.y + inner.h <= outer.y + outer.h + kEdge;
}

RectF unite(const RectF& a, const RectF& b) {
  const float l = std::min(a.x, b.x), t = std::min(a.y, b.y);
  return {l, t, std::max(a.x + a.w, b.x + b.w) - l, std::max(a.y + a.h, b.y + b.h) - t};
}

// One text's glyph boxes, already cut to canvas and clip, with bounds as their union.
struct ShownText {
  SceneObject* node;
  size_t masksBefore;  // masks drawn before it
  RectF bounds;
  std::vector<RectF> boxes;
};

struct Board {
  SceneObject* node;
  size_t masksBefore;  // masks drawn before it, itself included
  RectF rect;
  bool mask;
};

}  // namespace

ShownRects shownRects(Renderer& renderer, const std::vector<SceneObject*>& leaveOut) {
  const auto leftOut = [&](SceneObject* o) {
    return std::any_of(leaveOut.begin(), leaveOut.end(),
                       [&](SceneObject* root) { return root && (o == root || o->isChildOf(root)); });
  };
  const DrawList& list = collectDrawList();
  std::vector<ShownText> texts;
  std::vector<Board> boards;
  size_t masks = 0;
  for (const UiDrawItem& item : list.ui) {
    // Skipped before masks are counted, so a mask in a left-out subtree opens no layer.
    if (!item.shown() || leftOut(item.node)) continue;
    const RectF* clip = list.clipOf(item);
    if (auto* image = dynamic_cast<Image*>(item.graphic)) {
      const bool mask = coversCanvas(*image, clip);
      // Counted before the opacity test, so a half-dark mask still starts a layer though it never
      // becomes a board. An opaque mask carries the raised count: a text stamped 0 can be hidden
      // by a first mask stamped 1.
      masks += mask;
      if (image->drawColor().a < kOpaque) continue;
      RectF shown = image->canvasRect().intersect(kCanvas);
      if (clip) shown = shown.intersect(*clip);
      if (!shown.empty()) boards.push_back({item.node, masks, shown, mask});
      continue;
    }
    auto* text = dynamic_cast<Text*>(item.graphic);
    if (!text || text->text().empty()) continue;
    const TextStyle style = text->drawnStyle(renderer);
    if (style.color.a <= 0.01f) continue;
    ShownText t{item.node, masks, {}, {}};
    for (const PlacedGlyph& g : renderer.layout(text->text(), style, text->canvasRect()).glyphs) {
      if (blank(g.cp)) continue;
      RectF b = glyphBox(g, style.fontSize).intersect(kCanvas);
      if (clip) b = b.intersect(*clip);
      if (b.empty()) continue;
      // The first box replaces the empty starting bounds; joining it to them would stretch the
      // bounds toward that rectangle.
      t.bounds = t.boxes.empty() ? b : unite(t.bounds, b);
      t.boxes.push_back(b);
    }
    if (!t.boxes.empty()) texts.push_back(std::move(t));
  }
  ShownRects out;
  // Only a picture of a layer above the text's hides it: inside one layer a
  // text lies on its pictures.
  const auto hidden = [&](const ShownText& t) {
    return std::any_of(boards.begin(), boards.end(), [&](const Board& b) {
      // One board must hold the whole visible part of the text. Two boards covering half each hide
      // nothing, and a partly covered text keeps all its boxes.
      return b.masksBefore > t.masksBefore && contains(b.rect, t.bounds);
    });
  };
  for (const ShownText& t : texts) {
    if (hidden(t)) continue;
    out.glyphs.insert(out.glyphs.end(), t.boxes.begin(), t.boxes.end());
    // The last value is true when a mask was drawn after the text.
    out.texts.push_back({t.node, t.boxes, t.masksBefore < masks});
  }
  // Without a mask both picture lists stay empty. Otherwise only boards stamped with the final
  // count qualify, and the mask itself is left out.
  if (masks > 0)
    for (const Board& b : boards)
      if (b.masksBefore == masks && !b.mask) {
        out.overMask.push_back(b.rect);
        out.pictures.push_back({b.node, {b.rect}, false});
      }
  return out;
}

}  // namespace eng
