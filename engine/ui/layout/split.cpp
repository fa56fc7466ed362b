// SPLIT: a number cut across lines (its digits, decimal point or unit on two).
#include "engine/render/rich_text.hpp"
#include "engine/ui/layout/frame.hpp"
#include "engine/ui/text.hpp"

namespace eng::layout {

namespace {

// The characters the text is made of, tags left out (what the lines hold,
// with the spaces and line feeds a break may drop).
std::u32string source(const Text& text, bool rich) {
  std::u32string out;
  auto add = [&](std::string_view s) {
    for (char32_t cp : decodeUtf8(s))
      if (cp != U'\r') out.push_back(cp);
  };
  if (rich)
    for (const auto& run : parseRichText(text.text())) add(run.text);
  else
    add(text.text());
  return out;
}

}  // namespace

void findSplit(const Frame& f, TextFaults& out) {
  for (size_t i = 0; i < f.texts.size(); ++i) {
    const DrawnText& t = f.texts[i];
    const std::u32string chars = source(*t.text, t.style.richText);
    // Each character's glyph, walking both in order: what has none was
    // dropped at a break.
    size_t g = 0;
    const PlacedGlyph* last = nullptr;  // the glyph of the character before, if it has one
    bool split = false;
    for (size_t c = 0; c < chars.size() && !split; ++c) {
      const PlacedGlyph* glyph = g < t.glyphs.size() && t.glyphs[g].cp == chars[c] ? &t.glyphs[g++] : nullptr;
      if (glyph && last && std::fabs(glyph->y - last->y) > 0.5f)
        split = insideNumber(c >= 2 ? chars[c - 2] : 0, chars[c - 1], chars[c]);
      last = glyph;
    }
    if (split) addFault(out, f, i, LayoutFault::Kind::Split);
  }
}

}  // namespace eng::layout
