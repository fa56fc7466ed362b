#include "engine/render/sdl_renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/shared_library.hpp"
#include "engine/log/log.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/window_placement.hpp"

namespace eng {

namespace {

// SDL2_image's functions. It is opened at run time, so that a run that draws
// nothing (headless, --help) never loads it and the many image formats it
// brings; without it pictures draw as placeholders (said once).
struct ImageApi {
  decltype(::IMG_Init)* init = nullptr;
  decltype(::IMG_Quit)* quit = nullptr;
  decltype(::IMG_Load)* load = nullptr;
  decltype(::IMG_SavePNG)* savePng = nullptr;
  bool tried = false;
  bool bound = false;
  bool initialised = false;
};

// Never destroyed, as a renderer held in another file's static may be
// destroyed after this file's statics.
SharedLibrary& imageLibrary() {
  static SharedLibrary& library = *new SharedLibrary("libSDL2_image-2.0.so.0", "GLIMMER_IMAGE_LIBRARY");
  return library;
}

ImageApi& imageState() {
  static ImageApi& api = *new ImageApi;
  return api;
}

// SDL_ttf and SDL_image are initialised once per process however many
// renderers come and go (tests open several).
int gLibraryUsers = 0;

// SDL2_image, loaded and set up for PNG at the first picture; null without it.
const ImageApi* imageApi() {
  ImageApi& a = imageState();
  if (!a.tried) {
    a.tried = true;
    SharedLibrary& lib = imageLibrary();
    if (lib.open()) {
      a.init = lib.function<decltype(::IMG_Init)>("IMG_Init");
      a.quit = lib.function<decltype(::IMG_Quit)>("IMG_Quit");
      a.load = lib.function<decltype(::IMG_Load)>("IMG_Load");
      a.savePng = lib.function<decltype(::IMG_SavePNG)>("IMG_SavePNG");
    }
    a.bound = lib.isOpen();
    if (!a.bound)
      Log::error("render: " + lib.fileName() + " cannot be loaded (" + lib.error() +
                 "); pictures draw as placeholders");
  }
  if (!a.bound) return nullptr;
  if (!a.initialised && gLibraryUsers > 0) {
    a.initialised = true;
    if ((a.init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
      Log::error(std::string("SDL_image init failed: ") + IMG_GetError());
  }
  return &a;
}

bool acquireLibraries() {
  if (gLibraryUsers++ > 0) return true;
  if (TTF_Init() != 0) Log::error(std::string("SDL_ttf init failed: ") + TTF_GetError());
  // Loads while the window comes up; the first picture waits for the rest.
  if (!imageState().tried) imageLibrary().preload();
  return true;
}

void releaseLibraries() {
  if (--gLibraryUsers > 0) return;
  ImageApi& image = imageState();
  if (image.initialised) {
    image.quit();
    image.initialised = false;
  }
  TTF_Quit();
}

SDL_FRect toSdl(const RectF& r) { return {r.x, r.y, r.w, r.h}; }

SDL_Color toSdlColor(Color c) { return {colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a)}; }

float clamp01(float v) { return !(v > 0) ? 0 : v > 1 ? 1 : v; }

}  // namespace

SDL_Surface* loadImageFile(const std::string& file) {
  const ImageApi* api = imageApi();
  return api ? api->load(file.c_str()) : nullptr;
}

std::string findCjkFont() {
  std::string file;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans:lang=zh-cn"));
  if (pattern) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
      FcChar8* path = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return file;
}

class SdlRenderer::Metrics : public GlyphMetrics {
 public:
  explicit Metrics(SdlRenderer& owner) : owner_(owner) {}
  float advance(char32_t cp, int fontSize) override {
    if (!owner_.font(fontSize)) return fallback_.advance(cp, fontSize);
    return owner_.glyph(fontSize, cp).advance;
  }
  float lineHeight(int fontSize) override {
    TTF_Font* f = owner_.font(fontSize);
    return f ? float(TTF_FontLineSkip(f)) : fallback_.lineHeight(fontSize);
  }

