#pragma once
// A colour as the game's rules write it: red, green, blue, alpha in 0..1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  friend bool operator==(const Color&, const Color&) = default;
  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
};
