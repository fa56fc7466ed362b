// SMALL: a drawn font under the readable floor.
#include "engine/ui/layout/frame.hpp"
#include "engine/ui/text.hpp"

namespace eng::layout {

void findSmall(const Frame& f, TextFaults& out) {
  for (size_t i = 0; i < f.texts.size(); ++i)
    if (f.texts[i].style.fontSize < Text::kReadableFontSize) addFault(out, f, i, LayoutFault::Kind::Small);
}

}  // namespace eng::layout