 private:
  SdlRenderer& owner_;
  ApproxGlyphMetrics fallback_;
};

SdlRenderer::SdlRenderer(const RendererConfig& config)
    : kind_(config.kind),
      assetRoot_(config.assetRoot),
      fontPath_(config.fontPath),
      drawScale_(config.offscreenScale > 0 && config.offscreenScale <= 1 ? config.offscreenScale : 1),
      smooth_(config.smoothScaling) {
  metrics_ = std::make_unique<Metrics>(*this);
  acquireLibraries();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (kind_ == RendererKind::Window) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::error(std::string("no video device, drawing offscreen: ") + SDL_GetError());
      kind_ = RendererKind::Offscreen;
    } else {
      window_ = openGameWindow(config);
      if (window_) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      }
      if (!renderer_) {
        Log::error(std::string("window could not open, drawing offscreen: ") + SDL_GetError());
        if (window_) {
          keepWindowPlace(window_);
          SDL_DestroyWindow(window_);
        }
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        kind_ = RendererKind::Offscreen;
      } else {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0)
          vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        // The canvas keeps its aspect: bars fill the rest of a resized window,
        // and pointer events arrive in canvas pixels.
        SDL_RenderSetLogicalSize(renderer_, kCanvasWidth, kCanvasHeight);
        // SDL starts with text input on; only a focused input field wants it
        // (and the input method window that comes with it).
        SDL_StopTextInput();
      }
    }
  }
  if (kind_ == RendererKind::Offscreen) {
    canvas_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, int(kCanvasWidth * drawScale_)),
                                             std::max(1, int(kCanvasHeight * drawScale_)), 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    if (canvas_) renderer_ = SDL_CreateSoftwareRenderer(canvas_);
    if (!renderer_) Log::error(std::string("offscreen canvas could not be made: ") + SDL_GetError());
  }
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  const char* atlasSwitch = std::getenv("GLIMMER_TEXT_ATLAS");
  if (renderer_ && !(atlasSwitch && std::string_view(atlasSwitch) == "0")) {
    atlas_ = std::make_unique<GlyphAtlas>(renderer_);
    // SDL's software renderer rasterises geometry on its own terms (a pixel
    // off from its copies): there each glyph stays a copy, from the atlas.
    SDL_RendererInfo info;
    batchGlyphs_ = SDL_GetRendererInfo(renderer_, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
  }
  if (fontPath_.empty())
    if (const char* env = std::getenv("GLIMMER_FONT"); env && *env) fontPath_ = env;
  if (fontPath_.empty()) fontLookup_ = std::async(std::launch::async, findCjkFont);
}

const std::string& SdlRenderer::fontPath() const {
  if (fontLookup_.valid()) fontPath_ = fontLookup_.get();
  return fontPath_;
}

SdlRenderer::~SdlRenderer() {
  for (auto& [k, g] : glyphs_)
    if (g.tex) SDL_DestroyTexture(g.tex);
  atlas_.reset();
  for (auto& [k, t] : textures_)
    if (t.tex) SDL_DestroyTexture(t.tex);
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (canvas_) SDL_FreeSurface(canvas_);
  if (window_) {
    keepWindowPlace(window_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  releaseLibraries();
}

void SdlRenderer::beginFrame(Color c) {
  runVertices_.clear();
  runIndices_.clear();
  stats_ = {};
  clips_.clear();
  if (!renderer_) return;
  if (!window_ && drawScale_ != 1) SDL_RenderSetScale(renderer_, drawScale_, drawScale_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a));
  SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
  flushGlyphRun();
  if (renderer_ && window_) SDL_RenderPresent(renderer_);
}

SDL_Texture* SdlRenderer::makePlaceholder(const std::string& path) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, kPlaceholderSize, kPlaceholderSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  Color c = placeholderColor(path);
  Uint32 fill = SDL_MapRGBA(s->format, colorByte(c.r), colorByte(c.g), colorByte(c.b), 255);
  Uint32 edge = SDL_MapRGBA(s->format, colorByte(c.r) / 2, colorByte(c.g) / 2, colorByte(c.b) / 2, 255);
  Uint32 none = SDL_MapRGBA(s->format, 0, 0, 0, 0);
  SDL_LockSurface(s);
  const float r = kPlaceholderSize / 2.0f, corner = 10;
  for (int y = 0; y < kPlaceholderSize; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < kPlaceholderSize; ++x) {
      // A rounded square with a darker rim and a diagonal cross: plainly a stand-in.
      float dx = std::fabs(x + 0.5f - r) - (r - corner), dy = std::fabs(y + 0.5f - r) - (r - corner);
      float d = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
      bool inside = d <= corner;
      bool rim = inside &&
                 (d > corner - 3 || x < 3 || y < 3 || x >= kPlaceholderSize - 3 || y >= kPlaceholderSize - 3);
      bool cross = std::abs(x - y) < 2 || std::abs(x + y - (kPlaceholderSize - 1)) < 2;
      row[x] = !inside ? none : (rim || cross) ? edge : fill;
    }
  }
  SDL_UnlockSurface(s);
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  return tex;
}

