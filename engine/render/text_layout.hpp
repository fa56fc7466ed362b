#pragma once
// Line breaking and alignment of (rich) text, shared by both backends so that
// only the glyph metrics differ between a window and a headless run.
#include <string_view>
#include <vector>

#include "engine/render/color.hpp"
#include "engine/render/geometry.hpp"

namespace eng {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// "UpperLeft" ... "LowerRight"; false for any other name.
bool parseTextAnchor(std::string_view name, TextAnchor& out);

// Font sizes are kept to 1..512 px: an authored 100000 would otherwise ask the
// font library for a glyph atlas the size of a house.
inline constexpr int kMaxFontSize = 512;
int clampFontSize(int size);

struct TextStyle {
  int fontSize = 28;
  Color color = kBlack;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;              // break lines at the box width
  bool richText = true;          // read <color=...> tags
  float lineSpacing = 1;         // multiple of the font's line height
  bool ignoreRunColors = false;  // tags are read but every glyph takes `color` (outlines)
  bool operator==(const TextStyle&) const = default;
};

class GlyphMetrics {
 public:
  virtual ~GlyphMetrics() = default;
  virtual float advance(char32_t cp, int fontSize) = 0;
  virtual float lineHeight(int fontSize) = 0;
};

struct PlacedGlyph {
  char32_t cp;
  float x, y;  // top-left of the glyph cell, canvas pixels
  float advance;
  Color color;  // already multiplied by the text's colour
  bool operator==(const PlacedGlyph&) const = default;
};

// One line of a layout: its glyphs [begin, end) and its width.
struct TextLine {
  size_t begin, end;
  float width;
  bool cutsNumber = false;  // ends inside a number: no other place to break fitted
  bool operator==(const TextLine&) const = default;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  int fontSize = 0;  // the size the glyphs were measured at (clamped)
  int lineCount = 0;
  float width = 0, height = 0;  // extent of the laid-out block
  // What placing the lines in a box takes, kept for placeText.
  std::vector<TextLine> lines;
  float lineHeight = 0;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool operator==(const TextLayout&) const = default;
};

// Marks a line never starts with (。，、；：！？）」』】〉》”’ and their kin, full-width
// and ASCII) and marks a line never ends with (（「『【〈《“‘ and their kin).
bool isClosingMark(char32_t cp);
bool isOpeningMark(char32_t cp);

// Whether a line broken between prev and cp would cut a number: a run of
// digits with its decimal point, its thousands marks and its unit (12.5万,
// 3万亿, 45%) reads as one word. before is the character ahead of prev (0: none).
bool insideNumber(char32_t before, char32_t prev, char32_t cp);

// Lines break at the box width (style.wrap) before a wide glyph, after one or
// after a space or a slash, never before a closing mark or after an opening one
// nor inside a number; a run with no such place in a line's width is cut where
// the width ends.
TextLayout layoutText(std::string_view text, const TextStyle& style, const RectF& box, GlyphMetrics& metrics);

// Puts a layout's glyphs into a box of the width and height it was made for,
// wherever that box lies: the glyphs land exactly (to the bit) where a new
// layout for that box puts them, so a text that only moves need not be
// broken into lines and measured again.
void placeText(TextLayout& layout, const RectF& box);

// Fixed metrics that stand in for a font where none is loaded: wide glyphs for
// CJK and full-width forms, narrow ones for the rest.
class ApproxGlyphMetrics : public GlyphMetrics {
 public:
  float advance(char32_t cp, int fontSize) override;
  float lineHeight(int fontSize) override { return fontSize * 1.25f; }
};

}  // namespace eng
