/*
 * Measures glyphs and lines from constant tables: a code point becomes an advance in font units,
 * which integer arithmetic scales to 26.6 pixels and then rounds to whole ones. Both methods clamp
 * the size first and share the scaling, but an advance rounds to the nearest pixel and a line
 * height rounds up. No state is kept between calls.
 */
#include "engine/render/font_table_metrics.hpp"

#include <array>
#include <cstdint>

namespace eng {

namespace {

constexpr int kUnitsPerEm = 2048;
constexpr int kLineUnits = 2401;  // the font's line height ("height" of its face)
constexpr int kWideUnits = 2048;
constexpr int kNarrowUnits = 1128;  // digits; stands in for narrow glyphs not listed

// Advances of U+0020..U+007E.
constexpr std::array<uint16_t, 95> kAscii = {
    532,  551,  823,  1323, 1128, 1690, 1438, 463,  616,  616,  1128, 1128, 512,  659,  549,  764,
    1128, 1128, 1128, 1128, 1128, 1128, 1128, 1128, 1128, 1128, 549,  549,  1128, 1128, 1128, 872,
    1774, 1245, 1272, 1235, 1401, 1081, 1006, 1413, 1436, 694,  555,  1186, 1006, 1782, 1493, 1520,
    1180, 1518, 1208, 1063, 1063, 1430, 1163, 1810, 1120, 1079, 1104, 621,  764,  621,  1090, 842,
    1182, 1087, 1200, 948,  1200, 1096, 674,  1061, 1206, 530,  530,  1016, 530,  1835, 1206, 1182,
    1200, 1200, 817,  924,  694,  1206, 981,  1528, 1024, 1001, 903,  725,  1128, 725,  1128};
static_assert(kAscii.size() == 0x7F - 0x20);

struct Other {
  char32_t cp;
  uint16_t units;
};
// Signs outside ASCII and the CJK blocks that the game's texts use.
constexpr std::array<Other, 21> kOthers = {{
    {0xB0, 877},    {0xB1, 1128},   {0xB7, 549},    {0xD7, 1128},   {0xE9, 1096},   {0x2014, 2048},
    {0x2018, 2048}, {0x2019, 2048}, {0x201C, 2048}, {0x201D, 2048}, {0x2026, 2048}, {0x2192, 2048},
    {0x221A, 1124}, {0x221E, 1448}, {0x2264, 1128}, {0x2460, 2048}, {0x25A0, 1232}, {0x25B2, 1232},
    {0x25B6, 1232}, {0x25C0, 1232}, {0x25CF, 1232},
}};

// Blocks whose glyphs take a full em. The dash U+2014 and the curly quotes lie outside them and
// are wide only through kOthers.
bool isWide(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD) || (cp >= 0x2600 && cp <= 0x26FF);
}

// The tables decide first, the block test settles the rest: é is listed with 1096, è is not and
// gets the narrow 1128.
int unitsOf(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return kAscii[cp - 0x20];
  for (const Other& o : kOthers)
    if (o.cp == cp) return o.units;
  return isWide(cp) ? kWideUnits : kNarrowUnits;
}

// The font library's scale of a pixel size, 16.16 fixed point.
int64_t scaleOf(int fontSize) { return (int64_t(fontSize) * 64 * 65536 + kUnitsPerEm / 2) / kUnitsPerEm; }
// Font units to 26.6 pixels.
int64_t toPixels26(int units, int64_t scale) { return (int64_t(units) * scale + 0x8000) >> 16; }

}  // namespace

float FontTableMetrics::advance(char32_t cp, int fontSize) {
  if (cp == U'\n') return 0;
  const int size = clampFontSize(fontSize);
  // Adding 32, half a pixel, rounds to the nearest: 'A' (1245 units) at size 20 is 778 in 26.6,
  // and 810 / 64 gives 12.
  return float((toPixels26(unitsOf(cp), scaleOf(size)) + 32) / 64);
}

float FontTableMetrics::lineHeight(int fontSize) {
  const int size = clampFontSize(fontSize);
  // Adding 63 rounds any part of a pixel up: at size 20 the line is 1501 in 26.6, and 1564 / 64
  // gives 24.
  return float((toPixels26(kLineUnits, scaleOf(size)) + 63) / 64);
}

}  // namespace eng
