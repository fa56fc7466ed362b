#pragma once
// Text on an SDL renderer: the font file, one font per size, glyph metrics
// read from the font without drawing anything, the glyph cache (a glyph is
// rasterised once per size, at its first draw, into the atlas pages) and the
// glyph runs that draw the glyphs of one page in one call.
// GLIMMER_TEXT_ATLAS=0 in the environment keeps one texture per glyph and one
// copy per glyph instead (for comparing the two).
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/glyph_atlas.hpp"
#include "engine/render/renderer.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;

namespace eng {

class SdlDrawQueue;

class SdlText {
 public:
  // SDL_ttf, started once per process however many renderers come and go.
  static void acquireLibrary();
  static void releaseLibrary();

  // `renderer` may be null: texts are then measured and never drawn. An
  // empty font path is $GLIMMER_FONT, else fontconfig's match. Glyphs are
  // drawn through the frame's queue.
  SdlText(SDL_Renderer* renderer, SdlDrawQueue& queue, std::string fontPath);
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  // The font file (empty: none was found); the first ask waits for
  // fontconfig's answer if it is still being looked up.
  const std::string& fontPath() const;
  bool usesAtlas() const { return atlas_ != nullptr; }
  bool batches() const { return batch_; }
  int rasterisedGlyphs() const { return rasterised_; }

  TextLayout layout(std::string_view text, const TextStyle& style, const RectF& box);
  // Draws what layout() placed. Glyphs that share an atlas page gather into
  // a run that stays open for the next text's glyphs; drawing anything else
  // must flushRun() first, so the run keeps its place in the drawing order.
  void draw(const TextLayout& layout, Vec2 offset, std::optional<Color> color, RenderStats& stats);
  void flushRun(RenderStats& stats);
  // A new frame: a run left open is dropped.
  void beginFrame();

 private:
  struct Glyph {
    SDL_Texture* tex = nullptr;  // own texture, without the atlas
    int page = -1;               // or its place in the atlas
    int x = 0, y = 0, w = 0, h = 0;
  };
  class Metrics;

  TTF_Font* font(int size);
  Glyph& glyph(int size, char32_t cp);
  void drawBoxes(const TextLayout& l, Vec2 offset, std::optional<Color> color, RenderStats& stats);
  void drawFromAtlas(const TextLayout& l, Vec2 offset, std::optional<Color> color, RenderStats& stats);

  SDL_Renderer* renderer_;
  SdlDrawQueue& queue_;
  mutable std::string fontPath_;
  // fontconfig's match, looked up on a thread of its own from the start:
  // reading its configuration takes milliseconds the start-up need not wait.
  mutable std::future<std::string> fontLookup_;
  bool fontFailed_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  int rasterised_ = 0;
  std::unique_ptr<GlyphAtlas> atlas_;
  bool batch_ = false;                   // a run of glyphs on one page is one geometry call
  std::vector<SDL_Vertex> runVertices_;  // the glyph run being gathered, on runPage_
  std::vector<int> runIndices_;
  int runPage_ = -1;
  std::unique_ptr<Metrics> metrics_;
};

// The file of a font for Chinese text as fontconfig matches 'sans:lang=zh-cn';
// empty when fontconfig finds nothing.
std::string findCjkFont();

}  // namespace eng
