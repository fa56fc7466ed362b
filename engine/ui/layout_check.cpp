#include "engine/ui/layout_check.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/core/scene_object.hpp"
#include "engine/ui/component_kinds.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_runtime.hpp"

namespace eng {

namespace {

// A pixel of slack: layouts land on fractional positions and the renderer
// rounds glyphs to whole pixels.
constexpr float kSlack = 1.0f;
constexpr RectF kCanvas{0, 0, float(kCanvasWidth), float(kCanvasHeight)};
constexpr int kSmallestFont = Text::kReadableFontSize;
constexpr float kLeastContrast = 3.0f;
// A picture at least this opaque over a glyph hides it.
constexpr float kCoverOpacity = 0.5f;
// The share of one glyph box a cover must take to count (not a frame's
// anti-aliased rim grazing a glyph cell's empty corner).
constexpr float kCoveredShare = 0.1f;
// A picture fainter than this is a tint, not a board.
constexpr float kBoardOpacity = 0.25f;
// A lower text still shows when this much of its light passes what lies over it.
constexpr float kShowsThrough = 0.1f;
// Sample spacing in canvas pixels, of pictures and of the drawn backdrop.
constexpr float kStep = 2.0f;
constexpr float kBackdropStep = 4.0f;
// Cells of the canvas that hold glyphs: pictures elsewhere need no drawing.
constexpr int kCell = 16;
constexpr int kCellsX = kCanvasWidth / kCell, kCellsY = kCanvasHeight / kCell;

struct DrawnText {
  Text* text = nullptr;
  size_t item = 0;
  size_t sheet = 0;
  int clip = -1;
  RectF rect;
  TextStyle style;            // as drawn (a scaled node's size, a fitted size)
  std::vector<RectF> boxes;   // as laid out, blanks left out
  std::vector<RectF> shown;   // the same boxes cut to the clip and the canvas (some empty)
  std::vector<Color> colors;  // each box's glyph colour
  RectF bounds{}, shownBounds{};
  std::vector<LayoutFault> faults;
};

struct Picture {
  Image* image;
  size_t item;
  size_t sheet;
  int clip;
  RectF rect;
  RectF shown;  // cut to the clip and the canvas
  bool mask;
};

bool blank(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }

RectF unite(const RectF& a, const RectF& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const float l = std::min(a.x, b.x), t = std::min(a.y, b.y);
  const float r = std::max(a.x + a.w, b.x + b.w), bt = std::max(a.y + a.h, b.y + b.h);
  return {l, t, r - l, bt - t};
}

bool overlaps(const RectF& a, const RectF& b) {
  RectF i = a.intersect(b);
  return i.w > kSlack && i.h > kSlack;
}

// Whether a lies inside b, give or take the slack.
bool inside(const RectF& a, const RectF& b) {
  return a.x >= b.x - kSlack && a.y >= b.y - kSlack && a.x + a.w <= b.x + b.w + kSlack &&
         a.y + a.h <= b.y + b.h + kSlack;
}

// Calls f at evenly spread points of r, about `step` apart, each standing for
// `cell` of its area.
template <class F>
void sample(const RectF& r, float step, F&& f) {
  if (r.empty()) return;
  const int nx = std::max(1, int(std::ceil(r.w / step))), ny = std::max(1, int(std::ceil(r.h / step)));
  const float dx = r.w / float(nx), dy = r.h / float(ny);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) f(Vec2{r.x + (float(i) + 0.5f) * dx, r.y + (float(j) + 0.5f) * dy}, dx * dy);
}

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

// Channel of sRGB to linear light, by byte.
const std::array<float, 256>& linearTable() {
  static const std::array<float, 256> t = [] {
    std::array<float, 256> out{};
    for (int i = 0; i < 256; ++i) {
      const float c = float(i) / 255.0f;
      out[size_t(i)] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    }
    return out;
  }();
  return t;
}

uint8_t byteOf(float c) { return uint8_t(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

float luminance(Color c) {
  const auto& t = linearTable();
  return 0.2126f * t[byteOf(c.r)] + 0.7152f * t[byteOf(c.g)] + 0.0722f * t[byteOf(c.b)];
}

Color over(Color top, Color under) {
  const float a = std::clamp(top.a, 0.0f, 1.0f);
  return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

class Checker {
 public:
  Checker(Renderer& r, const std::vector<SceneObject*>& groups) : renderer_(r), groups_(groups) {}

  std::vector<LayoutFault> run(const LayoutCheckOptions& options) {
    collect();
    for (DrawnText& t : texts_) {
      ownFaults(t);
      covers(t);
    }
    if (options.contrast) measureContrast();
    std::vector<LayoutFault> out;
    for (DrawnText& t : texts_) {
      // Contrast is measured last but reads after the other faults of the text.
      std::stable_sort(t.faults.begin(), t.faults.end(),
                       [](const LayoutFault& a, const LayoutFault& b) { return a.kind < b.kind; });
      out.insert(out.end(), t.faults.begin(), t.faults.end());
    }
    overlapsAll(out);
    return out;
  }

 private:
  size_t sheetOf(SceneObject* o, bool mask) {
    const size_t group = groupOf(o, groups_, roots_);
    if (layers_.size() <= group) layers_.resize(group + 1, 0);
    if (mask) ++layers_[group];
    const std::pair<size_t, int> key{group, layers_[group]};
    auto it = std::find(sheets_.begin(), sheets_.end(), key);
    if (it != sheets_.end()) return size_t(it - sheets_.begin());
    sheets_.push_back(key);
    return sheets_.size() - 1;
  }

  void collect() {
    list_ = &collectDrawList();
    const DrawList& list = *list_;
    textAt_.assign(list.ui.size(), -1);
    for (size_t i = 0; i < list.ui.size(); ++i) {
      const UiDrawItem& item = list.ui[i];
      // The kept list also holds what is switched off.
      if (!item.shown()) continue;
      const RectF* clip = list.clipOf(item);
      if (auto* image = dynamic_cast<Image*>(item.graphic)) {
        const bool mask = isMask(image, clip);
        const size_t sheet = sheetOf(image->sceneObject(), mask);
        if (!(image->drawColor().a > 0.01f)) continue;
        const RectF rect = image->canvasRect();
        if (rect.empty()) continue;
        RectF shown = rect.intersect(kCanvas);
        if (clip) shown = shown.intersect(*clip);
        pictures_.push_back({image, i, sheet, item.clip, rect, shown, mask});
        continue;
      }
      auto* text = dynamic_cast<Text*>(item.graphic);
      if (!text || text->text().empty()) continue;
      const TextStyle style = text->drawnStyle(renderer_);
      if (style.color.a <= 0.01f) continue;
      DrawnText d;
      d.text = text;
      d.item = i;
      d.sheet = sheetOf(text->sceneObject(), false);
      d.clip = item.clip;
      d.rect = text->canvasRect();
      d.style = style;
      for (const PlacedGlyph& g : renderer_.layout(text->text(), style, d.rect).glyphs) {
        if (blank(g.cp)) continue;
        const RectF b = glyphBox(g, style.fontSize);
        RectF s = b.intersect(kCanvas);
        if (clip) s = s.intersect(*clip);
        if (s.empty()) s = {};
        d.boxes.push_back(b);
        d.shown.push_back(s);
        d.colors.push_back(g.color);
        d.bounds = unite(d.bounds, b);
        d.shownBounds = unite(d.shownBounds, s);
      }
      if (d.boxes.empty()) continue;
      textAt_[i] = int(texts_.size());
      texts_.push_back(std::move(d));
    }
  }

  void add(DrawnText& t, LayoutFault::Kind kind, SceneObject* second = nullptr, float ratio = 0) {
    t.faults.push_back({kind, t.text->sceneObject(), second, ratio});
  }

  // How opaque a picture is at a point; its clip counts unless the caller
  // compares as laid out (both under the same clip).
  float opacity(const Picture& p, Vec2 at, bool clipped) const {
    if (clipped && p.clip >= 0 && !list_->clips[size_t(p.clip)].contains(at)) return 0;
    return p.image->opacityAt(at);
  }

  void ownFaults(DrawnText& t) {
    const TextStyle& style = t.style;
    const RectF& r = t.rect;
    const RectF& b = t.bounds;
    bool overflow = b.y < r.y - kSlack || b.y + b.h > r.y + r.h + kSlack;
    if (style.wrap) overflow = overflow || b.x < r.x - kSlack || b.x + b.w > r.x + r.w + kSlack;
    if (overflow) add(t, LayoutFault::Kind::Overflow);
    if (!style.wrap && b.w > r.w + kSlack) add(t, LayoutFault::Kind::Wide);
    if (style.fontSize < kSmallestFont) add(t, LayoutFault::Kind::Small);
    // A text sits on its board (the nearest picture among its node and its
    // ancestors) or on the picture drawn under its middle (a banner across
    // the board's edge); past both, or past the canvas, it is outside.
    const std::optional<RectF> board = ancestorBoard(t), under = pictureUnder(t);
    const std::optional<RectF>& base = board ? board : under;
    // A page parked out of sight with its board shows nothing.
    if (base && t.clip < 0 && base->intersect(kCanvas).empty()) return;
    bool outside = (board || under) && !(board && inside(b, *board)) && !(under && inside(b, *under));
    if (t.clip < 0) outside = outside || !inside(b, kCanvas);
    if (outside) add(t, LayoutFault::Kind::Outside);
  }

  // The nearest visible picture among the text's node and its ancestors,
  // looked for inside its list when it lies in one (the cell's frame).
  static std::optional<RectF> ancestorBoard(const DrawnText& t) {
    SceneObject* node = t.text->sceneObject();
    for (SceneObject* o = node; o; o = o->parent()) {
      if (o != node && o->hasComponentKinds(kinds::kMask)) break;
      for (size_t i = 0, n = o->componentCount(); i < n; ++i) {
        auto* im = dynamic_cast<Image*>(o->componentAt(i));
        if (!im || im->isDestroyed() || !im->enabled() || im->drawColor().a < kBoardOpacity) continue;
        const RectF rect = im->canvasRect();
        if (!rect.empty() && !isMask(im, nullptr)) return rect;
      }
    }
    return std::nullopt;
  }

  // The topmost visible picture of the text's layer (of its list, when it
  // lies in one) drawn under the middle of its glyphs. One lower than the
  // glyphs is a decoration behind them (a divider, an underline), not a board.
  std::optional<RectF> pictureUnder(const DrawnText& t) const {
    const Vec2 middle{t.bounds.x + t.bounds.w / 2, t.bounds.y + t.bounds.h / 2};
    for (size_t k = firstPictureAfter(t.item); k-- > 0;) {
      const Picture& p = pictures_[k];
      if (p.mask || p.sheet != t.sheet || (t.clip >= 0 && p.clip != t.clip) || !p.rect.contains(middle))
        continue;
      if (p.rect.h >= t.bounds.h && opacity(p, middle, t.clip < 0) >= kBoardOpacity) return p.rect;
    }
    return std::nullopt;
  }

  size_t firstPictureAfter(size_t item) const {
    return size_t(std::partition_point(pictures_.begin(), pictures_.end(),
                                       [item](const Picture& p) { return p.item < item; }) -
                  pictures_.begin());
  }

  static bool ownBackground(const Picture& p, const DrawnText& t) {
    SceneObject* pic = p.image->sceneObject();
    SceneObject* node = t.text->sceneObject();
    return pic == node || node->isChildOf(pic);
  }

  void covers(DrawnText& t) {
    std::vector<size_t> found;
    for (size_t k = firstPictureAfter(t.item); k < pictures_.size(); ++k) {
      const Picture& p = pictures_[k];
      if (p.mask || p.sheet != t.sheet || ownBackground(p, t)) continue;
      const bool laidOut = t.clip >= 0 && p.clip == t.clip;
      if (!overlaps(laidOut ? t.bounds : t.shownBounds, laidOut ? p.rect : p.shown)) continue;
      for (size_t g = 0; g < t.boxes.size(); ++g) {
        const RectF& box = laidOut ? t.boxes[g] : t.shown[g];
        const RectF region = box.intersect(laidOut ? p.rect : p.shown);
        if (region.empty()) continue;
        float covered = 0;
        sample(region, kStep, [&](Vec2 at, float cell) {
          if (opacity(p, at, !laidOut) >= kCoverOpacity) covered += cell;
        });
        if (covered >= kCoveredShare * box.w * box.h) {
          found.push_back(k);
          break;
        }
      }
    }
    // A label its own cell draws over whole (a slot's name under the piece
    // worn in it) shows nothing to misread.
    const bool hidden = !found.empty() && whollyHidden(t, found);
    SceneObject* parent = t.text->sceneObject()->parent();
    for (size_t k : found) {
      SceneObject* pic = pictures_[k].image->sceneObject();
      if (hidden && parent && pic->isChildOf(parent)) continue;
      add(t, LayoutFault::Kind::Covered, pic);
    }
  }

  // Whether the pictures drawn over the text let almost none of any glyph show.
  bool whollyHidden(const DrawnText& t, const std::vector<size_t>& over) const {
    for (size_t g = 0; g < t.boxes.size(); ++g) {
      float total = 0, seen = 0;
      sample(t.clip >= 0 ? t.boxes[g] : t.shown[g], kStep, [&](Vec2 at, float cell) {
        float light = 1;
        for (size_t k : over)
          light *= 1 - std::min(1.0f, opacity(pictures_[k], at, pictures_[k].clip != t.clip));
        total += cell;
        if (light > kShowsThrough) seen += cell;
      });
      if (seen > kCoveredShare * total) return false;
    }
    return true;
  }

  void measureContrast() {
    std::vector<bool> glyphCells(size_t(kCellsX * kCellsY), false);
    auto cells = [](const RectF& r, auto&& f) {
      const int x0 = std::clamp(int(r.x) / kCell, 0, kCellsX - 1),
                x1 = std::clamp(int(r.x + r.w) / kCell, 0, kCellsX - 1);
      const int y0 = std::clamp(int(r.y) / kCell, 0, kCellsY - 1),
                y1 = std::clamp(int(r.y + r.h) / kCell, 0, kCellsY - 1);
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          if (f(size_t(y * kCellsX + x))) return true;
      return false;
    };
    bool any = false;
    for (const DrawnText& t : texts_)
      for (const RectF& b : t.shown)
        if (!b.empty()) any = true, cells(b, [&](size_t c) { return glyphCells[c] = true, false; });
    if (!any) return;
    std::vector<int> pictureAt(textAt_.size(), -1);
    for (size_t k = 0; k < pictures_.size(); ++k) pictureAt[pictures_[k].item] = int(k);
    auto wanted = [&](size_t item) {
      const int k = item < pictureAt.size() ? pictureAt[item] : -1;
      return k >= 0 && !pictures_[size_t(k)].shown.empty() &&
             cells(pictures_[size_t(k)].shown, [&](size_t c) { return bool(glyphCells[c]); });
    };
    std::vector<float> ratios;
    UiRuntime::drawBackdrops(wanted, [&](size_t item, const CanvasPixels& under) {
      if (item >= textAt_.size() || textAt_[item] < 0) return;
      DrawnText& t = texts_[size_t(textAt_[item])];
      const Color outline = t.text->drawnOutline();
      float worst = 0;
      bool measured = false;
      for (size_t g = 0; g < t.shown.size(); ++g) {
        const Color fill = t.colors[g];
        if (t.shown[g].empty() || fill.a <= 0.01f) continue;
        ratios.clear();
        sample(t.shown[g], kBackdropStep, [&](Vec2 at, float) {
          const Color ground = under.at(at.x, at.y);
          // Glyph strokes lie on their outline, which lies on the ground.
          const Color rim = outline.a > 0 ? over(outline, ground) : ground;
          const Color ink = over(fill, rim);
          ratios.push_back(std::max(contrastRatio(ink, ground), contrastRatio(ink, rim)));
        });
        // The middle sample of the glyph: thin lines of a picture do not decide.
        auto mid = ratios.begin() + ptrdiff_t(ratios.size() / 2);
        std::nth_element(ratios.begin(), mid, ratios.end());
        worst = measured ? std::min(worst, *mid) : *mid;
        measured = true;
      }
      if (measured && worst < kLeastContrast) add(t, LayoutFault::Kind::Contrast, nullptr, worst);
    });
  }

  // Whether enough of the lower text's light gets through the pictures drawn
  // between the two at their common region.
  bool showsThrough(const DrawnText& lower, const DrawnText& upper, const RectF& region) {
    between_.clear();
    for (size_t k = firstPictureAfter(lower.item); k < pictures_.size() && pictures_[k].item < upper.item;
         ++k)
      if (!pictures_[k].shown.intersect(region).empty()) between_.push_back(k);
    if (between_.empty()) return true;
    float total = 0, seen = 0;
    sample(region, kStep, [&](Vec2 at, float cell) {
      float light = 1;
      for (size_t k : between_) {
        if (light <= kShowsThrough) break;
        if (pictures_[k].shown.contains(at)) light *= 1 - std::min(1.0f, opacity(pictures_[k], at, true));
      }
      total += cell;
      if (light > kShowsThrough) seen += cell;
    });
    return total > 0 && seen >= kCoveredShare * total;
  }

  // The same text in the same place (a popup's close hint over the one of the
  // popup under it) reads as one.
  static bool sameGlyphs(const DrawnText& a, const DrawnText& b) {
    if (a.text->text() != b.text->text() || a.boxes.size() != b.boxes.size()) return false;
    for (size_t g = 0; g < a.boxes.size(); ++g) {
      const RectF &p = a.boxes[g], &q = b.boxes[g];
      if (std::fabs(p.x - q.x) > kSlack || std::fabs(p.y - q.y) > kSlack || std::fabs(p.w - q.w) > kSlack ||
          std::fabs(p.h - q.h) > kSlack)
        return false;
    }
    return true;
  }

  void overlapsAll(std::vector<LayoutFault>& out) {
    for (size_t i = 0; i < texts_.size(); ++i) {
      for (size_t j = i + 1; j < texts_.size(); ++j) {
        const DrawnText &a = texts_[i], &b = texts_[j];
        if (sameGlyphs(a, b)) continue;
        const bool laidOut = a.clip >= 0 && a.clip == b.clip;
        const auto& boxesA = laidOut ? a.boxes : a.shown;
        const auto& boxesB = laidOut ? b.boxes : b.shown;
        if (!overlaps(laidOut ? a.bounds : a.shownBounds, laidOut ? b.bounds : b.shownBounds)) continue;
        bool hit = false;
        for (size_t p = 0; p < boxesA.size() && !hit; ++p) {
          for (size_t q = 0; q < boxesB.size() && !hit; ++q) {
            if (!overlaps(boxesA[p], boxesB[q])) continue;
            hit = a.sheet == b.sheet || showsThrough(a, b, boxesA[p].intersect(boxesB[q]));
          }
        }
        if (hit) out.push_back({LayoutFault::Kind::Overlap, a.text->sceneObject(), b.text->sceneObject()});
      }
    }
  }

  Renderer& renderer_;
  const std::vector<SceneObject*>& groups_;
  const DrawList* list_ = nullptr;
  std::vector<SceneObject*> roots_;
  std::vector<int> layers_;  // per group: masks passed so far
  std::vector<std::pair<size_t, int>> sheets_;
  std::vector<DrawnText> texts_;
  std::vector<Picture> pictures_;  // in drawing order
  std::vector<int> textAt_;        // draw-list item -> index into texts_
  std::vector<size_t> between_;
};

}  // namespace

RectF glyphBox(const PlacedGlyph& g, int fontSize) {
  const float s = float(clampFontSize(fontSize));
  return {g.x, g.y + 0.15f * s, g.advance, 0.9f * s};
}

float contrastRatio(Color a, Color b) {
  const float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::vector<LayoutFault> checkLayout(Renderer& r, const std::vector<SceneObject*>& groups,
                                     const LayoutCheckOptions& options) {
  return Checker(r, groups).run(options);
}

}  // namespace eng
