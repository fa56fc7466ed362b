#include "engine/ui/layout_check.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/core/scene_object.hpp"
#include "engine/ui/component_kinds.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_view.hpp"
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
// A mask at least this opaque is a screen's background, not a dimmer over
// what lies under it.
constexpr float kOpaqueMask = 0.9f;
// A picture this opaque hides what lies under it whole.
constexpr float kOpaquePicture = 0.99f;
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
  // Lists: the scroll of each list above the text (innermost first) that
  // brings it into view, and the clip it is then seen through.
  std::vector<std::pair<ScrollView*, Vec2>> scrolls;
  Vec2 shift{};  // the sum of the scrolls
  RectF view{};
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

// Whether the node clips its own graphics and its subtree.
bool masks(SceneObject* o) {
  if (!o->rectTransform() || !o->hasComponentKinds(kinds::kMask)) return false;
  for (size_t i = 0, n = o->componentCount(); i < n; ++i) {
    Component* m = o->componentAt(i);
    if ((m->kinds() & kinds::kMask) && m->enabled() && !m->isDestroyed()) return true;
  }
  return false;
}

RectF canvasOf(const RectTransform* rt) {
  const Rect r = rt->worldRect();
  return {r.x, RectTransform::canvasSize().y - (r.y + r.height), r.width, r.height};
}

RectF moved(RectF r, Vec2 by) { return {r.x + by.x, r.y + by.y, r.w, r.h}; }

// The list whose viewport the masking node is, if any.
ScrollView* listOf(SceneObject* maskNode) {
  for (SceneObject* o = maskNode; o; o = o->parent()) {
    if (o != maskNode && masks(o)) break;
    auto* list = o->getComponent<ScrollView>();
    if (list && list->enabled() && !list->isDestroyed() && list->viewport() == maskNode->rectTransform())
      return list;
  }
  return nullptr;
}

// How far a list scrolls along one axis to show [u0, u1] whole in its view
// [v0, v1], as far as its content [c0, c1] lets it. Steps of half a view come
// first, so that the cells of a long list share a few scrolls.
float axisScroll(float u0, float u1, float v0, float v1, float c0, float c1) {
  auto fits = [&](float s) { return u0 + s >= v0 - kSlack && u1 + s <= v1 + kSlack; };
  if (fits(0)) return 0;
  const float lo = std::min(0.0f, v1 - c1), hi = std::max(0.0f, v0 - c0);
  const float half = (v1 - v0) / 2;
  if (half > 1)
    for (int k = 1; float(k - 1) * half <= std::max(-lo, hi); ++k) {
      const float down = std::max(lo, -float(k) * half), up = std::min(hi, float(k) * half);
      if (fits(down)) return down;
      if (fits(up)) return up;
    }
  return std::clamp(u0 < v0 ? v0 - u0 : v1 - u1, lo, hi);
}

