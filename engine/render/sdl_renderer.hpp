#pragma once
// SDL2 backend: a resizable, HiDPI-aware window that letterboxes the portrait
// canvas, or an offscreen software canvas that needs no display at all (the
// path CI takes for screenshots). Sprites come from PNG files through
// SDL2_image, text from SDL2_ttf: each glyph is rendered once per size into
// a glyph atlas, and a text draws its glyphs page by page in one call each.
// GLIMMER_TEXT_ATLAS=0 in the environment keeps one texture per glyph and one
// copy per glyph instead (for comparing the two).
#include <future>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/glyph_atlas.hpp"
#include "engine/render/renderer.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;

namespace eng {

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
  // Presenting waits for the display refresh; otherwise the pacer caps the rate.
  bool hasVsync() const { return vsync_; }
  SDL_Window* window() const { return window_; }
  // The font file text is drawn with (empty: none was found); the first ask
  // waits for fontconfig's answer if it is still being looked up.
  const std::string& fontPath() const;
  // Whether glyphs come from the atlas (else one texture per glyph), and
  // whether a run of them draws in one call (not on the software renderer).
  bool usesGlyphAtlas() const { return atlas_ != nullptr; }
  bool batchesGlyphs() const { return batchGlyphs_; }
  // Glyphs rendered by the font library so far: each glyph of each size on
  // its first draw, none for measuring.
  int rasterisedGlyphs() const { return rasterisedGlyphs_; }

  void beginFrame(Color clearColor) override;
  void endFrame() override;
  TextureInfo texture(const std::string& path) override;
  void drawImage(const std::string& path, const RectF& dst, const ImageDrawOptions& opts) override;
  void drawImageSliced(const std::string& path, const RectF& dst, const SliceBorder& border,
                       Color tint) override;
  void drawRect(const RectF& dst, Color color) override;
  TextLayout layout(std::string_view text, const TextStyle& style, const RectF& box) override;
  void drawText(std::string_view text, const TextStyle& style, const RectF& box) override;
  void drawGlyphs(const TextLayout& layout, Vec2 offset, std::optional<Color> color) override;
  void drawTrail(std::span<const Vec2> points, float headWidth, Color head, Color tail) override;
  void pushClip(const RectF& rect) override;
  void popClip() override;
  bool screenshot(const std::string& pngPath) override;

  // Offscreen canvases: what has been drawn so far (queued drawing done
  // first). Empty (no argb) for a window.
  CanvasPixels pixels();

 private:
  struct Texture {
    SDL_Texture* tex = nullptr;
    TextureInfo info;
  };
  struct Glyph {
    SDL_Texture* tex = nullptr;  // own texture, without the atlas
    int page = -1;               // or its place in the atlas
    int x = 0, y = 0, w = 0, h = 0;
  };
  class Metrics;

  Texture& loadTexture(const std::string& path);
  SDL_Texture* makePlaceholder(const std::string& path);
  TTF_Font* font(int size);
  Glyph& glyph(int size, char32_t cp);
  void applyClip();
  void drawGlyphBoxes(const TextLayout& l, Vec2 offset, std::optional<Color> color);
  void drawGlyphsFromAtlas(const TextLayout& l, Vec2 offset, std::optional<Color> color);
  // Hands the gathered glyph run to SDL; everything else drawn calls it first,
  // so the run keeps its place in the drawing order.
  void flushGlyphRun();

  RendererKind kind_;
  std::string assetRoot_;
  mutable std::string fontPath_;
  // fontconfig's match, looked up on a thread of its own from the start:
  // reading its configuration takes milliseconds the start-up need not wait.
  mutable std::future<std::string> fontLookup_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* canvas_ = nullptr;  // offscreen target
  bool vsync_ = false;
  bool fontFailed_ = false;
  float drawScale_ = 1;
  bool smooth_ = true;
  std::unordered_map<std::string, Texture> textures_;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::unique_ptr<GlyphAtlas> atlas_;
  int rasterisedGlyphs_ = 0;
  bool batchGlyphs_ = false;             // a run of glyphs on one page is one geometry call
  std::vector<SDL_Vertex> runVertices_;  // the glyph run being gathered, on runPage_
  int runPage_ = -1;
  std::vector<int> runIndices_;
  std::vector<RectF> clips_;
  std::unique_ptr<Metrics> metrics_;
};

// The file of a font for Chinese text as fontconfig matches 'sans:lang=zh-cn';
// empty when fontconfig finds nothing.
std::string findCjkFont();

// A picture file read through SDL2_image (opened at the first call); null when
// the file or the library cannot be read. The caller frees the surface.
SDL_Surface* loadImageFile(const std::string& file);

}  // namespace eng
