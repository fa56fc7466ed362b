#include "engine/render/sdl_text.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <mutex>

#include "engine/log/log.hpp"
#include "engine/platform/sdl_libraries.hpp"
#include "engine/render/sdl_draw_queue.hpp"

namespace eng {

namespace {

int gUsers = 0;
// Why SDL_ttf could not start, for the one line that says text draws as boxes.
std::string gTtfFailure;

SdlDrawQueue::Tint tintOf(Color c) {
  return {colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a)};
}

// Every renderer (the window, a screenshot's canvas) opens the same file:
// the log names it once.
void logFontOnce(const std::string& file) {
  static std::mutex guard;
  static std::string logged;
  std::lock_guard hold(guard);
  if (logged == file) return;
  logged = file;
  Log::info("text: drawing with the font " + file);
}

}  // namespace

void SdlText::acquireLibrary() {
  if (gUsers++ > 0) return;
  gTtfFailure.clear();
  if (TTF_Init() != 0) gTtfFailure = std::string("SDL_ttf init failed: ") + TTF_GetError();
}

void SdlText::releaseLibrary() {
  if (--gUsers == 0) TTF_Quit();
}

std::string findCjkFont() {
  // Fontconfig's own state is shared by every config: two renderers starting
  // at once would look up together.
  static std::mutex lookup;
  std::lock_guard hold(lookup);
  std::string file;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return file;
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* needed = FcCharSetCreate();
  if (pattern && needed) {
    for (char32_t cp : kCjkFontProbe) FcCharSetAddChar(needed, cp);
    for (const char* family : kCjkFontFamilies)
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcPatternAddCharSet(pattern, FC_CHARSET, needed);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    // Sorted, not matched: a configuration may put a bitmap font first for
    // Chinese, and fontconfig's one match would then be a 10-pixel face
    // however large the text.
    FcResult result = FcResultNoMatch;
    FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    int bitmaps = 0;
    for (int i = 0; fonts && i < fonts->nfont && file.empty(); ++i) {
      const FcPattern* font = fonts->fonts[i];
      FcBool scalable = FcFalse, outline = FcFalse;
      FcCharSet* has = nullptr;
      FcChar8* path = nullptr;
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || !has ||
          FcCharSetSubtractCount(needed, has) != 0)
        continue;
      if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable ||
          FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) {
        ++bitmaps;
        continue;
      }
      if (FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
    }
    if (file.empty())
      Log::error(bitmaps > 0 ? "text: fontconfig offers only bitmap fonts for Chinese text (" +
                                   std::to_string(bitmaps) + "), which draw at one size; none is used"
                             : std::string("text: fontconfig offers no scalable font for Chinese text"));
    if (fonts) FcFontSetDestroy(fonts);
  }
  if (needed) FcCharSetDestroy(needed);
  if (pattern) FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}

// Measures from the font's metrics alone: laying a text out (a fitted size
// tries several) rasterises nothing; a glyph is drawn into the atlas at its
// first use on the canvas.
class SdlText::Metrics : public GlyphMetrics {
 public:
  explicit Metrics(SdlText& owner) : owner_(owner) {}
  float advance(char32_t cp, int fontSize) override {
    TTF_Font* f = owner_.font(fontSize);
    if (!f) return fallback_.advance(cp, fontSize);
    const uint64_t key = (uint64_t(uint32_t(fontSize)) << 32) | cp;
    auto it = advances_.find(key);
    if (it != advances_.end()) return it->second;
    int minx, maxx, miny, maxy, adv = 0;
    const float a = TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) == 0 ? float(adv) : 0.0f;
    advances_.emplace(key, a);
    return a;
  }
  float lineHeight(int fontSize) override {
    TTF_Font* f = owner_.font(fontSize);
    return f ? float(TTF_FontLineSkip(f)) : fallback_.lineHeight(fontSize);
  }

 private:
  SdlText& owner_;
  ApproxGlyphMetrics fallback_;
  std::unordered_map<uint64_t, float> advances_;
};

