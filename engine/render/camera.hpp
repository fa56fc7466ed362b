#pragma once
// The world camera: orthographic, 100 canvas pixels to one world unit, looking
// at `position` in the centre of the canvas. World y grows upwards.
#include "engine/render/geometry.hpp"

namespace eng {

inline constexpr float kPixelsPerUnit = 100;

struct WorldCamera {
  Vec2 position{0, 0};
  float pixelsPerUnit = kPixelsPerUnit;
  float pixelWidth = kCanvasWidth;
  float pixelHeight = kCanvasHeight;

  // Screen point as floating texts use it: canvas pixels, origin bottom-left, y up.
  Vec2 worldToScreenPoint(Vec2 world) const {
    return {(world.x - position.x) * pixelsPerUnit + pixelWidth * 0.5f,
            (world.y - position.y) * pixelsPerUnit + pixelHeight * 0.5f};
  }
  Vec2 screenToWorldPoint(Vec2 screen) const {
    return {(screen.x - pixelWidth * 0.5f) / pixelsPerUnit + position.x,
            (screen.y - pixelHeight * 0.5f) / pixelsPerUnit + position.y};
  }
  // Viewport point: 0..1 across the canvas, origin bottom-left.
  Vec2 worldToViewportPoint(Vec2 world) const {
    Vec2 s = worldToScreenPoint(world);
    return {s.x / pixelWidth, s.y / pixelHeight};
  }
  // Where the renderer draws a world point (origin top-left, y down).
  Vec2 worldToCanvas(Vec2 world) const {
    Vec2 s = worldToScreenPoint(world);
    return {s.x, pixelHeight - s.y};
  }
};

// Screen points (y up) and renderer canvas points (y down) of the same pixel.
inline Vec2 screenToCanvas(Vec2 screen) { return {screen.x, kCanvasHeight - screen.y}; }
inline Vec2 canvasToScreen(Vec2 canvas) { return {canvas.x, kCanvasHeight - canvas.y}; }

}  // namespace eng
