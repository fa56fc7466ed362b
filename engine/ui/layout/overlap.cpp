// OVERLAP: two texts whose glyph boxes intersect where both show. Texts of
// one layer overlap wherever their glyphs meet; texts of different layers or
// screens where the pictures drawn between them let the lower one show. A
// toast stands over a text that shows wherever its strip or its words lie on
// the text's glyphs, whatever its strip lets through, and over another
// toast's words the same way.
#include "engine/ui/image.hpp"
#include "engine/ui/layout/frame.hpp"
#include "engine/ui/text.hpp"

namespace eng::layout {

namespace {

// Whether enough of the lower text's light gets through the pictures drawn
// between the two at their common region.
bool showsThrough(const Frame& f, const DrawnText& lower, size_t upperItem, const RectF& region,
                  std::vector<size_t>& between) {
  between.clear();
  for (size_t k = f.firstPictureAfter(lower.item); k < f.pictures.size() && f.pictures[k].item < upperItem;
       ++k)
    if (!f.pictures[k].shown.intersect(region).empty()) between.push_back(k);
  if (between.empty()) return true;
  float total = 0, seen = 0;
  sample(region, kStep, [&](Vec2 at, float cell) {
    float light = 1;
    for (size_t k : between) {
      if (light <= kShowsThrough) break;
      if (f.pictures[k].shown.contains(at)) light *= 1 - std::min(1.0f, f.opacity(f.pictures[k], at, true));
    }
    total += cell;
    if (light > kShowsThrough) seen += cell;
  });
  return total > 0 && seen >= kCoveredShare * total;
}

// The same text in the same place (a popup's close hint over the one of the
// popup under it) reads as one.
bool sameGlyphs(const DrawnText& a, const DrawnText& b) {
  if (a.text->text() != b.text->text() || a.boxes.size() != b.boxes.size()) return false;
  for (size_t g = 0; g < a.boxes.size(); ++g) {
    const RectF &p = a.boxes[g], &q = b.boxes[g];
    if (std::fabs(p.x - q.x) > kSlack || std::fabs(p.y - q.y) > kSlack || std::fabs(p.w - q.w) > kSlack ||
        std::fabs(p.h - q.h) > kSlack)
      return false;
  }
  return true;
}

// Whether a glyph of the text, where it shows, lies under the toast.
bool underToast(const Frame& f, const DrawnText& t, const Toast& toast, std::vector<size_t>& between) {
  for (const RectF& box : t.shown)
    for (const RectF& part : toast.area)
      if (overlaps(box, part) && showsThrough(f, t, toast.firstItem, box.intersect(part), between))
        return true;
  return false;
}

// Whether a glyph of the text lies under the toast's strip or words.
bool meetsToast(const DrawnText& t, const Toast& toast) {
  for (const RectF& box : t.shown)
    for (const RectF& part : toast.area)
      if (overlaps(box, part)) return true;
  return false;
}

}  // namespace

void findOverlaps(const Frame& f, std::vector<LayoutFault>& out) {
  std::vector<size_t> between;
  for (size_t i = 0; i < f.texts.size(); ++i) {
    for (size_t j = i + 1; j < f.texts.size(); ++j) {
      const DrawnText &a = f.texts[i], &b = f.texts[j];
      // Toasts stand one above the other: one's words under another's strip hide.
      if (a.toast >= 0 && b.toast >= 0) {
        if (a.toast != b.toast &&
            (meetsToast(a, f.toasts[size_t(b.toast)]) || meetsToast(b, f.toasts[size_t(a.toast)])))
          out.push_back({LayoutFault::Kind::Overlap, a.text->sceneObject(), b.text->sceneObject()});
        continue;
      }
      if (b.toast >= 0 && a.toast < 0) {
        if (underToast(f, a, f.toasts[size_t(b.toast)], between))
          out.push_back({LayoutFault::Kind::Overlap, a.text->sceneObject(), b.text->sceneObject()});
        continue;
      }
      if (sameGlyphs(a, b)) continue;
      const bool laidOut = a.clip >= 0 && a.clip == b.clip;
      const auto& boxesA = laidOut ? a.boxes : a.shown;
      const auto& boxesB = laidOut ? b.boxes : b.shown;
      if (!overlaps(laidOut ? a.bounds : a.shownBounds, laidOut ? b.bounds : b.shownBounds)) continue;
      bool hit = false;
      for (size_t p = 0; p < boxesA.size() && !hit; ++p) {
        for (size_t q = 0; q < boxesB.size() && !hit; ++q) {
          if (!overlaps(boxesA[p], boxesB[q])) continue;
          hit = a.sheet == b.sheet || showsThrough(f, a, b.item, boxesA[p].intersect(boxesB[q]), between);
        }
      }
      if (hit) out.push_back({LayoutFault::Kind::Overlap, a.text->sceneObject(), b.text->sceneObject()});
    }
  }
}

}  // namespace eng::layout