SdlRenderer::Texture& SdlRenderer::loadTexture(const std::string& path) {
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second;
  Texture t;
  if (renderer_) {
    std::string file = resolveImageFile(assetRoot_, path);
    const ImageApi* image = imageApi();
    SDL_Surface* s = image ? image->load(file.c_str()) : nullptr;
    if (s) {
      t.tex = SDL_CreateTextureFromSurface(renderer_, s);
      t.info.size = {s->w, s->h};
      SDL_FreeSurface(s);
    }
    if (!t.tex) {
      t.tex = makePlaceholder(path);
      t.info = {{kPlaceholderSize, kPlaceholderSize}, true};
    }
    if (t.tex) SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    if (t.tex && !smooth_) SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeNearest);
  } else {
    t.info = {{kPlaceholderSize, kPlaceholderSize}, true};
  }
  return textures_.emplace(path, t).first->second;
}

TextureInfo SdlRenderer::texture(const std::string& path) { return loadTexture(path).info; }

void SdlRenderer::drawImage(const std::string& path, const RectF& dst, const ImageDrawOptions& o) {
  flushGlyphRun();
  ++stats_.images;
  Texture& t = loadTexture(path);
  if (!t.tex || dst.empty()) return;
  SDL_SetTextureColorMod(t.tex, colorByte(o.tint.r), colorByte(o.tint.g), colorByte(o.tint.b));
  SDL_SetTextureAlphaMod(t.tex, colorByte(o.tint.a));
  const float tw = float(t.info.size.w), th = float(t.info.size.h);
  const float amount = o.fillMethod == FillMethod::None ? 1 : clamp01(o.fillAmount);
  if (amount <= 0) return;

  if (o.fillMethod == FillMethod::Radial360 && amount < 1) {
    // A fan from the centre; each ray ends where it leaves the rectangle.
    static constexpr float kStartAngles[4] = {90, 0, 270, 180};  // bottom, right, top, left (y down)
    float start = kStartAngles[o.fillOrigin & 3] * float(M_PI) / 180;
    // With y down, clockwise on screen is the growing angle.
    float sweep = amount * 2 * float(M_PI) * (o.fillClockwise ? 1 : -1);
    int steps = std::max(2, int(std::ceil(std::fabs(sweep) / (float(M_PI) / 36))));
    SDL_Color col = toSdlColor(kWhite);
    std::vector<SDL_Vertex> v;
    v.reserve(steps + 2);
    const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
    v.push_back({{cx, cy}, col, {0.5f, 0.5f}});
    for (int i = 0; i <= steps; ++i) {
      float a = start + sweep * i / steps;
      float dx = std::cos(a), dy = std::sin(a);
      float k = 1 / std::max(std::fabs(dx), std::fabs(dy));
      float u = 0.5f + 0.5f * dx * k, w = 0.5f + 0.5f * dy * k;
      v.push_back({{dst.x + u * dst.w, dst.y + w * dst.h}, col, {u, w}});
    }
    std::vector<int> idx;
    for (int i = 1; i <= steps; ++i) idx.insert(idx.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, t.tex, v.data(), int(v.size()), idx.data(), int(idx.size()));
    return;
  }

  SDL_Rect src{0, 0, t.info.size.w, t.info.size.h};
  SDL_FRect d = toSdl(dst);
  if (o.fillMethod == FillMethod::Horizontal && amount < 1) {
    src.w = int(std::lround(tw * amount));
    if (o.fillOrigin == 1) src.x = t.info.size.w - src.w, d.x += d.w * (1 - amount);
    d.w *= amount;
  } else if (o.fillMethod == FillMethod::Vertical && amount < 1) {
    src.h = int(std::lround(th * amount));
    if (o.fillOrigin == 1) {
      d.h *= amount;  // kept from the top
    } else {
      src.y = t.info.size.h - src.h;
      d.y += d.h * (1 - amount);
      d.h *= amount;
    }
  }
  if (src.w <= 0 || src.h <= 0) return;
  int flip = (o.flipX ? SDL_FLIP_HORIZONTAL : 0) | (o.flipY ? SDL_FLIP_VERTICAL : 0);
  if (o.angleDeg != 0 || flip) {
    SDL_RenderCopyExF(renderer_, t.tex, &src, &d, o.angleDeg, nullptr, static_cast<SDL_RendererFlip>(flip));
  } else {
    SDL_RenderCopyF(renderer_, t.tex, &src, &d);
  }
}

