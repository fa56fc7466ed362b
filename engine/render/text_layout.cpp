/*
 * Breaks text into lines, aligns them in a box and gives each kept glyph a position. Text is
 * decoded into one flat list of coloured glyphs, measured through GlyphMetrics, and cut into lines
 * in a single pass that remembers the last allowed break. The lines and glyphs are then copied
 * into a TextLayout, and placeText turns the anchor and the box into coordinates. placeText reads
 * only what the layout stores, so it can be run again when the box moves.
 */
#include "engine/render/text_layout.hpp"

#include <algorithm>
#include <array>

#include "engine/render/rich_text.hpp"

namespace eng {

namespace {
// In the order of TextAnchor: parseTextAnchor casts an index into this table to the enum, so both
// must change together.
constexpr std::array<std::string_view, 9> kAnchorNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                          "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                          "LowerLeft",  "LowerCenter",  "LowerRight"};

// Decides both the approximate width of a glyph and whether a line may break beside it. The
// half-width forms from U+FF61 up to U+FFDF fall between two ranges and count as narrow.
bool isWide(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

// A break may follow a space or a slash (a count and its need: "123/456") or
// fall on either side of a wide glyph; Latin words stay whole when they fit a line. As Chinese text is set, a
// closing mark never starts a line and an opening one never ends it: the break moves back before the
// character the mark belongs to, which goes down with it.
struct Glyph {
  // Each glyph carries its colour, so line breaking need not know where a run of rich text ends.
  char32_t cp;
  Color color;
};

// Needs i >= 1, since it reads the glyph before i; layoutText asks only for glyphs past the start
// of a line.
bool breakBefore(const std::vector<Glyph>& glyphs, size_t i) {
  const char32_t prev = glyphs[i - 1].cp, cp = glyphs[i].cp;
  // The prohibitions come first and win: even after a space, no break falls before a closing mark.
  if (isClosingMark(cp) || isOpeningMark(prev)) return false;
  // Matters where a wide glyph would otherwise allow a break, as between 5 and 万 in "12.5万".
  if (insideNumber(i >= 2 ? glyphs[i - 2].cp : 0, prev, cp)) return false;
  return prev == U' ' || prev == U'/' || isWide(cp) || isWide(prev);
}

bool isDigit(char32_t cp) { return (cp >= U'0' && cp <= U'9') || (cp >= 0xFF10 && cp <= 0xFF19); }

// The units the game's counts end with.
bool isNumberUnit(char32_t cp) {
  switch (cp) {
    case U'\u4E07':  // 万
    case U'\u4EBF':  // 亿
    case U'\u5146':  // 兆
    case U'\u4EAC':  // 京
    case U'\u5793':  // 垓
    case U'\u79ED':  // 秭
    case U'\u7A70':  // 穰
    case U'%':
    case U'\uFF05':  // ％
      return true;
    default:
      return false;
  }
}
}  // namespace

bool insideNumber(char32_t before, char32_t prev, char32_t cp) {
  // A unit is held only to a digit or to another unit, so 万 in ordinary words breaks like any wide
  // glyph.
  if (isDigit(prev)) return isDigit(cp) || isNumberUnit(cp) || cp == U'.' || cp == U',';
  // A point or comma belongs to a number only between digits: "1,234" holds together, while in
  // "a,5" the comma is plain punctuation.
  if (prev == U'.' || prev == U',') return isDigit(before) && isDigit(cp);
  // 万亿: a unit of units.
  return isNumberUnit(prev) && isNumberUnit(cp) && isDigit(before);
}

// The ASCII point and comma are here too, so breakBefore refuses a break ahead of them whether or
// not a number surrounds them.
bool isClosingMark(char32_t cp) {
  switch (cp) {
    case U'\u3002':  // 。
    case U'\uFF0C':  // ，
    case U'\u3001':  // 、
    case U'\uFF1B':  // ；
    case U'\uFF1A':  // ：
    case U'\uFF01':  // ！
    case U'\uFF1F':  // ？
    case U'\uFF09':  // ）
    case U'\uFF3D':  // ］
    case U'\uFF5D':  // ｝
    case U'\uFF0E':  // ．
    case U'\uFF61':  // ｡
    case U'\uFF63':  // ｣
    case U'\uFF64':  // ､
    case U'\u300D':  // 」
    case U'\u300F':  // 』
    case U'\u3011':  // 】
    case U'\u3009':  // 〉
    case U'\u300B':  // 》
    case U'\u3015':  // 〕
    case U'\u3017':  // 〗
    case U'\u3019':  // 〙
    case U'\u301B':  // 〛
    case U'\u301E':  // 〞
    case U'\u201D':  // ”
    case U'\u2019':  // ’
    case U'\u00B7':  // ·
    case U'\u30FB':  // ・
    case U'.':
    case U',':
    case U';':
    case U':':
    case U'!':
    case U'?':
    case U')':
    case U']':
    case U'}':
      return true;
    default:
      return false;
  }
}

// Only the break after such a mark is refused; one before it is still allowed, for instance after
// a space.
bool isOpeningMark(char32_t cp) {
  switch (cp) {
    case U'\uFF08':  // （
    case U'\uFF3B':  // ［
    case U'\uFF5B':  // ｛
    case U'\uFF62':  // ｢
    case U'\u300C':  // 「
    case U'\u300E':  // 『
    case U'\u3010':  // 【
    case U'\u3008':  // 〈
    case U'\u300A':  // 《
    case U'\u3014':  // 〔
    case U'\u3016':  // 〖
    case U'\u3018':  // 〘
    case U'\u301A':  // 〚
    case U'\u301D':  // 〝
    case U'\u201C':  // “
    case U'\u2018':  // ‘
    case U'(':
    case U'[':
    case U'{':
      return true;
    default:
      return false;
  }
}

int clampFontSize(int size) { return size < 1 ? 1 : size > kMaxFontSize ? kMaxFontSize : size; }

bool parseTextAnchor(std::string_view name, TextAnchor& out) {
  for (size_t i = 0; i < kAnchorNames.size(); ++i) {
    if (kAnchorNames[i] == name) {
      // Written only on a match; for an unknown name the caller's value stays as it was.
      out = static_cast<TextAnchor>(i);
      return true;
    }
  }
  return false;
}

float ApproxGlyphMetrics::advance(char32_t cp, int fontSize) {
  if (cp == U'\n') return 0;
  // At size 20 a wide glyph takes 20 px and a narrow one 11.
  return isWide(cp) ? float(fontSize) : fontSize * 0.55f;
}

TextLayout layoutText(std::string_view text, const TextStyle& style, const RectF& box,
                      GlyphMetrics& metrics) {
  std::vector<Glyph> glyphs;
  auto addRun = [&](std::string_view s, Color c) {
    for (char32_t cp : decodeUtf8(s)) {
      // Dropped so that a CR LF pair makes one line break and the CR is never measured.
      if (cp == U'\r') continue;
      glyphs.push_back({cp, c});
    }
  };
  // A tag's colour replaces the text's own, but the text's alpha still applies, so fading the text
  // fades its tagged parts as well.
  if (style.richText) {
    for (const auto& run : parseRichText(text))
      addRun(run.text, run.color && !style.ignoreRunColors
                           ? mulColor(*run.color, Color{1, 1, 1, style.color.a})
                           : style.color);
  } else {
    addRun(text, style.color);
  }

  const int size = clampFontSize(style.fontSize);
  // Lines as [begin, end) glyph ranges with their widths.
  struct Line {
    size_t begin, end;
    float width;
    bool cutsNumber = false;
  };
  std::vector<Line> lines;
  std::vector<float> adv(glyphs.size());
  for (size_t i = 0; i < glyphs.size(); ++i)
    adv[i] = glyphs[i].cp == U'\n' ? 0 : metrics.advance(glyphs[i].cp, size);

  size_t begin = 0;
  float width = 0;
  // SIZE_MAX stands for no break found yet on this line.
  size_t lastBreak = SIZE_MAX;  // index where the line may be cut
  float widthAtBreak = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    char32_t cp = glyphs[i].cp;
    if (cp == U'\n') {
      lines.push_back({begin, i, width});
      begin = i + 1;
      width = 0;
      lastBreak = SIZE_MAX;
      continue;
    }
    if (i > begin && breakBefore(glyphs, i)) {
      lastBreak = i;
      widthAtBreak = width;
    }
    // The small tolerance keeps rounding from wrapping text that just fits. Since i must lie past
    // begin, a glyph wider than the box still gets a line instead of leaving an empty one.
    if (style.wrap && i > begin && width + adv[i] > box.w + 0.01f) {
      // With 11 px glyphs in a 60 px box, "ab cdef" overflows at e (55 + 11). The cut goes back to
      // c, the first line becomes "ab" at 22 px once its space is trimmed, and "cd" is carried
      // down, so the next line stands at 22 before e is added.
      size_t cut = lastBreak != SIZE_MAX && lastBreak > begin ? lastBreak : i;
      float cutWidth = cut == lastBreak ? widthAtBreak : width;
      // Can be true only for a forced cut, because breakBefore never offers a place inside a
      // number.
      const bool cutsNumber = cut == i && insideNumber(i >= 2 ? glyphs[i - 2].cp : 0, glyphs[i - 1].cp, cp);
      size_t end = cut;
      // Spaces at the end of a wrapped line take no room.
      while (end > begin && glyphs[end - 1].cp == U' ') cutWidth -= adv[--end];
      lines.push_back({begin, end, cutWidth, cutsNumber});
      begin = cut;
      // A space at the start of a wrapped line is dropped.
      while (begin < glyphs.size() && glyphs[begin].cp == U' ' && begin < i) ++begin;
      // The characters carried down may hold places to break the new line.
      width = 0;
      lastBreak = SIZE_MAX;
      // Measures the carried glyphs again from zero, as the old widths counted from the previous
      // line's start.
      for (size_t k = begin; k < i; ++k) {
        if (k > begin && breakBefore(glyphs, k)) lastBreak = k, widthAtBreak = width;
        width += adv[k];
      }
      if (i > begin && breakBefore(glyphs, i)) lastBreak = i, widthAtBreak = width;
    }
    width += adv[i];
  }
  // Always added, so empty text has one empty line and a final newline adds another to the height.
  lines.push_back({begin, glyphs.size(), width});

