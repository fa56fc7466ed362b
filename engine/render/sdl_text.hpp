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
typedef struct _FcCharSet FcCharSet;

namespace eng {

class SdlDrawQueue;

// One face of a font file: a collection (.ttc) holds several, and the one
// fontconfig chose is the one its index names.
struct FontFace {
  std::string file;  // empty: none
  int index = 0;
  bool operator==(const FontFace&) const = default;
};

// Fontconfig's sorted answer for the game's texts: the face they are drawn
// with, and the scalable faces after it in order, each with the characters
// fontconfig says it has, for the characters that face lacks.
class FontChoice {
 public:
  FontChoice() = default;
  ~FontChoice();
  FontChoice(const FontChoice&) = delete;
  FontChoice& operator=(const FontChoice&) = delete;

  // The first scalable face that has every kCjkFontProbe glyph; where none
  // has (chinese false), the first scalable face of the answer, which draws
  // the digits and Latin letters. Empty where fontconfig offers none.
  FontFace face;
  bool chinese = false;

  size_t fallbackCount() const { return fallbacks_.size(); }
  const FontFace& fallback(size_t i) const { return fallbacks_[i].face; }
  bool fallbackHas(size_t i, char32_t cp) const;

 private:
  friend std::shared_ptr<const FontChoice> findFonts();
  struct Fallback {
    FontFace face;
    FcCharSet* chars;  // a reference of its own
  };
  std::vector<Fallback> fallbacks_;
};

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

  // The font file and face texts are drawn with (empty: none was found);
  // the first ask waits for fontconfig's answer if it is still being looked up.
  const std::string& fontPath() const { return face().file; }
  const FontFace& face() const;
  // Fontconfig was asked and offers no font for Chinese (the texts draw
  // their digits and Latin letters, and boxes for the rest).
  bool lacksChinese() const;
  // Whether some font draws the character (blanks need none); one that none
  // has is drawn as a box.
  bool drawsGlyph(char32_t cp);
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
    int dy = 0;        // a fallback face's glyph, moved onto the text's baseline
    bool box = false;  // no font has it
  };
  class Metrics;
  static constexpr int kNoFace = -1;

  // The font of a face (0: the text's own, then the fallbacks in the order
  // first needed) at a size; null when it does not open.
  TTF_Font* font(int size) { return font(0, size); }
  TTF_Font* font(int face, int size);
  // The face that draws the character (kNoFace: none), settled at its first use.
  int faceFor(char32_t cp, int size);
  const FontChoice* choice();
  Glyph& glyph(int size, char32_t cp);
  void drawBox(const PlacedGlyph& pg, int fontSize, Vec2 offset, std::optional<Color> color);
  void drawFromAtlas(const TextLayout& l, Vec2 offset, std::optional<Color> color, RenderStats& stats);

  SDL_Renderer* renderer_;
  SdlDrawQueue& queue_;
  mutable FontFace face_;
  // fontconfig's answer, looked up on a thread of its own from the start:
  // reading its configuration takes milliseconds the start-up need not wait.
  // A font named by the caller asks it only for a character the font lacks.
  mutable std::future<std::shared_ptr<const FontChoice>> fontLookup_;
  mutable std::shared_ptr<const FontChoice> choice_;
  bool lookedUp_ = false;  // the face is fontconfig's
  bool fontFailed_ = false;
  bool namesFont_ = true;
  std::vector<FontFace> faces_;  // [0] is face_ once known
  std::vector<bool> facesFailed_;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;  // (face, size)
  std::unordered_map<char32_t, int> faceOf_;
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

// Fontconfig's answer for texts in Chinese, sorted by kCjkFontFamilies;
// fontconfig's bitmap fonts are passed over. A line in the log when it offers
// no scalable font that has every kCjkFontProbe glyph. Never null.
std::shared_ptr<const FontChoice> findFonts();
// The face of findFonts() that draws Chinese (empty where none does).
FontFace findCjkFont();

}  // namespace eng
