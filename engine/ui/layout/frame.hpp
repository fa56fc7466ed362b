#pragma once
// One snapshot of a frame for the layout check: its texts with their glyph
// boxes, its pictures in drawing order, the clips they are seen through, the
// board each text sits on and the layer each lies on. Every kind of fault is
// looked for by a small function of its own over this snapshot.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/renderer.hpp"
#include "engine/ui/layout_check.hpp"

namespace eng {

class Graphic;
class Image;
class RectTransform;
class ScrollView;
class Text;
struct DrawList;

namespace layout {

// A pixel of slack: layouts land on fractional positions and the renderer
// rounds glyphs to whole pixels.
constexpr float kSlack = 1.0f;
constexpr RectF kCanvas{0, 0, float(kCanvasWidth), float(kCanvasHeight)};
// A picture fainter than this is a tint, not a board.
constexpr float kBoardOpacity = 0.25f;
// The share of one glyph box a cover must take to count (not a frame's
// anti-aliased rim grazing a glyph cell's empty corner).
constexpr float kCoveredShare = 0.1f;
// A lower text still shows when this much of its light passes what lies over it.
constexpr float kShowsThrough = 0.1f;
// Sample spacing of pictures in canvas pixels.
constexpr float kStep = 2.0f;

struct Picture {
  Image* image;
  size_t item;
  size_t sheet;
  int clip;
  RectF rect;
  RectF shown;  // cut to the clip and the canvas
  bool mask;
  int toast = -1;  // the toast it belongs to
};

struct DrawnText {
  Text* text = nullptr;
  size_t item = 0;
  size_t sheet = 0;
  int clip = -1;
  RectF rect;
  TextStyle style;                  // as drawn (a scaled node's size, a fitted size)
  std::vector<RectF> boxes;         // as laid out, blanks left out
  std::vector<RectF> shown;         // the same boxes cut to the clip and the canvas (some empty)
  std::vector<Color> colors;        // each box's glyph colour
  std::vector<PlacedGlyph> glyphs;  // the whole layout, blanks included
  RectF bounds{}, shownBounds{};
  // Lists: the scroll of each list above the text (innermost first) that
  // brings it into view, and the clip it is then seen through.
  std::vector<std::pair<ScrollView*, Vec2>> scrolls;
  Vec2 shift{};  // the sum of the scrolls
  RectF view{};
  // Its board: the nearest picture among its node and its ancestors (its
  // plate), and the topmost picture of its layer drawn under its middle.
  const Image* plate = nullptr;
  const Picture* under = nullptr;
  // A page parked out of sight with its board: it shows nothing.
  bool parked = false;
  int toast = -1;  // the toast it belongs to
};

// A toast standing over the screens: what it takes of the canvas.
struct Toast {
  SceneObject* root;
  size_t firstItem = SIZE_MAX;  // the first draw item it draws
  std::vector<RectF> area;      // its pictures and glyphs as they show
};

struct Frame {
  Frame(Renderer& renderer, const std::vector<SceneObject*>& groups, const std::vector<SceneObject*>& toasts);

  Renderer& renderer;
  const DrawList* list = nullptr;
  std::vector<DrawnText> texts;          // in drawing order
  std::vector<Picture> pictures;         // in drawing order
  std::vector<const Image*> sheetMasks;  // per sheet: the mask that begins it
  std::vector<int> textAt;               // draw-list item -> index into texts
  std::vector<Toast> toasts;

  // How opaque a picture is at a point; its clip counts unless the caller
  // compares as laid out (both under the same clip).
  float opacity(const Picture& p, Vec2 at, bool clipped) const;
  size_t firstPictureAfter(size_t item) const;
  // Collects the draw list again after the tree was moved.
  void recollect();
};

// A fault of the text at that index of the frame's texts.
struct TextFault {
  size_t text;
  LayoutFault fault;
};
using TextFaults = std::vector<TextFault>;

void addFault(TextFaults& out, const Frame& f, size_t t, LayoutFault::Kind kind,
              SceneObject* second = nullptr, float ratio = 0);

// The kinds, one file each.
void findOverflow(const Frame& f, TextFaults& out);
void findWide(const Frame& f, TextFaults& out);
void findSmall(const Frame& f, TextFaults& out);
void findOutside(const Frame& f, TextFaults& out);
void findClipped(const Frame& f, TextFaults& out);
void findCovered(const Frame& f, TextFaults& out);
// Draws the frame offscreen (moving lists to show their cells, then back).
void findContrast(Frame& f, TextFaults& out);
void findMissing(const Frame& f, TextFaults& out);
void findSplit(const Frame& f, TextFaults& out);
void findOverlaps(const Frame& f, std::vector<LayoutFault>& out);

// Shared measures.
inline RectF unite(const RectF& a, const RectF& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const float l = std::min(a.x, b.x), t = std::min(a.y, b.y);
  const float r = std::max(a.x + a.w, b.x + b.w), bt = std::max(a.y + a.h, b.y + b.h);
  return {l, t, r - l, bt - t};
}

inline bool overlaps(const RectF& a, const RectF& b) {
  RectF i = a.intersect(b);
  return i.w > kSlack && i.h > kSlack;
}

// Whether a lies inside b, give or take the slack.
inline bool inside(const RectF& a, const RectF& b) {
  return a.x >= b.x - kSlack && a.y >= b.y - kSlack && a.x + a.w <= b.x + b.w + kSlack &&
         a.y + a.h <= b.y + b.h + kSlack;
}

inline RectF moved(RectF r, Vec2 by) { return {r.x + by.x, r.y + by.y, r.w, r.h}; }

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

// A picture over the whole canvas that takes presses: a popup's mask. What
// is drawn after it lies on another layer than what it covers.
bool isMask(const Graphic* g, const RectF* clip);
RectF canvasOf(const RectTransform* rt);

}  // namespace layout
}  // namespace eng
