#pragma once
// Colour helpers of the renderer over the engine's Color (channels 0..1).
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/math.hpp"

namespace eng {

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};

// Channel as a byte, rounded and clamped.
uint8_t colorByte(float channel);
constexpr Color colorFromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}
constexpr Color mulColor(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }

// "#RRGGBB" or "#RRGGBBAA" (the '#' is optional, hex digits in either case).
// Anything else gives nothing.
std::optional<Color> parseHexColor(std::string_view text);

}  // namespace eng
