#pragma once
// A check of how texts sit on screen, for tests and review scripts:
//   overflow  an active text whose laid-out block does not fit its rectangle
//             (wrapping texts in width and height, non-wrapping ones in height)
//   overlap   two texts of one group whose drawn glyph boxes intersect
// A group is a subtree given by the caller (an open screen); texts outside
// every group are grouped by their scene root. Inside a group, a picture over
// the whole canvas that takes presses (a popup's mask) starts a new layer: a
// popup's texts never overlap the ones under its mask. Glyph boxes are the cells the
// renderer draws, cut to the clip of the masks above the text and to the
// canvas, so a cell scrolled out of its list overlaps nothing.
#include <functional>
#include <vector>

#include "engine/render/renderer.hpp"

namespace eng {

class SceneObject;
class Text;

struct LayoutFault {
  enum class Kind { Overflow, Overlap };
  Kind kind;
  SceneObject* first;
  SceneObject* second;  // overlaps only
};

// The drawn box of one glyph cell: the part of the line a glyph's ink takes
// (CJK ink spans about 0.15 to 1.05 of the font size below the line's top).
RectF glyphBox(const PlacedGlyph& g, int fontSize);

// groups: the subtrees that count as one screen each, innermost first when
// they nest. Faults come in drawing order.
std::vector<LayoutFault> checkLayout(Renderer& renderer, const std::vector<SceneObject*>& groups);

}  // namespace eng
