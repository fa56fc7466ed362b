#pragma once
// Glyph metrics of the CJK sans font a window draws with (WenQuanYi Micro
// Hei, the package's font, which findCjkFont prefers), kept as a table of its
// advances in font units and turned into pixels the way the font library
// does it (16.16 scale, 26.6 rounding), so that a headless run breaks lines
// and measures texts exactly as a window does without loading a font.
#include "engine/render/text_layout.hpp"

namespace eng {

class FontTableMetrics : public GlyphMetrics {
 public:
  float advance(char32_t cp, int fontSize) override;
  float lineHeight(int fontSize) override;
};

}  // namespace eng
