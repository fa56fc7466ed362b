/*
 * Builds the snapshot that the fault finders read. One walk over the draw list, in drawing order,
 * sorts the drawn items into pictures and texts and gives each its layer, its clip and the toast
 * it belongs to. Layers come from counters that move on as masks pass, so the walk cannot be
 * reordered. A clipped text also gets the list scrolls that would bring it into view. Boards are
 * looked up in a second pass, once the pictures are complete, because texts keep pointers into
 * that vector.
 */
#include "engine/ui/layout/frame.hpp"

#include <optional>

#include "engine/core/scene_object.hpp"
#include "engine/ui/component_kinds.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"

namespace eng::layout {

namespace {

bool blank(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }

// Groups passed in take the numbers from 0, the first match winning, and null entries are skipped.
// A node in none of them is numbered by its root, after the groups: with 2 groups, the second such
// root met gets 3.
size_t groupOf(SceneObject* o, const std::vector<SceneObject*>& groups, std::vector<SceneObject*>& roots) {
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i] && (o == groups[i] || o->isChildOf(groups[i]))) return i;
  SceneObject* root = o->root();
  auto it = std::find(roots.begin(), roots.end(), root);
  if (it == roots.end()) {
    roots.push_back(root);
    // The push may have moved the vector's storage, so the iterator is taken anew.
    it = roots.end() - 1;
  }
  return groups.size() + size_t(it - roots.begin());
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

// The list whose viewport the masking node is, if any.
ScrollView* listOf(SceneObject* maskNode) {
  for (SceneObject* o = maskNode; o; o = o->parent()) {
    // The climb ends at the next masking node before its components are looked at, so a list
    // sitting there is not paired with this mask.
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
  // Scrolls run from lo, where the content's far end meets the view's, to hi, where the near ends
  // meet. Content [0, 400] in a view [0, 100] gives -300 to 0.
  const float lo = std::min(0.0f, v1 - c1), hi = std::max(0.0f, v0 - c0);
  const float half = (v1 - v0) / 2;
  // With a view of no length the steps would stay at 0 and the loop would not end.
  if (half > 1)
    for (int k = 1; float(k - 1) * half <= std::max(-lo, hi); ++k) {
      // Cut to the limits, so the last step lands on the content's end. In that view a cell at
      // [230, 260] fails at -50, -100 and -150 and fits at -200, where it lies at [30, 60].
      const float down = std::max(lo, -float(k) * half), up = std::min(hi, float(k) * half);
      if (fits(down)) return down;
      if (fits(up)) return up;
    }
  // No step fits when the cell falls between two of them: [130, 210] in the view [0, 100] is cut
  // at -100 and at -150. It is then moved just far enough to touch the nearer edge, here by -110.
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
  // Steps run from the innermost mask outwards, so total already holds the inner scrolls when an
  // outer list is measured.
  for (Step& st : steps) {
    RectTransform* content = st.list ? st.list->content() : nullptr;
    if (!content) continue;
    SceneObject* cell = nullptr;
    // Finds the content's direct child that holds the text. A text that is not below the content
    // gets no scroll from this list.
    for (SceneObject* o = node; o && o->parent() && !cell; o = o->parent())
      if (o->parent()->rectTransform() == content) cell = o;
    if (!cell || !cell->rectTransform()) continue;
    // Inner lists' scrolls move the text inside this list's cell, not the cell.
    const RectF text = moved(d.bounds, total);
    const RectF unit = cell == node ? text : canvasOf(cell->rectTransform());
    const RectF c = canvasOf(content), &v = st.rect;
    // Scrolls for the whole cell if it fits the view, else for the text alone. If the text is too
    // long as well, the list stays put on this axis and the flag lifts the mask's limit below.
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
    // Taking away this step's own scroll leaves those of the lists outside it. With an inner
    // scroll of -40 and an outer one of -100, the inner mask moves by -100 and the outer by 0.
    outer = outer - st.scroll;
    RectF r = moved(st.rect, outer);
    if (st.longX) r.x = -kFar, r.w = 2 * kFar;
    if (st.longY) r.y = -kFar, r.h = 2 * kFar;
    view = view.intersect(r);
  }
  d.view = view;
}

// The nearest visible picture among the text's node and its ancestors,
// looked for inside its list when it lies in one (the cell's frame).
const Image* ancestorBoard(const DrawnText& t) {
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
const Picture* pictureUnder(const Frame& f, const DrawnText& t) {
  const Vec2 middle{t.bounds.x + t.bounds.w / 2, t.bounds.y + t.bounds.h / 2};
  for (size_t k = f.firstPictureAfter(t.item); k-- > 0;) {
    const Picture& p = f.pictures[k];
    if (p.mask || p.sheet != t.sheet || (t.clip >= 0 && p.clip != t.clip) || !p.rect.contains(middle))
      continue;
    // For a text in a list the clip is ignored, so a cell scrolled out of view still finds its
    // board.
    if (p.rect.h >= t.bounds.h && f.opacity(p, middle, t.clip < 0) >= kBoardOpacity) return &p;
  }
  return nullptr;
}

// Lives only while the Frame is being constructed. The layer counters and the numbering of sheets
// last for that one walk, and the groups are held by reference.
class Collector {
 public:
  Collector(Frame& f, const std::vector<SceneObject*>& groups) : f_(f), groups_(groups) {}

  void run(const std::vector<SceneObject*>& toasts) {
    // Registered before the walk, since toastOf looks them up for each picture and text. SIZE_MAX
    // lets the first item found lower firstItem.
    for (SceneObject* t : toasts)
      if (t && !t->isDestroyed()) f_.toasts.push_back({t, SIZE_MAX, {}});
    f_.list = &collectDrawList();
    const DrawList& list = *f_.list;
    f_.textAt.assign(list.ui.size(), -1);
    for (size_t i = 0; i < list.ui.size(); ++i) {
      const UiDrawItem& item = list.ui[i];
      // The kept list also holds what is switched off.
      if (!item.shown()) continue;
      const RectF* clip = list.clipOf(item);
      if (auto* image = dynamic_cast<Image*>(item.graphic)) {
        const bool mask = isMask(image, clip);
        // Must come before the transparency test below: a mask begins a new layer even when it is
        // too faint to be kept as a picture.
        const size_t sheet = sheetOf(image->sceneObject(), mask);
        if (mask) {
          if (f_.sheetMasks.size() <= sheet) f_.sheetMasks.resize(sheet + 1, nullptr);
          f_.sheetMasks[sheet] = image;
        }
        if (!(image->drawColor().a > 0.01f)) continue;
        const RectF rect = image->canvasRect();
        if (rect.empty()) continue;
        RectF shown = rect.intersect(kCanvas);
        if (clip) shown = shown.intersect(*clip);
        f_.pictures.push_back({image, i, sheet, item.clip, rect, shown, mask, toastOf(image->sceneObject(), i)});
        if (const int k = f_.pictures.back().toast; k >= 0 && !shown.empty()) f_.toasts[size_t(k)].area.push_back(shown);
        continue;
      }
      auto* text = dynamic_cast<Text*>(item.graphic);
      if (!text || text->text().empty()) continue;
      const TextStyle style = text->drawnStyle(f_.renderer);
      if (style.color.a <= 0.01f) continue;
      DrawnText d;
      d.text = text;
      d.item = i;
      d.sheet = sheetOf(text->sceneObject(), false);
      d.clip = item.clip;
      d.rect = text->canvasRect();
      d.style = style;
      d.glyphs = f_.renderer.layout(text->text(), style, d.rect).glyphs;
      for (const PlacedGlyph& g : d.glyphs) {
        if (blank(g.cp)) continue;
        const RectF b = glyphBox(g, style.fontSize);
        RectF s = b.intersect(kCanvas);
        if (clip) s = s.intersect(*clip);
        // A glyph cut away entirely keeps an empty entry, so that boxes, shown and colors share
        // one index.
        if (s.empty()) s = {};
        d.boxes.push_back(b);
        d.shown.push_back(s);
        d.colors.push_back(g.color);
        d.bounds = unite(d.bounds, b);
        d.shownBounds = unite(d.shownBounds, s);
      }
      // A text of blanks alone is dropped, and its textAt entry stays -1.
      if (d.boxes.empty()) continue;
      if (clip) scrollIntoView(d);
      d.toast = toastOf(text->sceneObject(), i);
      if (d.toast >= 0)
        for (const RectF& b : d.shown)
          if (!b.empty()) f_.toasts[size_t(d.toast)].area.push_back(b);
      f_.textAt[i] = int(f_.texts.size());
      f_.texts.push_back(std::move(d));
    }
    // Needs the full picture list: under points into it, so pictures must not grow or be reordered
    // from here on.
    for (DrawnText& t : f_.texts) {
      t.plate = ancestorBoard(t);
      t.under = pictureUnder(f_, t);
      const std::optional<RectF> base = t.plate  ? std::optional<RectF>(t.plate->canvasRect())
                                        : t.under ? std::optional<RectF>(t.under->rect)
                                                  : std::nullopt;
      // The plate decides before the picture underneath. Texts under a clip are left out, as
      // scrolling may bring them back.
      t.parked = base && t.clip < 0 && base->intersect(kCanvas).empty();
    }
  }

 private:
  int toastOf(SceneObject* o, size_t item) {
    for (size_t k = 0; k < f_.toasts.size(); ++k) {
      Toast& t = f_.toasts[k];
      if (o != t.root && !o->isChildOf(t.root)) continue;
      t.firstItem = std::min(t.firstItem, item);
      return int(k);
    }
    return -1;
  }

  // A sheet is a pair of group and masks passed. A picture in group 0 gets sheet 0 and one in
  // group 1 gets sheet 1; a mask in group 0 then opens sheet 2 and lies on it itself. Later items
  // of group 0 join sheet 2, while group 1 stays on sheet 1.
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

  Frame& f_;
  const std::vector<SceneObject*>& groups_;
  std::vector<SceneObject*> roots_;
  std::vector<int> layers_;  // per group: masks passed so far
  std::vector<std::pair<size_t, int>> sheets_;
};

}  // namespace

// Judges place and press handling, not visibility, so a fully transparent image can be a mask. A
// null graphic gives false.
bool isMask(const Graphic* g, const RectF* clip) {
  if (!dynamic_cast<const Image*>(g) || !g->raycastTarget()) return false;
  RectF r = g->canvasRect();
  if (clip) r = r.intersect(*clip);
  return r.x <= kSlack && r.y <= kSlack && r.x + r.w >= kCanvasWidth - kSlack &&
         r.y + r.h >= kCanvasHeight - kSlack;
}

// World rectangles count y upwards from the bottom, the canvas downwards from the top. On a canvas
// 1000 high, y 100 with height 50 becomes 1000 - 150 = 850.
RectF canvasOf(const RectTransform* rt) {
  const Rect r = rt->worldRect();
  return {r.x, RectTransform::canvasSize().y - (r.y + r.height), r.width, r.height};
}

Frame::Frame(Renderer& r, const std::vector<SceneObject*>& groups, const std::vector<SceneObject*>& toasts)
    : renderer(r) {
  Collector(*this, groups).run(toasts);
}

float Frame::opacity(const Picture& p, Vec2 at, bool clipped) const {
  if (clipped && p.clip >= 0 && !list->clips[size_t(p.clip)].contains(at)) return 0;
  return p.image->opacityAt(at);
}

// The binary search relies on pictures being in item order, as the walk leaves them. For items 2,
// 5 and 9, a text at item 7 gets index 2; with no later picture the result is pictures.size().
size_t Frame::firstPictureAfter(size_t item) const {
  return size_t(std::partition_point(pictures.begin(), pictures.end(),
                                     [item](const Picture& p) { return p.item < item; }) -
                pictures.begin());
}

// Only the list pointer is renewed; texts and pictures keep their old rectangles. Their stored
// clip indices are then looked up in the new list, so the clips must keep their order.
void Frame::recollect() { list = &collectDrawList(); }

// Appends at the end, which findMissing counts on when it adds the characters through out.back().
void addFault(TextFaults& out, const Frame& f, size_t t, LayoutFault::Kind kind, SceneObject* second,
              float ratio) {
  out.push_back({t, {kind, f.texts[t].text->sceneObject(), second, ratio}});
}

}  // namespace eng::layout
