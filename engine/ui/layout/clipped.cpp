// CLIPPED: glyphs cut by a clip where the text is laid out to show whole.
#include "engine/ui/layout/frame.hpp"

namespace eng::layout {

void findClipped(const Frame& f, TextFaults& out) {
  for (size_t i = 0; i < f.texts.size(); ++i) {
    const DrawnText& t = f.texts[i];
    if (t.clip < 0 || t.parked) continue;
    // Seen with its lists scrolled to show it, a text some of whose glyphs
    // show is cut where the rest do not; one that shows nothing is hidden.
    bool cut = false, seen = false;
    for (const RectF& box : t.boxes) {
      const RectF at = moved(box, t.shift);
      const RectF in = at.intersect(t.view);
      seen = seen || (in.w > kSlack && in.h > kSlack);
      cut = cut || !inside(at, t.view);
    }
    if (cut && seen) addFault(out, f, i, LayoutFault::Kind::Clipped);
  }
}

}  // namespace eng::layout
