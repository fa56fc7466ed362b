#include "engine/ui/layout_check.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace eng {

namespace {

// A pixel of slack: layouts land on fractional positions and the renderer
// rounds glyphs to whole pixels.
constexpr float kSlack = 1.0f;
constexpr RectF kCanvas{0, 0, float(kCanvasWidth), float(kCanvasHeight)};

struct DrawnText {
  Text* text;
  size_t group;
  int layer;
  RectF bounds;  // union of boxes
  std::vector<RectF> boxes;
};

bool blank(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }

size_t groupOf(SceneObject* o, const std::vector<SceneObject*>& groups, std::vector<SceneObject*>& roots) {
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i] && (o == groups[i] || o->isChildOf(groups[i]))) return i;
  SceneObject* root = o->root();
  auto it = std::find(roots.begin(), roots.end(), root);
  if (it == roots.end()) {
    roots.push_back(root);
    it = roots.end() - 1;
  }
  return groups.size() + size_t(it - roots.begin());
}

// A picture over the whole canvas that takes presses: a popup's mask. What
// is drawn after it lies on another layer than what it covers.
bool isMask(const Graphic* g, const RectF* clip) {
  if (!dynamic_cast<const Image*>(g) || !g->raycastTarget()) return false;
  RectF r = g->canvasRect();
  if (clip) r = r.intersect(*clip);
  return r.x <= kSlack && r.y <= kSlack && r.x + r.w >= kCanvasWidth - kSlack &&
         r.y + r.h >= kCanvasHeight - kSlack;
}

bool overlaps(const RectF& a, const RectF& b) {
  RectF i = a.intersect(b);
  return i.w > kSlack && i.h > kSlack;
}

}  // namespace

RectF glyphBox(const PlacedGlyph& g, int fontSize) {
  const float s = float(clampFontSize(fontSize));
  return {g.x, g.y + 0.15f * s, g.advance, 0.9f * s};
}

std::vector<LayoutFault> checkLayout(Renderer& r, const std::vector<SceneObject*>& groups) {
  std::vector<LayoutFault> faults;
  std::vector<DrawnText> drawn;
  std::vector<SceneObject*> roots;
  std::vector<int> layers;  // per group: masks passed so far
  auto layerOf = [&](size_t group) -> int& {
    if (layers.size() <= group) layers.resize(group + 1, 0);
    return layers[group];
  };
  const DrawList& list = collectDrawList();
  for (const UiDrawItem& item : list.ui) {
    // The kept list also holds what is switched off.
    if (!item.shown()) continue;
    const RectF* clip = list.clipOf(item);
    if (isMask(item.graphic, clip)) {
      ++layerOf(groupOf(item.graphic->sceneObject(), groups, roots));
      continue;
    }
    auto* text = dynamic_cast<Text*>(item.graphic);
    if (!text || text->text().empty()) continue;
    const TextStyle style = text->drawnStyle(r);
    if (style.color.a <= 0.01f) continue;
    const RectF rect = text->canvasRect();
    TextLayout layout = text->layoutAsDrawn(r);
    std::vector<RectF> boxes;
    float left = rect.x, right = rect.x + rect.w, top = rect.y, bottom = rect.y + rect.h;
    bool any = false;
    for (const PlacedGlyph& g : layout.glyphs) {
      if (blank(g.cp)) continue;
      RectF b = glyphBox(g, style.fontSize);
      if (!any) left = b.x, right = b.x + b.w, top = b.y, bottom = b.y + b.h;
      any = true;
      left = std::min(left, b.x), right = std::max(right, b.x + b.w);
      top = std::min(top, b.y), bottom = std::max(bottom, b.y + b.h);
      if (clip) b = b.intersect(*clip);
      // Off the canvas nothing shows (a tab page parked beside the screen).
      b = b.intersect(kCanvas);
      if (!b.empty()) boxes.push_back(b);
    }
    if (!any) continue;
    bool overflow = top < rect.y - kSlack || bottom > rect.y + rect.h + kSlack;
    if (style.wrap) overflow = overflow || left < rect.x - kSlack || right > rect.x + rect.w + kSlack;
    if (overflow) faults.push_back({LayoutFault::Kind::Overflow, text->sceneObject(), nullptr});
    if (boxes.empty()) continue;
    const size_t group = groupOf(text->sceneObject(), groups, roots);
    DrawnText d{text, group, layerOf(group), boxes.front(), std::move(boxes)};
    for (const RectF& b : d.boxes) {
      float l = std::min(d.bounds.x, b.x), t = std::min(d.bounds.y, b.y);
      float rr = std::max(d.bounds.x + d.bounds.w, b.x + b.w),
            bb = std::max(d.bounds.y + d.bounds.h, b.y + b.h);
      d.bounds = {l, t, rr - l, bb - t};
    }
    drawn.push_back(std::move(d));
  }
  for (size_t i = 0; i < drawn.size(); ++i) {
    for (size_t j = i + 1; j < drawn.size(); ++j) {
      const DrawnText &a = drawn[i], &b = drawn[j];
      if (a.group != b.group || a.layer != b.layer || !overlaps(a.bounds, b.bounds)) continue;
      bool hit = false;
      for (size_t p = 0; p < a.boxes.size() && !hit; ++p)
        for (size_t q = 0; q < b.boxes.size() && !hit; ++q) hit = overlaps(a.boxes[p], b.boxes[q]);
      if (hit) faults.push_back({LayoutFault::Kind::Overlap, a.text->sceneObject(), b.text->sceneObject()});
    }
  }
  return faults;
}

}  // namespace eng
