#include "engine/render/sdl_text.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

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

// Every renderer (the window, a screenshot's canvas) opens the same faces:
// the log names each once.
void logFontOnce(const FontFace& face, const std::string& why) {
  static std::mutex guard;
  static std::set<std::pair<std::string, int>> logged;
  std::lock_guard hold(guard);
  if (!logged.emplace(face.file, face.index).second) return;
  Log::info("text: drawing with the font " + face.file + ", face " + std::to_string(face.index) + why);
}

std::string codePoint(char32_t cp) {
  char out[16];
  std::snprintf(out, sizeof out, "U+%04X", unsigned(cp));
  return out;
}

// Blanks are drawn as space; no font need have them.
bool isBlank(char32_t cp) { return cp <= U' ' || cp == 0x7F || cp == 0xA0 || cp == 0x3000 || cp == 0x200B; }

}  // namespace

void SdlText::acquireLibrary() {
  if (gUsers++ > 0) return;
  gTtfFailure.clear();
  if (TTF_Init() != 0) gTtfFailure = std::string("SDL_ttf init failed: ") + TTF_GetError();
}

void SdlText::releaseLibrary() {
  if (--gUsers == 0) TTF_Quit();
}

FontChoice::~FontChoice() {
  for (Fallback& f : fallbacks_) FcCharSetDestroy(f.chars);
}

bool FontChoice::fallbackHas(size_t i, char32_t cp) const {
  return FcCharSetHasChar(fallbacks_[i].chars, cp) == FcTrue;
}

std::shared_ptr<const FontChoice> findFonts() {
  // Fontconfig's own state is shared by every config: two renderers starting
  // at once would look up together.
  static std::mutex lookup;
  std::lock_guard hold(lookup);
  auto choice = std::make_shared<FontChoice>();
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return choice;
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
    // however large the text. The faces after the chosen one, in this order,
    // draw what it lacks.
    FcResult result = FcResultNoMatch;
    FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    int bitmaps = 0;
    std::set<std::pair<std::string, int>> seen;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
      const FcPattern* font = fonts->fonts[i];
      FcBool scalable = FcFalse, outline = FcFalse;
      FcCharSet* has = nullptr;
      FcChar8* path = nullptr;
      int index = 0;
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || !has ||
          FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch || !path)
        continue;
      if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
      const bool all = FcCharSetSubtractCount(needed, has) == 0;
      if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable ||
          FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) {
        bitmaps += all;
        continue;
      }
      FontFace face{reinterpret_cast<const char*>(path), index};
      if (!seen.emplace(face.file, face.index).second) continue;
      if (all && !choice->chinese) {
        choice->face = face;
        choice->chinese = true;
      }
      choice->fallbacks_.push_back({std::move(face), FcCharSetCopy(has)});
    }
    if (!choice->chinese) {
      std::string line = bitmaps > 0
                             ? "text: fontconfig offers only bitmap fonts for Chinese text (" +
                                   std::to_string(bitmaps) + "), which draw at one size; none is used"
                             : std::string("text: fontconfig offers no scalable font for Chinese text");
      if (!choice->fallbacks_.empty()) {
        // Its digits and Latin letters still read: they come from the first scalable font.
        choice->face = choice->fallbacks_.front().face;
        line += "; digits and Latin letters are drawn with " + choice->face.file +
                ", Chinese as boxes (install fonts-wqy-microhei)";
      }
      // Every renderer asks (the window, a box, the layout check's, a
      // screenshot's canvas): one line says it for one answer.
      static std::set<std::string> said;
      std::string answer = line;
      for (const FontChoice::Fallback& f : choice->fallbacks_) answer += '\n' + f.face.file;
      if (said.insert(answer).second) Log::error(line);
    }
    if (fonts) FcFontSetDestroy(fonts);
  }
  if (needed) FcCharSetDestroy(needed);
  if (pattern) FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return choice;
}

FontFace findCjkFont() {
  const std::shared_ptr<const FontChoice> fonts = findFonts();
  return fonts->chinese ? fonts->face : FontFace{};
}

// Measures from the font's metrics alone: laying a text out (a fitted size
// tries several) rasterises nothing; a glyph is drawn into the atlas at its
// first use on the canvas. A character is measured in the face that draws it.
class SdlText::Metrics : public GlyphMetrics {
 public:
  explicit Metrics(SdlText& owner) : owner_(owner) {}
  float advance(char32_t cp, int fontSize) override {
    const uint64_t key = (uint64_t(uint32_t(fontSize)) << 32) | cp;
    auto it = advances_.find(key);
    if (it != advances_.end()) return it->second;
    const int face = owner_.faceFor(cp, fontSize);
    TTF_Font* f = face == kNoFace ? nullptr : owner_.font(face, fontSize);
    float a = 0;
    int minx, maxx, miny, maxy, adv = 0;
    if (!f) {
      // The box drawn in its place keeps a glyph's width.
      a = fallback_.advance(cp, fontSize);
    } else if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) {
      a = float(adv);
    }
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
      face_{std::move(fontPath), 0},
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
  if (face_.file.empty())
    if (const char* env = std::getenv("GLIMMER_FONT"); env && *env) face_.file = env;
  lookedUp_ = face_.file.empty();
  if (lookedUp_) fontLookup_ = std::async(std::launch::async, findFonts);
}

