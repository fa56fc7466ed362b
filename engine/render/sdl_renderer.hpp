#pragma once
// SDL2 backend: a resizable, HiDPI-aware window that letterboxes the portrait
// canvas, or an offscreen software canvas that needs no display at all (the
// path CI takes for screenshots). It draws; text (SDL2_ttf, a glyph atlas,
// runs of glyphs in one call each) is SdlText's and pictures (SDL2_image,
// placeholders) SdlImages'.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/renderer.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class SdlDrawQueue;
class SdlImages;
class SdlText;

class SdlRenderer : public Renderer {
 public:
  // Opens a window (RendererKind::Window) or an offscreen canvas. Check ok().
  explicit SdlRenderer(const RendererConfig& config);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  RendererKind kind() const override { return kind_; }
  bool drawsPixels() const override { return true; }
  bool hasVsync() const override { return vsync_; }
  double refreshRate() const override { return refreshRate_; }
  SDL_Window* window() const { return window_; }
  // The font file text is drawn with (empty: none was found); the first ask
  // waits for fontconfig's answer if it is still being looked up.
  const std::string& fontPath() const;
  // Its face in the file (a collection holds several).
  int fontFaceIndex() const;
  // Fontconfig offers no font for Chinese: only digits and Latin letters read.
  bool lacksChineseFont() const;
  // Whether glyphs come from the atlas (else one texture per glyph), and
  // whether a run of them draws in one call (not on the software renderer).
  bool usesGlyphAtlas() const;
  bool batchesGlyphs() const;
  // Glyphs rendered by the font library so far: each glyph of each size on
  // its first draw, none for measuring.
  int rasterisedGlyphs() const;
  // Opaque pictures drawn without blending and pictures hidden under them
  // left out; on unless GLIMMER_DRAW_SHORTCUTS=0 (which also leaves SDL's
  // software renderer presenting through a GL texture). The same pixels
  // either way.
  void setDrawShortcuts(bool on);
  bool drawShortcuts() const { return shortcuts_; }
  // A window on SDL's software renderer keeps its frame and redraws only
  // where what is drawn changed (on with the shortcuts); off, or on any
  // other renderer, every frame is drawn whole. The same pixels either way.
  void setKeptFrame(bool on);
  bool keptFrame() const { return keptFrame_; }
  // What the last frame presented: false when nothing in it changed (the
  // window keeps showing the frame before).
  bool presentedLast() const override { return presented_; }
  // Whether the last frame handed over was drawn whole (not kept in part).
  bool drewWholeLast() const;
  void redrawWhole() override;
  // Pictures kept at the size they are drawn at (tests).
  size_t keptScalings() const;

  void beginFrame(Color clearColor) override;
  void endFrame() override;
  TextureInfo texture(const std::string& path) override;
  void drawImage(const std::string& path, const RectF& dst, const ImageDrawOptions& opts) override;
  void drawImageSliced(const std::string& path, const RectF& dst, const SliceBorder& border,
                       Color tint) override;
  void drawRect(const RectF& dst, Color color) override;
  TextLayout layout(std::string_view text, const TextStyle& style, const RectF& box) override;
  bool drawsGlyph(char32_t cp) override;
  void drawText(std::string_view text, const TextStyle& style, const RectF& box) override;
  void drawGlyphs(const TextLayout& layout, Vec2 offset, std::optional<Color> color) override;
  void drawTrail(std::span<const Vec2> points, float headWidth, Color head, Color tail) override;
  void pushClip(const RectF& rect) override;
  void popClip() override;
  bool screenshot(const std::string& pngPath) override;

  // Offscreen canvases: what has been drawn so far (queued drawing done
  // first). Empty (no argb) for a window.
  CanvasPixels pixels();
  // The whole output as it stands (bars included), the frame's queue drawn
  // first: rows of ARGB8888, w x h.
  bool readOutput(std::vector<uint32_t>& argb, int& w, int& h);

 private:
  void applyClip();
  // Hands the frame's queue to SDL.
  void submit();

  RendererKind kind_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* canvas_ = nullptr;  // offscreen target
  bool vsync_ = false;
  double refreshRate_ = kUnknownRefreshRate;
  float drawScale_ = 1;
  bool smooth_ = true;
  bool shortcuts_ = true;
  bool keptFrame_ = false;
  bool keptFrameWanted_ = true;
  bool handedOver_ = false;  // this frame's queue went to SDL (a screenshot)
  bool presented_ = true;
  uint64_t redraws_ = 0;  // windowRedraws() when the frame was last kept
  std::vector<RectF> clips_;
  std::unique_ptr<SdlDrawQueue> queue_;
  std::unique_ptr<SdlText> text_;
  std::unique_ptr<SdlImages> images_;
};

}  // namespace eng
