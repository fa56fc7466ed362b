#pragma once
// Text on an SDL renderer: the font file, one font per size, glyph metrics
// read from the font without drawing anything, the glyph cache (a glyph is
// rasterised once per size, at its first draw, into the atlas pages); the
// draw queue joins the glyphs of one page into runs drawn in one call each.
// GLIMMER_TEXT_ATLAS=0 in the environment keeps one texture per glyph and one
// copy per glyph instead (for comparing the two).
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/glyph_atlas.hpp"
#include "engine/render/renderer.hpp"

struct SDL_Renderer;
struct SDL_Texture;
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
  // Off: opening the font says nothing (a box shown before the game's log
  // is open keeps its stderr to the one line that says why it stands).
  void setNamesFontInLog(bool on) { namesFont_ = on; }
  bool usesAtlas() const { return atlas_ != nullptr; }
  bool batches() const { return batch_; }
  int rasterisedGlyphs() const { return rasterised_; }

  TextLayout layout(std::string_view text, const TextStyle& style, const RectF& box);
  // The font's own advances and line heights (a stand-in's without a font).
  GlyphMetrics& metrics();
  // Whether the font file opens (it is opened, at one size, to answer).
  bool hasFont();
  // Draws what layout() placed, through the queue: glyphs that share an atlas
  // page join the run of glyphs queued just before them, the last text's too.
  void draw(const TextLayout& layout, Vec2 offset, std::optional<Color> color, RenderStats& stats);

 private:
  struct Glyph {
    SDL_Texture* tex = nullptr;  // own texture, without the atlas
    uint32_t id = 0;             // the own texture's
    int page = -1;               // or its place in the atlas
    int x = 0, y = 0, w = 0, h = 0;
  };
  class Metrics;

  TTF_Font* font(int size);
  Glyph& glyph(int size, char32_t cp);
  void drawBoxes(const TextLayout& l, Vec2 offset, std::optional<Color> color);
  void drawFromAtlas(const TextLayout& l, Vec2 offset, std::optional<Color> color, RenderStats& stats);

  SDL_Renderer* renderer_;
  SdlDrawQueue& queue_;
  mutable std::string fontPath_;
  // fontconfig's match, looked up on a thread of its own from the start:
  // reading its configuration takes milliseconds the start-up need not wait.
  mutable std::future<std::string> fontLookup_;
  bool fontFailed_ = false;
  bool namesFont_ = true;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  int rasterised_ = 0;
  std::unique_ptr<GlyphAtlas> atlas_;
  bool batch_ = false;  // a run of glyphs on one page is one geometry call
  std::unique_ptr<Metrics> metrics_;
};

// Families looked for first, in order: the one the package installs with
// the game, then others that draw Chinese well; any sans font for Chinese
// after them.
inline constexpr const char* kCjkFontFamilies[] = {"WenQuanYi Micro Hei", "WenQuanYi Zen Hei",
                                                   "Noto Sans CJK SC", "sans-serif"};
// Characters of the game's texts a font must have to be used.
inline constexpr std::u32string_view kCjkFontProbe = U"微光之境开始游戏升级金币0123456789";

// The file of a scalable outline font that has every kCjkFontProbe glyph,
// preferring kCjkFontFamilies; fontconfig's bitmap fonts are passed over.
// Empty (with a log line) when fontconfig offers none.
std::string findCjkFont();

}  // namespace eng
