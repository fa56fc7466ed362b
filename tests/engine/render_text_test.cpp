/*
 * Checks text handling in three stages with no window or font file: tagged UTF-8 strings become
 * coloured runs, code points are decoded with replacements for bad bytes, and runs are laid out as
 * placed glyphs grouped into lines. Most layout cases use approximate metrics at font size 20,
 * where a wide glyph advances 20 px and a narrow one 11 px, so the expected breaks and positions
 * can be worked out by hand. The tests share no mutable state and can run in any order. A change
 * to those advances or to the line height shifts the expected values throughout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/null_renderer.hpp"
#include "engine/render/rich_text.hpp"
#include "engine/render/text_layout.hpp"

using namespace eng;

namespace {
const Color kRed = colorFromBytes(0xFF, 0, 0);
// The last of the four bytes is alpha, matching the eight-digit tag below; the six-digit form
// means opaque.
const Color kGreenHalf = colorFromBytes(0, 0xFF, 0, 0x80);

}  // namespace

TEST(RichText, ColourTagsAndEverythingElseAsPlainText) {
  struct Case {
    const char* input;
    std::vector<TextRun> runs;
  };
  // A tag counts only when it is complete: a `#` with hex digits, and a closer later in the text.
  // Otherwise its characters stay in the output as typed. A valid pair around nothing yields no
  // run at all, the same as empty input.
  const std::vector<Case> cases = {
      {"攻击力", {{"攻击力", std::nullopt}}},
      {"获得<color=#FF0000>100</color>金币", {{"获得", std::nullopt}, {"100", kRed}, {"金币", std::nullopt}}},
      {"<color=#00ff0080>半透明</color>", {{"半透明", kGreenHalf}}},
      // A nested opener is text of the outer run; the stray closer is plain.
      {"<color=#FF0000>a<color=#00FF00>b</color>c</color>",
       {{"a<color=#00FF00>b", kRed}, {"c</color>", std::nullopt}}},
      {"<b>粗</b>", {{"<b>粗</b>", std::nullopt}}},
      {"<color=red>x</color>", {{"<color=red>x</color>", std::nullopt}}},
      {"<color=FF0000>x</color>", {{"<color=FF0000>x</color>", std::nullopt}}},
      {"<color=#FF0000>没有结尾", {{"<color=#FF0000>没有结尾", std::nullopt}}},
      {"<color=#FF0000", {{"<color=#FF0000", std::nullopt}}},
      {"</color>", {{"</color>", std::nullopt}}},
      {"<color=#FF0000></color>", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseRichText(c.input), c.runs) << c.input;
}

TEST(RichText, MalformedUtf8NeverBreaksDecoding) {
  // Three kinds of bad input: a three-byte sequence cut after two bytes, a byte that can never
  // occur in UTF-8, and an overlong encoding of NUL inside a colour tag.
  const std::string bad = std::string("ok\xE4\xBD") + "\xFF" + "<color=#FF0000>\xC0\x80</color>";
  auto cps = decodeUtf8(bad);
  // Only a lower bound, so the test does not fix how many replacement characters the bad bytes
  // produce. Index 2 is the first position after "ok".
  ASSERT_GE(cps.size(), 3u);
  EXPECT_EQ(cps[0], U'o');
  EXPECT_EQ(cps[2], 0xFFFD);
  EXPECT_EQ(encodeUtf8(decodeUtf8("中文ab")), "中文ab");
  NullRenderer r("");
  TextStyle style;
  auto l = r.layout(bad, style, {0, 0, 100, 100});
  EXPECT_FALSE(l.glyphs.empty());
}

TEST(TextLayout, WrapsChineseAnywhereAndLatinAtSpaces) {
  ApproxGlyphMetrics m;
  TextStyle s;
  s.fontSize = 20;  // wide glyph 20 px, narrow 11 px
  struct Case {
    const char* text;
    float width;
    bool wrap;
    int lines;
  };
  // The width limit is inclusive: five wide glyphs take exactly 100 px and stay on one line, the
  // sixth makes 120 and wraps. Empty text still counts as one line.
  const std::vector<Case> cases = {
      {"一二三四五", 100, true, 1},
      {"一二三四五六", 100, true, 2},
      {"一二三四五六", 100, false, 1},
      {"aaaa bbbb", 60, true, 2},   // 9 glyphs * 11 = 99 > 60: breaks at the space
      {"aaaaaaaaaa", 60, true, 2},  // one long word still breaks
      {"第一行\n第二行", 300, true, 2},
      {"", 100, true, 1},
  };
  for (const auto& c : cases) {
    s.wrap = c.wrap;
    auto l = layoutText(c.text, s, {0, 0, c.width, 200}, m);
    EXPECT_EQ(l.lineCount, c.lines) << c.text;
    if (c.wrap) {
      // Unwrapped text is left out because it may run past the box. The box starts at x = 0, so a
      // glyph's right edge compares directly with the width; the half pixel absorbs rounding.
      for (auto& g : l.glyphs) EXPECT_LE(g.x + g.advance, c.width + 0.5f) << c.text;
    }
  }
  s.wrap = true;
  auto l = layoutText("aaaa bbbb", s, {0, 0, 60, 200}, m);
  ASSERT_EQ(l.glyphs.size(), 8u);  // the space at the break takes no room
  EXPECT_EQ(l.glyphs[4].cp, U'b');
  EXPECT_FLOAT_EQ(l.glyphs[4].x, 0);
}

// The lines of a layout, "|" between them.
std::string linesOf(const TextLayout& l) {
  // A line's begin and end are a half-open range of indices into the layout's glyphs, so a space
  // dropped at a break does not show up in the result.
  std::string out;
  for (const TextLine& line : l.lines) {
    if (!out.empty()) out += "|";
    std::u32string cps;
    for (size_t i = line.begin; i < line.end; ++i) cps += l.glyphs[i].cp;
    out += encodeUtf8(cps);
  }
  return out;
}

TEST(TextLayout, ClosingMarksNeverStartALineNorOpeningOnesEndIt) {
  ApproxGlyphMetrics m;
  TextStyle s;
  s.fontSize = 20;  // wide glyph 20 px, narrow 11 px: a 100-px box holds five wide ones
  struct Case {
    const char* text;
    float width;
    const char* lines;
  };
  // In the first marked case five ideographs fill the 100 px, so the full stop would open line
  // two; the break moves back one glyph, leaving 80 px on line one. In the slash case nine narrow
  // glyphs would fit at 99 px, yet the line ends after eight, at the slash. With a 20 px box only
  // one glyph fits, so there the mark has to start a line.
  const std::vector<Case> cases = {
      {"一二三四五六", 100, "一二三四五|六"},
      // The character before the mark goes down with it.
      {"一二三四五。六", 100, "一二三四|五。六"},
      {"一二三四五，六", 100, "一二三四|五，六"},
      {"一二三四五、六", 100, "一二三四|五、六"},
      {"一二三四五！？六", 100, "一二三四|五！？六"},
      {"一二三四五）六", 100, "一二三四|五）六"},
      {"一二三四五。」六", 100, "一二三四|五。」六"},
      {"一二三四五》六", 100, "一二三四|五》六"},
      {"一二三四五．六", 100, "一二三四|五．六"},
      {"一二三四五,六", 100, "一二三四|五,六"},
      {"一二三四五”六", 100, "一二三四|五”六"},
      // An opening mark goes down with the character after it.
      {"一二三四「五六", 100, "一二三四|「五六"},
      {"一二三「『五六", 100, "一二三|「『五六"},
      {"一二三四“五”", 100, "一二三四|“五”"},
      {"一二三四（五）", 100, "一二三四|（五）"},
      // The marks carried down keep their places to break the next line.
      {"一二三四五。六七八九十。", 100, "一二三四|五。六七八|九十。"},
      {"一二三四五。六七八。九十", 100, "一二三四|五。六七|八。九十"},
      // A count breaks after its slash, a digit run nowhere else.
      {"1234567/89", 100, "1234567/|89"},
      {"1234567890", 100, "123456789|0"},
      // Nothing but marks: cut where the width ends, never a loop.
      {"。。。。。。。", 100, "。。。。。|。。"},
      {"「「「「「「「", 100, "「「「「「|「「"},
      {"五。", 20, "五|。"},
  };
  for (const auto& c : cases) {
    const TextLayout l = layoutText(c.text, s, {0, 0, c.width, 400}, m);
    EXPECT_EQ(linesOf(l), c.lines) << c.text;
  }
  // UTF-32 literals let the loops visit one mark at a time rather than its UTF-8 bytes.
  const std::u32string closing = U"。，、；：！？）」』】〉》”’．，";
  const std::u32string opening = U"（「『【〈《“‘";
  for (char32_t cp : closing) EXPECT_TRUE(isClosingMark(cp)) << encodeUtf8(std::u32string(1, cp));
  for (char32_t cp : opening) EXPECT_TRUE(isOpeningMark(cp)) << encodeUtf8(std::u32string(1, cp));
  EXPECT_FALSE(isClosingMark(U'字'));
  EXPECT_FALSE(isOpeningMark(U'字'));
}

TEST(TextLayout, ANumberGoesDownWholeWithItsUnitAndIsCutOnlyWhereNothingElseBreaks) {
  ApproxGlyphMetrics m;
  TextStyle s;
  s.fontSize = 20;  // wide glyph 20 px, narrow 11 px
  struct Case {
    const char* text;
    float width;
    const char* lines;
    bool cut;  // a line ends inside a number
  };
  // In the first case 获得12345 takes 40 + 55 = 95 px and fits, but 万 would bring it to 115, so
  // number and unit move down together as 75 px. Full-width digits count as digits too, at 20 px
  // each. A break after a slash does not count as cutting a number.
  const std::vector<Case> cases = {
      {"获得12345万", 100, "获得|12345万", false},
      {"共3万亿灵石", 60, "共|3万亿|灵石", false},
      {"第１２３４５名", 100, "第|１２３４５|名", false},
      {"消耗12.5%", 60, "消耗|12.5%", false},
      {"获得 123/456", 60, "获得|123/|456", false},
      // Longer than a line: cut where the width ends, and said so.
      {"1234567890", 100, "123456789|0", true},
      {"１２３４５６", 100, "１２３４５|６", true},
  };
  for (const auto& c : cases) {
    const TextLayout l = layoutText(c.text, s, {0, 0, c.width, 400}, m);
    EXPECT_EQ(linesOf(l), c.lines) << c.text;
    // One line that cuts a number is enough to mark the whole layout, so the flag is gathered over
    // all lines.
    bool cut = false;
    for (const TextLine& line : l.lines) cut = cut || line.cutsNumber;
    EXPECT_EQ(cut, c.cut) << c.text;
  }
}

TEST(TextLayout, FontSizesOutsideTheRangeAreClamped) {
  ApproxGlyphMetrics m;
  TextStyle s;
  struct Case {
    int size;
    float advance;
  };
  // A wide glyph's advance equals the font size in these metrics, so it reveals the size really
  // used: anything below 1 becomes 1 and anything above 512 becomes 512. The huge box keeps
  // wrapping out of the result.
  for (const Case c : {Case{0, 1}, Case{-20, 1}, Case{100000, 512}, Case{40, 40}}) {
    s.fontSize = c.size;
    auto l = layoutText("中", s, {0, 0, 1e6f, 1e6f}, m);
    ASSERT_EQ(l.glyphs.size(), 1u);
    EXPECT_EQ(l.glyphs[0].advance, c.advance) << c.size;
  }
}

TEST(TextLayout, AlignmentPlacesTheBlockInTheBox) {
  ApproxGlyphMetrics m;
  TextStyle s;
  s.fontSize = 20;
  // The box is off the origin so that a forgotten offset shows. Centred x is 10 + (200 - 40) / 2 =
  // 90, middle y is 20 + (100 - 25) / 2 = 57.5, and the lower right corner gives 10 + 200 - 40 =
  // 170 and 20 + 100 - 25 = 95.
  const RectF box{10, 20, 200, 100};
  struct Case {
    const char* anchor;
    float x, y;
  };
  // "中文" is 40 px wide and one 25 px line.
  const std::vector<Case> cases = {
      {"UpperLeft", 10, 20},     {"UpperCenter", 90, 20},     {"UpperRight", 170, 20},
      {"MiddleLeft", 10, 57.5f}, {"MiddleCenter", 90, 57.5f}, {"LowerRight", 170, 95},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(parseTextAnchor(c.anchor, s.alignment)) << c.anchor;
    auto l = layoutText("中文", s, box, m);
    ASSERT_EQ(l.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(l.glyphs[0].x, c.x) << c.anchor;
    EXPECT_FLOAT_EQ(l.glyphs[0].y, c.y) << c.anchor;
  }
  // An unknown name is reported through the return value.
  TextAnchor a = TextAnchor::UpperLeft;
  EXPECT_FALSE(parseTextAnchor("Centre", a));
}

TEST(TextLayout, RichRunsKeepTheirColourAndTakeTheTextsAlpha) {
  ApproxGlyphMetrics m;
  TextStyle s;
  s.color = {1, 1, 1, 0.5f};
  auto l = layoutText("白<color=#FF0000>红</color>", s, {0, 0, 500, 100}, m);
  ASSERT_EQ(l.glyphs.size(), 2u);
  EXPECT_EQ(l.glyphs[0].color, (Color{1, 1, 1, 0.5f}));
  // The tag gives no alpha, so the 0.5 here comes from the style.
  EXPECT_EQ(l.glyphs[1].color, (Color{1, 0, 0, 0.5f}));
  s.richText = false;
  // With rich text off the markup is laid out as characters: 15 for the opener, 1 for the
  // ideograph and 8 for the closer make 24.
  EXPECT_EQ(layoutText("<color=#FF0000>红</color>", s, {0, 0, 900, 100}, m).glyphs.size(), 24u);
}
