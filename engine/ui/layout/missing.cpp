// MISSING: characters no font of the renderer has, drawn as boxes.
#include <algorithm>

#include "engine/ui/layout/frame.hpp"

namespace eng::layout {

void findMissing(const Frame& f, TextFaults& out) {
  for (size_t i = 0; i < f.texts.size(); ++i) {
    const DrawnText& t = f.texts[i];
    if (t.parked) continue;
    std::u32string missing;
    for (const PlacedGlyph& g : t.glyphs)
      if (missing.find(g.cp) == std::u32string::npos && !f.renderer.drawsGlyph(g.cp)) missing += g.cp;
    if (missing.empty()) continue;
    addFault(out, f, i, LayoutFault::Kind::Missing);
    out.back().fault.characters = std::move(missing);
  }
}

}  // namespace eng::layout
