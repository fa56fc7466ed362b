// WIDE: a non-wrapping text wider than its rectangle.
#include "engine/ui/layout/frame.hpp"

namespace eng::layout {

void findWide(const Frame& f, TextFaults& out) {
  for (size_t i = 0; i < f.texts.size(); ++i) {
    const DrawnText& t = f.texts[i];
    if (!t.style.wrap && t.bounds.w > t.rect.w + kSlack) addFault(out, f, i, LayoutFault::Kind::Wide);
  }
}

}  // namespace eng::layout
