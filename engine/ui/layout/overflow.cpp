// OVERFLOW: a text's laid-out block does not fit its rectangle (wrapping
// texts in width and height, non-wrapping ones in height).
#include "engine/ui/layout/frame.hpp"

namespace eng::layout {

void findOverflow(const Frame& f, TextFaults& out) {
  for (size_t i = 0; i < f.texts.size(); ++i) {
    const DrawnText& t = f.texts[i];
    const RectF &r = t.rect, &b = t.bounds;
    bool overflow = b.y < r.y - kSlack || b.y + b.h > r.y + r.h + kSlack;
    if (t.style.wrap) overflow = overflow || b.x < r.x - kSlack || b.x + b.w > r.x + r.w + kSlack;
    if (overflow) addFault(out, f, i, LayoutFault::Kind::Overflow);
  }
}

}  // namespace eng::layout