void SdlRenderer::drawImageSliced(const std::string& path, const RectF& dst, const SliceBorder& b,
                                  Color tint) {
  flushGlyphRun();
  ++stats_.images;
  Texture& t = loadTexture(path);
  if (!t.tex || dst.empty()) return;
  SDL_SetTextureColorMod(t.tex, colorByte(tint.r), colorByte(tint.g), colorByte(tint.b));
  SDL_SetTextureAlphaMod(t.tex, colorByte(tint.a));
  const float tw = float(t.info.size.w), th = float(t.info.size.h);
  // Borders never overlap, in the picture or on screen.
  float l = std::min(b.left, tw / 2), r = std::min(b.right, tw / 2);
  float tp = std::min(b.top, th / 2), bt = std::min(b.bottom, th / 2);
  float k = std::min({1.0f, dst.w / std::max(1.0f, l + r), dst.h / std::max(1.0f, tp + bt)});
  const float sx[4] = {0, l, tw - r, tw}, sy[4] = {0, tp, th - bt, th};
  const float dx[4] = {dst.x, dst.x + l * k, dst.x + dst.w - r * k, dst.x + dst.w};
  const float dy[4] = {dst.y, dst.y + tp * k, dst.y + dst.h - bt * k, dst.y + dst.h};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      SDL_Rect src{int(sx[i]), int(sy[j]), int(sx[i + 1] - sx[i]), int(sy[j + 1] - sy[j])};
      SDL_FRect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
      if (src.w <= 0 || src.h <= 0 || d.w <= 0 || d.h <= 0) continue;
      SDL_RenderCopyF(renderer_, t.tex, &src, &d);
    }
  }
}

void SdlRenderer::drawRect(const RectF& dst, Color c) {
  flushGlyphRun();
  ++stats_.rects;
  if (!renderer_) return;
  SDL_SetRenderDrawColor(renderer_, colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a));
  SDL_FRect d = toSdl(dst);
  SDL_RenderFillRectF(renderer_, &d);
}

TTF_Font* SdlRenderer::font(int size) {
  auto it = fonts_.find(size);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = nullptr;
  const std::string& file = fontPath();
  if (!file.empty()) f = TTF_OpenFont(file.c_str(), size);
  if (!f && !fontFailed_) {
    fontFailed_ = true;
    Log::error("no font for text, drawing boxes instead: " +
               (file.empty() ? std::string("fontconfig found none") : file));
  }
  fonts_[size] = f;
  return f;
}

SdlRenderer::Glyph& SdlRenderer::glyph(int size, char32_t cp) {
  uint64_t key = (uint64_t(uint32_t(size)) << 32) | cp;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  TTF_Font* f = font(size);
  if (f) {
    int minx, maxx, miny, maxy, adv = 0;
    if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = float(adv);
    if (cp != U' ' && renderer_) {
      // Rendered white once; the colour of each use is a modulation.
      SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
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
        }
        SDL_FreeSurface(s);
      }
    }
  }
  return glyphs_.emplace(key, g).first->second;
}

TextLayout SdlRenderer::layout(std::string_view text, const TextStyle& style, const RectF& box) {
  return layoutText(text, style, box, *metrics_);
}