SdlText::SdlText(SDL_Renderer* renderer, SdlDrawQueue& queue, std::string fontPath)
    : renderer_(renderer),
      queue_(queue),
      fontPath_(std::move(fontPath)),
      metrics_(std::make_unique<Metrics>(*this)) {
  const char* atlasSwitch = std::getenv("GLIMMER_TEXT_ATLAS");
  if (renderer_ && !(atlasSwitch && std::string_view(atlasSwitch) == "0")) {
    // SDL's software renderer rasterises geometry on its own terms (a pixel
    // off from its copies): there each glyph stays a copy, from the atlas.
    SDL_RendererInfo info;
    batch_ = SDL_GetRendererInfo(renderer_, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
    // Where a run of glyphs is one call, a text whose glyphs lie on two
    // pages is a call a page change: the late game's texts fit one large page.
    int pageSize = GlyphAtlas::kPageSize;
    if (batch_ && (info.max_texture_width == 0 || info.max_texture_width >= GlyphAtlas::kLargePageSize) &&
        (info.max_texture_height == 0 || info.max_texture_height >= GlyphAtlas::kLargePageSize))
      pageSize = GlyphAtlas::kLargePageSize;
    atlas_ = std::make_unique<GlyphAtlas>(renderer_, pageSize);
  }
  if (fontPath_.empty())
    if (const char* env = std::getenv("GLIMMER_FONT"); env && *env) fontPath_ = env;
  if (fontPath_.empty()) fontLookup_ = std::async(std::launch::async, findCjkFont);
}

SdlText::~SdlText() {
  for (auto& [k, g] : glyphs_)
    if (g.tex) SDL_DestroyTexture(g.tex);
  atlas_.reset();
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

const std::string& SdlText::fontPath() const {
  if (fontLookup_.valid()) fontPath_ = fontLookup_.get();
  return fontPath_;
}

TTF_Font* SdlText::font(int size) {
  auto it = fonts_.find(size);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = nullptr;
  const std::string& file = fontPath();
  if (!file.empty()) f = TTF_OpenFont(file.c_str(), size);
  if (!f && !fontFailed_) {
    fontFailed_ = true;
    std::string why = !gTtfFailure.empty()                     ? gTtfFailure
                      : !file.empty()                          ? file
                      : openSdlLibrary(SdlLibrary::Fontconfig) ? std::string("fontconfig found none")
                                                               : sdlLibraryError(SdlLibrary::Fontconfig);
    Log::error("no font for text, drawing boxes instead: " + why);
  }
  if (f && namesFont_) logFontOnce(file);
  fonts_[size] = f;
  return f;
}

SdlText::Glyph& SdlText::glyph(int size, char32_t cp) {
  uint64_t key = (uint64_t(uint32_t(size)) << 32) | cp;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  TTF_Font* f = font(size);
  if (f && cp != U' ' && renderer_) {
    // Rendered white once; the colour of each use is a modulation.
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    ++rasterised_;
    if (s) {
      g.w = s->w;
      g.h = s->h;
      if (atlas_) {
        GlyphAtlas::Slot slot = atlas_->place(s);
        g.page = slot.page;
        g.x = slot.x;
        g.y = slot.y;
      }
      if (g.page < 0) {
        g.tex = SDL_CreateTextureFromSurface(renderer_, s);
        if (g.tex) SDL_SetTextureBlendMode(g.tex, SDL_BLENDMODE_BLEND);
        if (g.tex) g.id = SdlDrawQueue::newPictureId();
      }
      SDL_FreeSurface(s);
    }
  }
  return glyphs_.emplace(key, g).first->second;
}

GlyphMetrics& SdlText::metrics() { return *metrics_; }

bool SdlText::hasFont() { return font(24) != nullptr; }

TextLayout SdlText::layout(std::string_view text, const TextStyle& style, const RectF& box) {
  return layoutText(text, style, box, *metrics_);
}

void SdlText::draw(const TextLayout& l, Vec2 offset, std::optional<Color> color, RenderStats& stats) {
  if (!renderer_) return;
  stats.glyphs += static_cast<int>(l.glyphs.size());
  if (!font(clampFontSize(l.fontSize))) return drawBoxes(l, offset, color);
  if (atlas_) return drawFromAtlas(l, offset, color, stats);
  for (const PlacedGlyph& pg : l.glyphs) {
    Glyph& g = glyph(clampFontSize(l.fontSize), pg.cp);
    if (!g.tex) continue;
    const Color c = color ? *color : pg.color;
    SDL_FRect d{std::round(pg.x + offset.x), std::round(pg.y + offset.y), float(g.w), float(g.h)};
    SdlDrawQueue::Source own{g.tex};
    own.id = g.id;
    queue_.copy(own, nullptr, d, tintOf(c));
    ++stats.glyphCopies;
  }
}

// No font: a box per glyph keeps the text's place and colour visible.
void SdlText::drawBoxes(const TextLayout& l, Vec2 offset, std::optional<Color> color) {
  const float size = float(l.fontSize);
  for (const PlacedGlyph& pg : l.glyphs) {
    if (pg.cp == U' ') continue;
    const Color c = color ? *color : pg.color;
    SDL_FRect d{pg.x + offset.x + 1, pg.y + offset.y + size * 0.15f, pg.advance - 2, size * 0.9f};
    queue_.fill(d, tintOf(c));
  }
}

void SdlText::drawFromAtlas(const TextLayout& l, Vec2 offset, std::optional<Color> color,
                            RenderStats& stats) {
  for (const PlacedGlyph& pg : l.glyphs) {
    Glyph& g = glyph(clampFontSize(l.fontSize), pg.cp);
    if (!g.tex && g.page < 0) continue;
    const Color c = color ? *color : pg.color;
    SDL_FRect d{std::round(pg.x + offset.x), std::round(pg.y + offset.y), float(g.w), float(g.h)};
    if (g.tex || !batch_) {
      // A copy of its own: a glyph the atlas had no room for, or any glyph
      // on the software renderer.
      SdlDrawQueue::Source from{g.tex ? g.tex : atlas_->pageTexture(g.page)};
      from.id = g.tex ? g.id : atlas_->pageId(g.page);
      SDL_Rect src{g.x, g.y, g.w, g.h};
      queue_.copy(from, g.tex ? nullptr : &src, d, tintOf(c));
      ++stats.glyphCopies;
      continue;
    }
    // Glyphs of one page queued one after another draw in one call.
    const SizeI ps = atlas_->pageSize(g.page);
    const SdlDrawQueue::PageSpot spot{float(g.x) / ps.w, float(g.y) / ps.h, float(g.x + g.w) / ps.w,
                                      float(g.y + g.h) / ps.h};
    if (queue_.glyph(atlas_->pageTexture(g.page), d, spot, tintOf(c))) ++stats.glyphCopies;
  }
}

}  // namespace eng
