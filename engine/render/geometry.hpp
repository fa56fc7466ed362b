#pragma once
// Plain 2D value types of the renderer (vectors are the engine's Vec2). Renderer coordinates are canvas
// pixels with the origin at the top-left corner and y growing downwards.
#include "engine/core/math.hpp"

namespace eng {

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  bool empty() const { return !(w > 0) || !(h > 0); }
  RectF intersect(const RectF& o) const {
    float l = x > o.x ? x : o.x, t = y > o.y ? y : o.y;
    float r = (x + w) < (o.x + o.w) ? (x + w) : (o.x + o.w);
    float b = (y + h) < (o.y + o.h) ? (y + h) : (o.y + o.h);
    if (r < l) r = l;
    if (b < t) b = t;
    return {l, t, r - l, b - t};
  }
  bool operator==(const RectF&) const = default;
};

struct SizeI {
  int w = 0, h = 0;
  bool operator==(const SizeI&) const = default;
};

// The portrait logical canvas every layout is authored for.
inline constexpr int kCanvasWidth = 720;
inline constexpr int kCanvasHeight = 1280;
// The least font size a text is written at or fitted down to, in canvas
// pixels (the layout check's "small" fault); the smallest window is sized
// from it.
inline constexpr int kReadableFontSize = 18;

}  // namespace eng