void SdlRenderer::drawText(std::string_view text, const TextStyle& style, const RectF& box) {
  if (!renderer_) {
    ++stats_.texts;
    return;
  }
  drawGlyphs(layout(text, style, box), {}, std::nullopt);
}

void SdlRenderer::drawGlyphs(const TextLayout& l, Vec2 offset, std::optional<Color> color) {
  ++stats_.texts;
  if (!renderer_) return;
  stats_.glyphs += static_cast<int>(l.glyphs.size());
  if (!font(clampFontSize(l.fontSize))) return drawGlyphBoxes(l, offset, color);
  if (atlas_) return drawGlyphsFromAtlas(l, offset, color);
  for (const PlacedGlyph& pg : l.glyphs) {
    Glyph& g = glyph(clampFontSize(l.fontSize), pg.cp);
    if (!g.tex) continue;
    const Color c = color ? *color : pg.color;
    SDL_SetTextureColorMod(g.tex, colorByte(c.r), colorByte(c.g), colorByte(c.b));
    SDL_SetTextureAlphaMod(g.tex, colorByte(c.a));
    SDL_FRect d{std::round(pg.x + offset.x), std::round(pg.y + offset.y), float(g.w), float(g.h)};
    SDL_RenderCopyF(renderer_, g.tex, nullptr, &d);
    ++stats_.glyphCopies;
  }
}

// No font: a box per glyph keeps the text's place and colour visible.
void SdlRenderer::drawGlyphBoxes(const TextLayout& l, Vec2 offset, std::optional<Color> color) {
  flushGlyphRun();
  const float size = float(l.fontSize);
  for (const PlacedGlyph& pg : l.glyphs) {
    if (pg.cp == U' ') continue;
    const Color c = color ? *color : pg.color;
    SDL_SetRenderDrawColor(renderer_, colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a));
    SDL_FRect d{pg.x + offset.x + 1, pg.y + offset.y + size * 0.15f, pg.advance - 2, size * 0.9f};
    SDL_RenderFillRectF(renderer_, &d);
  }
}