  TextLayout out;
  out.fontSize = size;
  out.lineHeight = metrics.lineHeight(size) * (style.lineSpacing > 0 ? style.lineSpacing : 1);
  out.lineCount = static_cast<int>(lines.size());
  out.height = out.lineHeight * lines.size();
  out.alignment = style.alignment;
  out.lines.reserve(lines.size());
  out.glyphs.reserve(glyphs.size());
  for (const Line& line : lines) {
    out.width = std::max(out.width, line.width);
    // Ranges are renumbered here: newlines and trimmed spaces are not copied, so indices into the
    // output differ from those used above.
    const size_t first = out.glyphs.size();
    for (size_t i = line.begin; i < line.end; ++i)
      if (glyphs[i].cp != U'\n') out.glyphs.push_back({glyphs[i].cp, 0, 0, adv[i], glyphs[i].color});
    out.lines.push_back({first, out.glyphs.size(), line.width, line.cutsNumber});
  }
  placeText(out, box);
  return out;
}

void placeText(TextLayout& l, const RectF& box) {
  const int anchor = static_cast<int>(l.alignment);
  // MiddleRight is 5, which gives column 2 and row 1.
  const int col = anchor % 3, row = anchor / 3;
  float top = box.y;
  // A block taller than its box sticks out evenly: 50 px in a box of 30 starts 10 px above it.
  if (row == 1) top = box.y + (box.h - l.height) * 0.5f;
  if (row == 2) top = box.y + box.h - l.height;
  for (size_t li = 0; li < l.lines.size(); ++li) {
    const TextLine& line = l.lines[li];
    float x = box.x;
    // Each line is aligned by its own width, not by the block's.
    if (col == 1) x = box.x + (box.w - line.width) * 0.5f;
    if (col == 2) x = box.x + box.w - line.width;
    const float y = top + l.lineHeight * li;
    for (size_t i = line.begin; i < line.end; ++i) {
      PlacedGlyph& g = l.glyphs[i];
      g.x = x;
      g.y = y;
      x += g.advance;
    }
  }
}

}  // namespace eng