SdlText::~SdlText() {
  for (auto& [k, g] : glyphs_)
    if (g.tex) SDL_DestroyTexture(g.tex);
  atlas_.reset();
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

const FontFace& SdlText::face() const {
  if (fontLookup_.valid()) {
    choice_ = fontLookup_.get();
    face_ = choice_->face;
  }
  return face_;
}

bool SdlText::lacksChinese() const {
  face();
  return lookedUp_ && !choice_->chinese;
}

const FontChoice* SdlText::choice() {
  face();
  if (!choice_) choice_ = findFonts();
  return choice_.get();
}

TTF_Font* SdlText::font(int face, int size) {
  auto it = fonts_.find({face, size});
  if (it != fonts_.end()) return it->second;
  if (faces_.empty()) {
    faces_.push_back(this->face());
    facesFailed_.push_back(false);
  }
  const FontFace& file = faces_[size_t(face)];
  TTF_Font* f = nullptr;
  if (!file.file.empty() && !facesFailed_[size_t(face)]) {
    f = TTF_OpenFontIndex(file.file.c_str(), size, file.index);
    // A face that does not open at one size opens at none.
    if (!f) facesFailed_[size_t(face)] = true;
  }
  if (face == 0 && !f && !fontFailed_) {
    fontFailed_ = true;
    std::string why = !gTtfFailure.empty()                     ? gTtfFailure
                      : !file.file.empty()                     ? file.file
                      : openSdlLibrary(SdlLibrary::Fontconfig) ? std::string("fontconfig found none")
                                                               : sdlLibraryError(SdlLibrary::Fontconfig);
    Log::error("no font for text, drawing boxes instead: " + why);
  }
  if (f && face == 0 && namesFont_) logFontOnce(file, "");
  fonts_[{face, size}] = f;
  return f;
}

int SdlText::faceFor(char32_t cp, int size) {
  auto it = faceOf_.find(cp);
  if (it != faceOf_.end()) return it->second;
  int face = kNoFace;
  if (TTF_Font* own = font(0, size); own && TTF_GlyphIsProvided32(own, cp)) face = 0;
  const FontChoice* fonts = face == kNoFace && !isBlank(cp) ? choice() : nullptr;
  for (size_t i = 0; fonts && i < fonts->fallbackCount() && face == kNoFace; ++i) {
    const FontFace& candidate = fonts->fallback(i);
    if (candidate == faces_[0] || !fonts->fallbackHas(i, cp)) continue;
    int slot = int(std::find(faces_.begin(), faces_.end(), candidate) - faces_.begin());
    if (slot == int(faces_.size())) {
      faces_.push_back(candidate);
      facesFailed_.push_back(false);
    }
    if (TTF_Font* f = font(slot, size); f && TTF_GlyphIsProvided32(f, cp)) {
      face = slot;
      if (namesFont_)
        logFontOnce(candidate,
                    " for the characters " +
                        (faces_[0].file.empty() ? std::string("no font has") : faces_[0].file + " lacks") +
                        " (first " + codePoint(cp) + ")");
    }
  }
  faceOf_.emplace(cp, face);
  return face;
}

bool SdlText::drawsGlyph(char32_t cp) { return isBlank(cp) || faceFor(cp, 24) != kNoFace; }

SdlText::Glyph& SdlText::glyph(int size, char32_t cp) {
  uint64_t key = (uint64_t(uint32_t(size)) << 32) | cp;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  const int face = isBlank(cp) ? kNoFace : faceFor(cp, size);
  g.box = face == kNoFace && !isBlank(cp);
  TTF_Font* f = face == kNoFace ? nullptr : font(face, size);
  if (f && renderer_) {
    // Another face's glyph sits on the text's baseline: its surface's top is
    // its own ascent above it.
    if (TTF_Font* own = face != 0 ? font(0, size) : nullptr) g.dy = TTF_FontAscent(own) - TTF_FontAscent(f);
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
  const int size = clampFontSize(l.fontSize);
  if (atlas_) return drawFromAtlas(l, offset, color, stats);
  for (const PlacedGlyph& pg : l.glyphs) {
    Glyph& g = glyph(size, pg.cp);
    if (g.box) drawBox(pg, size, offset, color);
    if (!g.tex) continue;
    const Color c = color ? *color : pg.color;
    SDL_FRect d{std::round(pg.x + offset.x), std::round(pg.y + offset.y) + float(g.dy), float(g.w),
                float(g.h)};
    SdlDrawQueue::Source own{g.tex};
    own.id = g.id;
    queue_.copy(own, nullptr, d, tintOf(c));
    ++stats.glyphCopies;
  }
}

// A glyph no font has: a box keeps its place and colour visible.
void SdlText::drawBox(const PlacedGlyph& pg, int fontSize, Vec2 offset, std::optional<Color> color) {
  const float size = float(fontSize);
  if (pg.advance <= 2) return;
  const Color c = color ? *color : pg.color;
  SDL_FRect d{pg.x + offset.x + 1, pg.y + offset.y + size * 0.15f, pg.advance - 2, size * 0.9f};
  queue_.fill(d, tintOf(c));
}

void SdlText::drawFromAtlas(const TextLayout& l, Vec2 offset, std::optional<Color> color,
                            RenderStats& stats) {
  const int size = clampFontSize(l.fontSize);
  for (const PlacedGlyph& pg : l.glyphs) {
    Glyph& g = glyph(size, pg.cp);
    if (g.box) drawBox(pg, size, offset, color);
    if (!g.tex && g.page < 0) continue;
    const Color c = color ? *color : pg.color;
    SDL_FRect d{std::round(pg.x + offset.x), std::round(pg.y + offset.y) + float(g.dy), float(g.w),
                float(g.h)};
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
