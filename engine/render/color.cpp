/*
 * Converts colour channels between floats and bytes, and reads colours from hex text.
 */
#include "engine/render/color.hpp"

#include <cmath>

namespace eng {

uint8_t colorByte(float v) {
  // Negated so that NaN, for which v > 0 is false, also gives 0 and never reaches lround.
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> parseHexColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  // An even length keeps text[i + 1] in range below; six digits leave alpha at 255.
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return colorFromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace eng
