// CONTRAST: a text's colour against the pixels drawn under it, under 3:1 (an
// outline that stands out from the fill counts as its ground), measured on an
// offscreen drawing of the frame; a list cell out of view is measured on a
// drawing with its list scrolled to show it (the content moved and put back).
#include <array>

#include "engine/core/scene_object.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout/frame.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_runtime.hpp"

namespace eng {

namespace {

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

}  // namespace

float contrastRatio(Color a, Color b) {
  const float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

namespace layout {

namespace {

constexpr float kLeastContrast = 3.0f;
// A picture this opaque hides what lies under it whole.
constexpr float kOpaquePicture = 0.99f;
// Sample spacing of the drawn backdrop in canvas pixels.
constexpr float kBackdropStep = 4.0f;
// The backdrop is drawn at a quarter of the canvas's width and height (see
// UiRuntime::drawBackdrops), one of its pixels to 4 canvas pixels: a line one
// of them thick (a rule, a seam between a plate's slices) is too thin to decide.
constexpr float kBackdropPixel = 4.0f;
// Cells of the canvas that hold glyphs: pictures elsewhere need no drawing.
constexpr int kCell = 16;
constexpr int kCellsX = kCanvasWidth / kCell, kCellsY = kCanvasHeight / kCell;

Color over(Color top, Color under) {
  const float a = std::clamp(top.a, 0.0f, 1.0f);
  return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

bool isUnder(SceneObject* o, RectTransform* content) {
  for (; o; o = o->parent())
    if (o->rectTransform() == content) return true;
  return false;
}

using Scrolls = std::vector<std::pair<ScrollView*, Vec2>>;

class Contrast {
 public:
  Contrast(Frame& f, TextFaults& out) : f_(f), out_(out) {}

  void run() {
    // A list cell out of view is measured with its lists scrolled to show it,
    // one drawing per scroll; the rest on the frame as it stands.
    std::vector<size_t> now;
    std::vector<std::pair<Scrolls, std::vector<size_t>>> scrolled;
    for (size_t i = 0; i < f_.texts.size(); ++i) {
      const DrawnText& t = f_.texts[i];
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
    measure(now);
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
      f_.recollect();
      measure(which, world);
      for (auto it = kept.rbegin(); it != kept.rend(); ++it) it->first->setAnchoredPosition(it->second);
      f_.recollect();
    }
  }

 private:
  // Measures the given texts on one offscreen drawing of the frame as the
  // tree places it now.
  void measure(const std::vector<size_t>& which, bool world = true) {
    if (which.empty()) return;
    const DrawList& list = *f_.list;
    std::vector<std::vector<RectF>> shown(which.size());
    std::vector<int> slot(f_.texts.size(), -1);
    std::vector<bool> glyphCells(size_t(kCellsX * kCellsY), false);
    auto cells = [](const RectF& r, auto&& fn) {
      const int x0 = std::clamp(int(r.x) / kCell, 0, kCellsX - 1),
                x1 = std::clamp(int(r.x + r.w) / kCell, 0, kCellsX - 1);
      const int y0 = std::clamp(int(r.y) / kCell, 0, kCellsY - 1),
                y1 = std::clamp(int(r.y + r.h) / kCell, 0, kCellsY - 1);
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          if (fn(size_t(y * kCellsX + x))) return true;
      return false;
    };
    auto showing = [&](const RectF& r, int clip) {
      RectF out = r.intersect(kCanvas);
      if (clip >= 0) out = out.intersect(list.clips[size_t(clip)]);
      return out.empty() ? RectF{} : out;
    };
    // A glyph at a clip's edge is measured a backdrop pixel inside it: the
    // pixel on the edge holds what lies outside the clip as well.
    auto inset = [&](const RectF& r, int clip) {
      const RectF out = showing(r, clip);
      if (out.empty()) return out;
      const RectF c = clip >= 0 ? list.clips[size_t(clip)].intersect(kCanvas) : kCanvas;
      const float px = kBackdropPixel;
      float l = out.x, t = out.y, rr = out.x + out.w, b = out.y + out.h;
      if (c.x > r.x - px) l = std::max(l, c.x + px);
      if (c.y > r.y - px) t = std::max(t, c.y + px);
      if (c.x + c.w < r.x + r.w + px) rr = std::min(rr, c.x + c.w - px);
      if (c.y + c.h < r.y + r.h + px) b = std::min(b, c.y + c.h - px);
      return rr > l && b > t ? RectF{l, t, rr - l, b - t} : RectF{};
    };
    bool any = false;
    for (size_t w = 0; w < which.size(); ++w) {
      const DrawnText& t = f_.texts[which[w]];
      slot[which[w]] = int(w);
      // The boxes where the glyphs lie now (a scrolled list's cell has moved).
      const RectF rect = t.text->canvasRect();
      const Vec2 by{rect.x - t.rect.x, rect.y - t.rect.y};
      for (const RectF& box : t.boxes) shown[w].push_back(inset(moved(box, by), t.clip));
      for (const RectF& b : shown[w])
        if (!b.empty()) any = true, cells(b, [&](size_t c) { return glyphCells[c] = true, false; });
    }
    if (!any) return;
    std::vector<int> pictureAt(f_.textAt.size(), -1);
    for (size_t k = 0; k < f_.pictures.size(); ++k) pictureAt[f_.pictures[k].item] = int(k);
    auto wanted = [&](size_t item) {
      const int k = item < pictureAt.size() ? pictureAt[item] : -1;
      if (k < 0) return false;
      const RectF r = showing(f_.pictures[size_t(k)].image->canvasRect(), list.ui[item].clip);
      return !r.empty() && cells(r, [&](size_t c) { return bool(glyphCells[c]); });
    };
    std::vector<float> ratios;
    UiRuntime::drawBackdrops(
        wanted,
        [&](size_t item, const CanvasPixels& under) {
          const int at = item < f_.textAt.size() ? f_.textAt[item] : -1;
          if (at < 0 || slot[size_t(at)] < 0) return;
          const DrawnText& t = f_.texts[size_t(at)];
          const std::vector<RectF>& boxes = shown[size_t(slot[size_t(at)])];
          const Color outline = t.text->drawnOutline();
          float worst = 0;
          bool measured = false;
          for (size_t g = 0; g < boxes.size(); ++g) {
            const Color fill = t.colors[g];
            if (boxes[g].empty() || fill.a <= 0.01f) continue;
            ratios.clear();
            auto ratioAt = [&](float x, float y) {
              const Color ground = under.at(x, y);
              // Glyph strokes lie on their outline, which lies on the ground.
              const Color rim = outline.a > 0 ? over(outline, ground) : ground;
              const Color ink = over(fill, rim);
              return std::max(contrastRatio(ink, ground), contrastRatio(ink, rim));
            };
            sample(boxes[g], kBackdropStep, [&](Vec2 p, float) {
              // A thin line is bridged by the points just above and below it.
              const float across = std::min(ratioAt(p.x, p.y - kBackdropPixel), ratioAt(p.x, p.y + kBackdropPixel));
              ratios.push_back(std::max(ratioAt(p.x, p.y), across));
            });
            // The worst tenth of the glyph's samples: a thin line of a picture
            // does not decide, a busy picture's light stripes under light ink do.
            auto low = ratios.begin() + ptrdiff_t(ratios.size() / 10);
            std::nth_element(ratios.begin(), low, ratios.end());
            worst = measured ? std::min(worst, *low) : *low;
            measured = true;
          }
          if (measured && worst < kLeastContrast)
            addFault(out_, f_, size_t(at), LayoutFault::Kind::Contrast, nullptr, worst);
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
    for (const Picture& p : f_.pictures) {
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

  Frame& f_;
  TextFaults& out_;
  std::vector<std::pair<ScrollView*, bool>> worldHidden_;
};

}  // namespace

void findContrast(Frame& f, TextFaults& out) { Contrast(f, out).run(); }

}  // namespace layout
}  // namespace eng
