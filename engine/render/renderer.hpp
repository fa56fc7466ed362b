#pragma once
// The one drawing interface of the engine. Two backends implement it: SDL2
// (a window, or an offscreen software canvas for screenshots) and null (no
// drawing at all, but textures keep their real sizes so layout and hit tests
// match a window). Coordinates are logical canvas pixels (720x1280, origin
// top-left); the SDL window letterboxes the canvas into whatever it is given.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/color.hpp"
#include "engine/render/geometry.hpp"
#include "engine/render/text_layout.hpp"

namespace eng {

// How an image shows only part of itself (a bar filling up, a cool-down).
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct ImageDrawOptions {
  Color tint = kWhite;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;  // 0..1
  int fillOrigin =
      0;  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left
  bool fillClockwise = true;
  float angleDeg = 0;  // clockwise on screen, about the centre of the destination
  bool flipX = false, flipY = false;
};

// Nine-slice borders in sprite pixels: the corners keep their size, the
// edges stretch along one axis and the middle along both.
struct SliceBorder {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
};

struct TextureInfo {
  SizeI size;
  bool placeholder = false;  // no file: a generated shape stands in
};

struct RenderStats {
  int images = 0, texts = 0, glyphs = 0, rects = 0, trails = 0;
  // Draw calls that put glyphs on the canvas: one per glyph, or one per run of
  // glyphs that share an atlas page.
  int glyphCopies = 0;
  // What an SDL renderer handed to SDL when the frame ended: the draw calls
  // a batching renderer makes of it (a run with one texture, blending and
  // clip is one), and how often the texture changed.
  int drawCalls = 0, textureBinds = 0;
  int picturesHidden = 0;  // left out, wholly under an opaque picture drawn later
};

enum class RendererKind { Null, Window, Offscreen };

// Frames a second assumed of a display that does not give its own.
inline constexpr double kUnknownRefreshRate = 60;

// The pixels an offscreen canvas holds so far, read at canvas points.
struct CanvasPixels {
  const uint32_t* argb = nullptr;  // rows of ARGB8888
  int pitch = 0;                   // pixels from one row to the next
  int width = 0, height = 0;       // in pixels
  float scale = 1;                 // pixels per canvas pixel
  // Opaque colour at a canvas point (clamped to the canvas).
  Color at(float x, float y) const {
    const int px = x * scale < 0 ? 0 : int(x * scale) >= width ? width - 1 : int(x * scale);
    const int py = y * scale < 0 ? 0 : int(y * scale) >= height ? height - 1 : int(y * scale);
    const uint32_t v = argb[size_t(py) * size_t(pitch) + size_t(px)];
    return colorFromBytes(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
  }
};

struct RendererConfig {
  RendererKind kind = RendererKind::Null;
  std::string assetRoot;  // folder holding Images/...; paths are given without extension
  std::string fontPath;   // empty: $GLIMMER_FONT, else findCjkFont()'s
  std::string windowTitle = "微光之境";
  // The window's size with fitToDisplay off; with it on, the largest
  // canvas-shaped size within 85 % of the display's usable height, 95 % on
  // a short display (window_placement.hpp). keepWindowPlace opens it where the player left it
  // (the preferences), and keeps a new size or place the player gives it.
  int windowWidth = 450, windowHeight = 800;
  bool fitToDisplay = true;
  bool keepWindowPlace = false;
  bool vsync = true;
  // Offscreen canvases for checks that read colours and need no sharp
  // glyphs: drawn at this fraction of the canvas size (0.25 draws a
  // sixteenth of the pixels), pictures scaled without smoothing.
  float offscreenScale = 1;
  bool smoothScaling = true;
};

class Renderer {
 public:
  Renderer() : serial_(++serialCounter()) {}
  virtual ~Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  // Unique per renderer made in this process: what a component caches from
  // one renderer never answers for another made at the same address.
  uint64_t serial() const { return serial_; }

  virtual RendererKind kind() const = 0;
  // Whether frames become pixels (a window or an offscreen canvas).
  virtual bool drawsPixels() const = 0;
  // Whether the frame loop should draw into it every frame. A headless
  // renderer that nothing reads says no unless told otherwise.
  virtual bool drawsFrames() const { return true; }
  SizeI canvasSize() const { return {kCanvasWidth, kCanvasHeight}; }

  // A window's display: whether presenting waits for its refresh (vsync
  // that really holds), and its refresh rate (kUnknownRefreshRate when the
  // display does not say). What presents nowhere never waits.
  virtual bool hasVsync() const { return false; }
  virtual double refreshRate() const { return kUnknownRefreshRate; }

  virtual void beginFrame(Color clearColor) = 0;
  virtual void endFrame() = 0;  // presents in a window
  // Whether the last endFrame presented a new picture (a renderer that keeps
  // its frame presents nothing when nothing drawn changed).
  virtual bool presentedLast() const { return true; }
  // The next frame is drawn whole, not only where it changed.
  virtual void redrawWhole() {}

  // Size of the sprite at a resource path ("Images/UI/panel"); loads it on first use.
  virtual TextureInfo texture(const std::string& path) = 0;
  virtual void drawImage(const std::string& path, const RectF& dst, const ImageDrawOptions& opts) = 0;
  virtual void drawImageSliced(const std::string& path, const RectF& dst, const SliceBorder& border,
                               Color tint) = 0;
  virtual void drawRect(const RectF& dst, Color color) = 0;
  virtual TextLayout layout(std::string_view text, const TextStyle& style, const RectF& box) = 0;
  // Whether a font it draws with has the character (one none has is drawn
  // as a box); what measures without a font has every one.
  virtual bool drawsGlyph(char32_t) { return true; }
  virtual void drawText(std::string_view text, const TextStyle& style, const RectF& box) = 0;
  // Draws what layout() placed, moved by offset; a colour given replaces
  // every glyph's own (an outline drawn from the text's layout).
  virtual void drawGlyphs(const TextLayout& layout, Vec2 offset, std::optional<Color> color) = 0;
  // A strip through the points, width and colour fading from head (first) to tail.
  virtual void drawTrail(std::span<const Vec2> points, float headWidth, Color head, Color tail) = 0;

  // Clips nest: each push intersects with the current clip.
  virtual void pushClip(const RectF& rect) = 0;
  virtual void popClip() = 0;

  // Writes what has been drawn since beginFrame to a PNG. False, with a log
  // line, when this renderer keeps no pixels or the file cannot be written.
  virtual bool screenshot(const std::string& pngPath) = 0;

  const RenderStats& stats() const { return stats_; }

 protected:
  RenderStats stats_;

 private:
  static uint64_t& serialCounter() {
    static uint64_t n = 0;
    return n;
  }
  uint64_t serial_;
};

// Null and Offscreen never need a display. Window falls back to Offscreen
// when no video device opens, with a log line.
std::unique_ptr<Renderer> makeRenderer(const RendererConfig& config);

// The stable placeholder colour of a path that has no picture.
Color placeholderColor(std::string_view path);
// Width and height from a PNG file's header, without decoding it.
bool readPngSize(const std::string& file, SizeI& out);

}  // namespace eng