// Where the text's glyphs would be with its lists scrolled to show it, and
// the clip it is then seen through.
void scrollIntoView(DrawnText& d) {
  struct Step {
    RectF rect;
    ScrollView* list;
    bool longX = false, longY = false;  // a text longer than the view is read by scrolling
    Vec2 scroll{};
  };
  std::vector<Step> steps;
  SceneObject* node = d.text->sceneObject();
  for (SceneObject* o = node; o; o = o->parent())
    if (masks(o)) steps.push_back({canvasOf(o->rectTransform()), listOf(o)});
  Vec2 total{};
  for (Step& st : steps) {
    RectTransform* content = st.list ? st.list->content() : nullptr;
    if (!content) continue;
    SceneObject* cell = nullptr;
    for (SceneObject* o = node; o && o->parent() && !cell; o = o->parent())
      if (o->parent()->rectTransform() == content) cell = o;
    if (!cell || !cell->rectTransform()) continue;
    // Inner lists' scrolls move the text inside this list's cell, not the cell.
    const RectF text = moved(d.bounds, total);
    const RectF unit = cell == node ? text : canvasOf(cell->rectTransform());
    const RectF c = canvasOf(content), &v = st.rect;
    auto axis = [&](bool on, float u0, float u1, float t0, float t1, float v0, float v1, float c0, float c1,
                    bool& tooLong) {
      if (!on || c1 - c0 <= v1 - v0 + kSlack) return 0.0f;
      if (u1 - u0 > v1 - v0 + kSlack) u0 = t0, u1 = t1;
      if (u1 - u0 > v1 - v0 + kSlack) return tooLong = true, 0.0f;
      return axisScroll(u0, u1, v0, v1, c0, c1);
    };
    st.scroll.x = axis(st.list->horizontal(), unit.x, unit.x + unit.w, text.x, text.x + text.w, v.x,
                       v.x + v.w, c.x, c.x + c.w, st.longX);
    st.scroll.y = axis(st.list->vertical(), unit.y, unit.y + unit.h, text.y, text.y + text.h, v.y, v.y + v.h,
                       c.y, c.y + c.h, st.longY);
    if (st.scroll.x != 0 || st.scroll.y != 0) d.scrolls.push_back({st.list, st.scroll});
    total = total + st.scroll;
  }
  d.shift = total;
  // Each mask moves with the scrolls of the lists outside it.
  constexpr float kFar = 1e6f;
  RectF view{-kFar, -kFar, 2 * kFar, 2 * kFar};
  Vec2 outer = total;
  for (const Step& st : steps) {
    outer = outer - st.scroll;
    RectF r = moved(st.rect, outer);
    if (st.longX) r.x = -kFar, r.w = 2 * kFar;
    if (st.longY) r.y = -kFar, r.h = 2 * kFar;
    view = view.intersect(r);
  }
  d.view = view;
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
        if (mask) {
          if (sheetMasks_.size() <= sheet) sheetMasks_.resize(sheet + 1, nullptr);
          sheetMasks_[sheet] = image;
        }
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
      if (clip) scrollIntoView(d);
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
    const Image* plate = ancestorBoard(t);
    const std::optional<RectF> board = plate ? std::optional<RectF>(plate->canvasRect()) : std::nullopt;
    const Picture* underPic = pictureUnder(t);
    const std::optional<RectF> under = underPic ? std::optional<RectF>(underPic->rect) : std::nullopt;
    const std::optional<RectF>& base = board ? board : under;
    // A page parked out of sight with its board shows nothing.
    if (base && t.clip < 0 && base->intersect(kCanvas).empty()) return;
    bool outside = (board || under) && !(board && inside(b, *board)) && !(under && inside(b, *under));
    if (t.clip < 0) outside = outside || !inside(b, kCanvas);
    // Over a popup's see-through mask, a text with nothing behind it, or on a
    // plate with nothing behind that (but the board itself), has left its
    // screen's board.
    const auto onPlate = [&] {
      SceneObject* p = plate->sceneObject();
      SceneObject* u = underPic->image->sceneObject();
      return u == p || u->isChildOf(p);
    };
    const bool floating = !base || (plate && underPic && onPlate() && nothingBehind(*plate));
    if (!outside && t.clip < 0 && floating)
      if (const Picture* screen = screenBoard(t); screen && screen->image != plate)
        outside = !inside(b, screen->shown);
    if (outside) add(t, LayoutFault::Kind::Outside);
    if (t.clip >= 0) {
      // Seen with its lists scrolled to show it, a text some of whose glyphs
      // show is cut where the rest do not; one that shows nothing is hidden.
      bool cut = false, seen = false;
      for (const RectF& box : t.boxes) {
        const RectF at = moved(box, t.shift);
        const RectF in = at.intersect(t.view);
        seen = seen || (in.w > kSlack && in.h > kSlack);
        cut = cut || !inside(at, t.view);
      }
      if (cut && seen) add(t, LayoutFault::Kind::Clipped);
    }
  }

  // Whether no picture of the plate's layer is drawn under its middle.
  bool nothingBehind(const Image& plate) const {
    const RectF r = plate.canvasRect();
    const Vec2 middle{r.x + r.w / 2, r.y + r.h / 2};
    size_t k = 0;
    while (k < pictures_.size() && pictures_[k].image != &plate) ++k;
    if (k == pictures_.size()) return false;
    const size_t sheet = pictures_[k].sheet;
    while (k-- > 0) {
      const Picture& p = pictures_[k];
      if (p.mask || p.sheet != sheet || p.clip >= 0 || !p.rect.contains(middle)) continue;
      if (opacity(p, middle, true) >= kBoardOpacity) return false;
    }
    return true;
  }

  // The largest picture of a layer a see-through mask begins, where the text
  // lies over that mask.
  const Picture* screenBoard(const DrawnText& t) const {
    const Image* mask = t.sheet < sheetMasks_.size() ? sheetMasks_[t.sheet] : nullptr;
    if (!mask) return nullptr;
    const Vec2 middle{t.bounds.x + t.bounds.w / 2, t.bounds.y + t.bounds.h / 2};
    if (mask->drawColor().a > 0.01f && mask->opacityAt(middle) >= kOpaqueMask) return nullptr;
    const Picture* best = nullptr;
    for (const Picture& p : pictures_) {
      if (p.mask || p.sheet != t.sheet || p.clip >= 0 || p.image->drawColor().a < kBoardOpacity) continue;
      if (!best || p.shown.w * p.shown.h > best->shown.w * best->shown.h) best = &p;
    }
    return best;
  }

  // The nearest visible picture among the text's node and its ancestors,
  // looked for inside its list when it lies in one (the cell's frame).
  static const Image* ancestorBoard(const DrawnText& t) {
    SceneObject* node = t.text->sceneObject();
    for (SceneObject* o = node; o; o = o->parent()) {
      if (o != node && o->hasComponentKinds(kinds::kMask)) break;
      for (size_t i = 0, n = o->componentCount(); i < n; ++i) {
        auto* im = dynamic_cast<Image*>(o->componentAt(i));
        if (!im || im->isDestroyed() || !im->enabled() || im->drawColor().a < kBoardOpacity) continue;
        const RectF rect = im->canvasRect();
        if (!rect.empty() && !isMask(im, nullptr)) return im;
      }
    }
    return nullptr;
  }

  // The topmost visible picture of the text's layer (of its list, when it
  // lies in one) drawn under the middle of its glyphs. One lower than the
  // glyphs is a decoration behind them (a divider, an underline), not a board.
  const Picture* pictureUnder(const DrawnText& t) const {
    const Vec2 middle{t.bounds.x + t.bounds.w / 2, t.bounds.y + t.bounds.h / 2};
    for (size_t k = firstPictureAfter(t.item); k-- > 0;) {
      const Picture& p = pictures_[k];
      if (p.mask || p.sheet != t.sheet || (t.clip >= 0 && p.clip != t.clip) || !p.rect.contains(middle))
        continue;
      if (p.rect.h >= t.bounds.h && opacity(p, middle, t.clip < 0) >= kBoardOpacity) return &p;
    }
    return nullptr;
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
    // A list cell out of view is measured with its lists scrolled to show it,
    // one drawing per scroll; the rest on the frame as it stands.
    std::vector<size_t> now;
    std::vector<std::pair<std::vector<std::pair<ScrollView*, Vec2>>, std::vector<size_t>>> scrolled;
    for (size_t i = 0; i < texts_.size(); ++i) {
      const DrawnText& t = texts_[i];
      bool hidden = false;
      for (size_t g = 0; g < t.boxes.size() && !hidden; ++g) hidden = !inside(t.boxes[g], t.shown[g]);
      if (t.scrolls.empty() || !hidden) {
        now.push_back(i);
        continue;
      }
      auto it = std::find_if(scrolled.begin(), scrolled.end(), [&](const auto& s) {
        return s.first.size() == t.scrolls.size() &&
               std::equal(s.first.begin(), s.first.end(), t.scrolls.begin());
      });
      if (it == scrolled.end()) it = scrolled.insert(scrolled.end(), {t.scrolls, {}});
      it->second.push_back(i);
    }
    measureContrast(now);
    for (const auto& [scrolls, which] : scrolled) {
      // The world under the UI stays still while a list scrolls: drawn only
      // where it may show through behind the list.
      bool world = false;
      for (const auto& [list, by] : scrolls) world = world || !worldHiddenUnder(list);
      std::vector<std::pair<RectTransform*, Vec2>> kept;
      for (const auto& [list, by] : scrolls) {
        RectTransform* content = list->content();
        kept.push_back({content, content->anchoredPosition()});
        // Canvas points run upward.
        content->setAnchoredPosition(content->anchoredPosition() + Vec2{by.x, -by.y});
      }
      list_ = &collectDrawList();
      measureContrast(which, world);
      for (auto it = kept.rbegin(); it != kept.rend(); ++it) it->first->setAnchoredPosition(it->second);
      list_ = &collectDrawList();
    }
  }

  // Measures the given texts on one offscreen drawing of the frame as the
  // tree places it now.
  void measureContrast(const std::vector<size_t>& which, bool world = true) {
    if (which.empty()) return;
    const DrawList& list = *list_;
    std::vector<std::vector<RectF>> shown(which.size());
    std::vector<int> slot(texts_.size(), -1);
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
    auto showing = [&](const RectF& r, int clip) {
      RectF out = r.intersect(kCanvas);
      if (clip >= 0) out = out.intersect(list.clips[size_t(clip)]);
      return out.empty() ? RectF{} : out;
    };
    bool any = false;
    for (size_t w = 0; w < which.size(); ++w) {
      DrawnText& t = texts_[which[w]];
      slot[which[w]] = int(w);
      // The boxes where the glyphs lie now (a scrolled list's cell has moved).
      const RectF rect = t.text->canvasRect();
      const Vec2 by{rect.x - t.rect.x, rect.y - t.rect.y};
      for (const RectF& box : t.boxes) shown[w].push_back(showing(moved(box, by), t.clip));
      for (const RectF& b : shown[w])
        if (!b.empty()) any = true, cells(b, [&](size_t c) { return glyphCells[c] = true, false; });
    }
    if (!any) return;
    std::vector<int> pictureAt(textAt_.size(), -1);
    for (size_t k = 0; k < pictures_.size(); ++k) pictureAt[pictures_[k].item] = int(k);
    auto wanted = [&](size_t item) {
      const int k = item < pictureAt.size() ? pictureAt[item] : -1;
      if (k < 0) return false;
      const RectF r = showing(pictures_[size_t(k)].image->canvasRect(), list.ui[item].clip);
      return !r.empty() && cells(r, [&](size_t c) { return bool(glyphCells[c]); });
    };
    std::vector<float> ratios;
    UiRuntime::drawBackdrops(
        wanted,
        [&](size_t item, const CanvasPixels& under) {
          if (item >= textAt_.size() || textAt_[item] < 0 || slot[size_t(textAt_[item])] < 0) return;
          DrawnText& t = texts_[size_t(textAt_[item])];
          const std::vector<RectF>& boxes = shown[size_t(slot[size_t(textAt_[item])])];
          const Color outline = t.text->drawnOutline();
          float worst = 0;
          bool measured = false;
          for (size_t g = 0; g < boxes.size(); ++g) {
            const Color fill = t.colors[g];
            if (boxes[g].empty() || fill.a <= 0.01f) continue;
            ratios.clear();
            sample(boxes[g], kBackdropStep, [&](Vec2 at, float) {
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
        },
        world);
  }

  // Whether opaque pictures drawn before the list's content cover its whole
  // view, so that nothing of the world shows under its cells.
  bool worldHiddenUnder(ScrollView* list) {
    for (const auto& [seen, hidden] : worldHidden_)
      if (seen == list) return hidden;
    RectTransform* view = list->viewport();
    const RectF v = view ? canvasOf(view).intersect(kCanvas) : RectF{};
    std::vector<const Picture*> under;
    for (const Picture& p : pictures_) {
      if (isUnder(p.image->sceneObject(), list->content())) break;
      if (!p.shown.intersect(v).empty()) under.push_back(&p);
    }
    bool hidden = !v.empty();
    sample(v, 2 * kCell, [&](Vec2 at, float) {
      if (!hidden) return;
      bool covered = false;
      for (auto it = under.rbegin(); it != under.rend() && !covered; ++it)
        covered = (*it)->shown.contains(at) && (*it)->image->opacityAt(at) >= kOpaquePicture;
      hidden = covered;
    });
    worldHidden_.push_back({list, hidden});
    return hidden;
  }

  static bool isUnder(SceneObject* o, RectTransform* content) {
    for (; o; o = o->parent())
      if (o->rectTransform() == content) return true;
    return false;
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
  std::vector<const Image*> sheetMasks_;  // per sheet: the mask that begins it
  std::vector<std::pair<ScrollView*, bool>> worldHidden_;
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
