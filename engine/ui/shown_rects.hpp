#pragma once
// What the UI shows now, in rectangles the runtime already has: the glyph
// boxes of the texts that show and the opaque pictures over the last mask.
// Read from the draw list and the texts' layouts alone, with no picture
// decoded, so that something placed over every screen each time they change
// (a passing notice) costs no more than the frame already paid.
#include <vector>

#include "engine/render/renderer.hpp"

namespace eng {

class SceneObject;

struct ShownRects {
  // One text or picture that shows: its node, its boxes (a text's glyph boxes
  // as in `glyphs`, a picture's rectangle) and whether a later mask lies over
  // it (a popup's half-dark mask dims it).
  struct ShownText {
    SceneObject* node = nullptr;
    std::vector<RectF> boxes;
    bool dimmed = false;
  };
  std::vector<ShownText> texts;
  // The pictures of `overMask` with their nodes, in drawing order.
  std::vector<ShownText> pictures;
  // Every active, visible text's glyph boxes cut to its clips and the canvas,
  // those of a text under a later layer's opaque picture (a popup's board)
  // left out; a text under a see-through mask shows and counts.
  std::vector<RectF> glyphs;
  // The pictures drawn at full opacity after the last mask: the board of the
  // popup on top. Empty when no mask is open.
  std::vector<RectF> overMask;
};

// leaveOut: subtrees that are not part of what shows (the caller's own).
ShownRects shownRects(Renderer& renderer, const std::vector<SceneObject*>& leaveOut);

}  // namespace eng