void SdlRenderer::drawGlyphsFromAtlas(const TextLayout& l, Vec2 offset, std::optional<Color> color) {
  for (const PlacedGlyph& pg : l.glyphs) {
    Glyph& g = glyph(clampFontSize(l.fontSize), pg.cp);
    if (!g.tex && g.page < 0) continue;
    const Color c = color ? *color : pg.color;
    SDL_FRect d{std::round(pg.x + offset.x), std::round(pg.y + offset.y), float(g.w), float(g.h)};
    if (g.tex || !batchGlyphs_) {
      // A copy of its own: a glyph the atlas had no room for, or any glyph
      // on the software renderer.
      flushGlyphRun();
      SDL_Texture* tex = g.tex ? g.tex : atlas_->pageTexture(g.page);
      SDL_Rect src{g.x, g.y, g.w, g.h};
      SDL_SetTextureColorMod(tex, colorByte(c.r), colorByte(c.g), colorByte(c.b));
      SDL_SetTextureAlphaMod(tex, colorByte(c.a));
      SDL_RenderCopyF(renderer_, tex, g.tex ? nullptr : &src, &d);
      ++stats_.glyphCopies;
      continue;
    }
    if (g.page != runPage_) flushGlyphRun();
    runPage_ = g.page;
    const SizeI ps = atlas_->pageSize(runPage_);
    const float u0 = float(g.x) / ps.w, v0 = float(g.y) / ps.h;
    const float u1 = float(g.x + g.w) / ps.w, v1 = float(g.y + g.h) / ps.h;
    const SDL_Color sc = toSdlColor(c);
    const int base = static_cast<int>(runVertices_.size());
    runVertices_.push_back({{d.x, d.y}, sc, {u0, v0}});
    runVertices_.push_back({{d.x + d.w, d.y}, sc, {u1, v0}});
    runVertices_.push_back({{d.x, d.y + d.h}, sc, {u0, v1}});
    runVertices_.push_back({{d.x + d.w, d.y + d.h}, sc, {u1, v1}});
    runIndices_.insert(runIndices_.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
  }
  // The run stays open: the next text's glyphs on the same page join it.
}

void SdlRenderer::flushGlyphRun() {
  if (runIndices_.empty()) return;
  SDL_RenderGeometry(renderer_, atlas_->pageTexture(runPage_), runVertices_.data(), int(runVertices_.size()),
                     runIndices_.data(), int(runIndices_.size()));
  ++stats_.glyphCopies;
  runVertices_.clear();
  runIndices_.clear();
}

void SdlRenderer::drawTrail(std::span<const Vec2> pts, float headWidth, Color head, Color tail) {
  flushGlyphRun();
  ++stats_.trails;
  if (!renderer_ || pts.size() < 2) return;
  std::vector<SDL_Vertex> v;
  v.reserve(pts.size() * 2);
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = pts[i > 0 ? i - 1 : 0], b = pts[i + 1 < n ? i + 1 : n - 1];
    float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    float nx = len > 0 ? -dy / len : 0, ny = len > 0 ? dx / len : 0;
    float t = float(i) / float(n - 1);
    float half = headWidth * (1 - t) * 0.5f;
    Color c{head.r + (tail.r - head.r) * t, head.g + (tail.g - head.g) * t, head.b + (tail.b - head.b) * t,
            head.a + (tail.a - head.a) * t};
    SDL_Color sc = toSdlColor(c);
    v.push_back({{pts[i].x + nx * half, pts[i].y + ny * half}, sc, {0, 0}});
    v.push_back({{pts[i].x - nx * half, pts[i].y - ny * half}, sc, {0, 0}});
  }
  std::vector<int> idx;
  for (int i = 0; i + 1 < int(n); ++i) {
    int k = i * 2;
    idx.insert(idx.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
  }
  SDL_RenderGeometry(renderer_, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

void SdlRenderer::applyClip() {
  if (!renderer_) return;
  flushGlyphRun();
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const RectF& c = clips_.back();
  int x0 = int(std::floor(c.x)), y0 = int(std::floor(c.y));
  int x1 = int(std::ceil(c.x + c.w)), y1 = int(std::ceil(c.y + c.h));
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1};  // an empty clip shows nothing, not everything
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::pushClip(const RectF& rect) {
  clips_.push_back(clips_.empty() ? rect : clips_.back().intersect(rect));
  applyClip();
}

void SdlRenderer::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

bool SdlRenderer::screenshot(const std::string& pngPath) {
  if (!renderer_) {
    Log::error("screenshot failed, no canvas: " + pngPath);
    return false;
  }
  flushGlyphRun();
  // The whole output, bars included: drop the logical scaling while reading.
  if (window_) SDL_RenderSetLogicalSize(renderer_, 0, 0);
  SDL_RenderSetViewport(renderer_, nullptr);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
    w = h = 0;
  }
  SDL_Surface* s = w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (!s) {
    if (window_) SDL_RenderSetLogicalSize(renderer_, kCanvasWidth, kCanvasHeight);
    Log::error("screenshot failed, no output: " + pngPath);
    return false;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  if (window_) SDL_RenderSetLogicalSize(renderer_, kCanvasWidth, kCanvasHeight);
  applyClip();
  if (ok) {
    const ImageApi* image = imageApi();
    ok = image && image->savePng(s, pngPath.c_str()) == 0;
  }
  if (!ok) Log::error("screenshot failed: " + pngPath + " (" + SDL_GetError() + ")");
  SDL_FreeSurface(s);
  return ok;
}

CanvasPixels SdlRenderer::pixels() {
  CanvasPixels out;
  if (!renderer_ || !canvas_) return out;
  SDL_RenderFlush(renderer_);
  out.argb = static_cast<const uint32_t*>(canvas_->pixels);
  out.pitch = canvas_->pitch / 4;
  out.scale = drawScale_;
  out.width = canvas_->w;
  out.height = canvas_->h;
  return out;
}

std::unique_ptr<Renderer> makeRenderer(const RendererConfig& config) {
  if (config.kind == RendererKind::Null) return std::make_unique<NullRenderer>(config.assetRoot);
  auto r = std::make_unique<SdlRenderer>(config);
  if (!r->ok()) {
    Log::error("drawing renderer unavailable, running without pixels");
    return std::make_unique<NullRenderer>(config.assetRoot);
  }
  return r;
}

}  // namespace eng
