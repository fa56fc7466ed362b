/*
 * Takes one snapshot of the frame, lets each finder append its faults to a shared list tagged with
 * text indices, then sorts that list and strips the tags.
 */
#include "engine/ui/layout_check.hpp"

#include "engine/ui/layout/frame.hpp"

namespace eng {

// At a clamped size of 20 the box starts 3 below the glyph's y and is 18 high, so it ends at 21.
RectF glyphBox(const PlacedGlyph& g, int fontSize) {
  const float s = float(clampFontSize(fontSize));
  return {g.x, g.y + 0.15f * s, g.advance, 0.9f * s};
}

std::vector<LayoutFault> checkLayout(Renderer& r, const std::vector<SceneObject*>& groups,
                                     const LayoutCheckOptions& options) {
  layout::Frame frame(r, groups, options.toasts);
  layout::TextFaults found;
  layout::findOverflow(frame, found);
  layout::findWide(frame, found);
  layout::findSmall(frame, found);
  layout::findOutside(frame, found);
  layout::findClipped(frame, found);
  layout::findCovered(frame, found);
  if (options.contrast) layout::findContrast(frame, found);
  layout::findSplit(frame, found);
  layout::findMissing(frame, found);
  // Each text's faults together, in drawing order, its own in the order of the kinds.
  std::stable_sort(found.begin(), found.end(), [](const layout::TextFault& a, const layout::TextFault& b) {
    return a.text != b.text ? a.text < b.text : a.fault.kind < b.fault.kind;
  });
  std::vector<LayoutFault> out;
  out.reserve(found.size());
  for (const layout::TextFault& f : found) out.push_back(f.fault);
  // Writes untagged faults straight to the result, so it must run after the sort and copy.
  layout::findOverlaps(frame, out);
  return out;
}

}  // namespace eng
