#pragma once
// A check of how texts read on screen, for tests and review scripts (one
// snapshot of the frame in engine/ui/layout/frame.hpp, one file there per
// kind of fault). Every
// active, visible text of the current frame is checked for:
//   overflow  its laid-out block does not fit its rectangle (wrapping texts
//             in width and height, non-wrapping ones in height)
//   wide      a non-wrapping text wider than its rectangle
//   small     a drawn font under 18 canvas pixels (12 screen pixels in the
//             window a 1920x1080 display opens)
//   outside   glyphs past the edges of its board (the nearest picture among
//             its ancestors, else the picture of its screen under its
//             middle) or past the canvas; over a see-through mask, a text
//             with no picture behind it, or on a plate with none behind
//             that, past the screen's board (its largest picture)
//   clipped   glyphs cut by a clip (a list's viewport, a mask) where the
//             text is laid out to show whole: with its lists scrolled to
//             show its cell, some of its glyphs show and some are cut
//   covered   a picture of its own screen layer, drawn after it, hides part
//             of a glyph (its own node's and its ancestors' pictures are its
//             background, never a cover; one under its own node is)
//   contrast  its colour against the pixels drawn under it, under 3:1 on the
//             worst tenth of a glyph's samples (an outline that stands out
//             from the fill counts as its ground)
//   split     a number (its digits with their decimal point and unit) cut
//             across two lines
//   missing   a character none of the renderer's fonts has (drawn as a box)
//   overlap   two texts whose glyph boxes intersect where both show (the
//             same text drawn over itself in the same place reads as one)
//
// Screens and layers: a group is a subtree given by the caller (an open
// screen); texts outside every group are grouped by their scene root. Inside
// a group, a picture over the whole canvas that takes presses (a popup's
// mask) starts a new layer. Texts of one layer overlap wherever their glyphs
// meet. Texts of different layers or screens overlap where the pictures drawn
// between them let the lower one show (at least a tenth of its light gets
// through): a half-dark mask hides nothing, a popup's board hides what lies
// under it. Covers only count inside one layer: a screen over another hides
// it by design.
//
// Lists: texts under one clip (a list's viewport) are compared with each
// other and with the pictures under the same clip as laid out, whether or not
// they are scrolled into view; against everything else, only what the clip
// lets show counts. Their board is looked for inside the list only (the cell's
// frame), and the canvas edge does not apply to them.
//
// Glyph boxes are the cells the renderer draws. Contrast is measured on an
// offscreen drawing of the frame (UiRuntime::drawBackdrops), so it needs no
// window; a list cell out of view is measured on a drawing with its list
// scrolled to show it (the content moved for the drawing and put back).
#include <string>
#include <vector>

#include "engine/render/renderer.hpp"

namespace eng {

class SceneObject;
class Text;

struct LayoutFault {
  enum class Kind { Overflow, Wide, Small, Outside, Clipped, Covered, Contrast, Split, Missing, Overlap };
  Kind kind;
  SceneObject* first;
  SceneObject* second = nullptr;   // overlaps: the upper text; covers: the picture
  float ratio = 0;                 // contrast: the text's worst glyph
  std::u32string characters = {};  // missing: each character no font has, once, in the text's order
};

// The drawn box of one glyph cell: the part of the line a glyph's ink takes
// (CJK ink spans about 0.15 to 1.05 of the font size below the line's top).
RectF glyphBox(const PlacedGlyph& g, int fontSize);

// The contrast ratio of two opaque colours, 1 to 21 (relative luminance of
// sRGB, as accessibility guides define it).
float contrastRatio(Color a, Color b);

struct LayoutCheckOptions {
  // Draws the frame offscreen to measure contrast; off, no contrast faults.
  bool contrast = true;
  // The toasts standing now (subtrees): a toast stands over every screen, and
  // a text that shows under its strip or its words overlaps it, whatever the
  // strip lets through; so does another toast's text.
  std::vector<SceneObject*> toasts;
};

// groups: the subtrees that count as one screen each, innermost first when
// they nest. Faults come in drawing order of their first text (a text's own
// faults in the order of the kinds above), overlaps last.
std::vector<LayoutFault> checkLayout(Renderer& renderer, const std::vector<SceneObject*>& groups,
                                     const LayoutCheckOptions& options = {});

}  // namespace eng
