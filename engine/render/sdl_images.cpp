#include "engine/render/sdl_images.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.hpp"
#include "engine/platform/sdl_libraries.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/sdl_draw_queue.hpp"

namespace eng {

namespace {

// SDL2_image is opened at run time (engine/platform/sdl_libraries.cpp), so
// that a run that draws nothing (headless, --help) never loads it and the many
// image formats it brings; without it pictures draw as placeholders (said
// once).
struct ImageState {
  bool tried = false;
  bool bound = false;
  bool initialised = false;
  int users = 0;
};

ImageState& imageState() {
  static ImageState state;
  return state;
}

// SDL2_image, loaded at the first picture and set up for PNG while a renderer
// is open; false without it.
bool imageLibrary() {
  ImageState& a = imageState();
  if (!a.tried) {
    a.tried = true;
    a.bound = openSdlLibrary(SdlLibrary::Image);
    if (!a.bound)
      Log::error("render: " + sdlLibraryError(SdlLibrary::Image) + "; pictures draw as placeholders");
  }
  if (!a.bound) return false;
  if (!a.initialised && a.users > 0) {
    a.initialised = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
      Log::error(std::string("SDL_image init failed: ") + IMG_GetError());
  }
  return true;
}

// Pictures up to this many pixels keep them (4 bytes each).
constexpr int kKeptPixels = 64 * 64;

// Where a picture is opaque, read once when it loads (in whatever format the
// file gave: a palette, a colour key, an alpha channel): per row the longest
// run of opaque pixels. True when every pixel is.
bool readOpaque(SDL_Surface* picture, std::vector<std::pair<uint16_t, uint16_t>>& rows,
                std::vector<uint32_t>& pixels) {
  rows.clear();
  pixels.clear();
  if (picture->w > 0xFFFF || picture->h > 0xFFFF) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return false;
  bool opaque = true;
  rows.reserve(size_t(s->h));
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    int best = 0, bestEnd = 0;
    for (int x = 0; x < s->w;) {
      if ((row[x] >> 24) != 0xFF) {
        opaque = false;
        ++x;
        continue;
      }
      const int from = x;
      while (x < s->w && (row[x] >> 24) == 0xFF) ++x;
      if (x - from > bestEnd - best) best = from, bestEnd = x;
    }
    rows.emplace_back(uint16_t(best), uint16_t(bestEnd));
    if (s->w * s->h <= kKeptPixels) pixels.insert(pixels.end(), row, row + s->w);
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  if (opaque) rows.clear();
  return opaque;
}

}  // namespace

void SdlImages::acquireLibrary() {
  ImageState& a = imageState();
  if (a.users++ > 0) return;
  // Loads while the window comes up; the first picture waits for the rest.
  if (!a.tried) preloadSdlLibrary(SdlLibrary::Image);
}

void SdlImages::releaseLibrary() {
  ImageState& a = imageState();
  if (--a.users > 0) return;
  if (a.initialised) {
    IMG_Quit();
    a.initialised = false;
  }
}

SDL_Surface* loadImageFile(const std::string& file) {
  return imageLibrary() ? IMG_Load(file.c_str()) : nullptr;
}

bool savePngFile(SDL_Surface* surface, const std::string& file) {
  return imageLibrary() && IMG_SavePNG(surface, file.c_str()) == 0;
}

SdlImages::SdlImages(SDL_Renderer* renderer, std::string assetRoot, bool smooth)
    : renderer_(renderer), assetRoot_(std::move(assetRoot)), smooth_(smooth) {}

SdlImages::~SdlImages() {
  for (auto& [k, p] : pictures_)
    if (p.tex) SDL_DestroyTexture(p.tex);
}

SDL_Texture* SdlImages::makePlaceholder(const std::string& path) {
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

SdlImages::Picture& SdlImages::get(const std::string& path) {
  auto it = pictures_.find(path);
  if (it != pictures_.end()) return it->second;
  Picture t;
  if (renderer_) {
    std::string file = resolveImageFile(assetRoot_, path);
    SDL_Surface* s = imageLibrary() ? IMG_Load(file.c_str()) : nullptr;
    if (s) {
      t.tex = SDL_CreateTextureFromSurface(renderer_, s);
      t.info.size = {s->w, s->h};
      t.opaque = t.tex && readOpaque(s, t.opaqueRows, t.pixels);
      SDL_FreeSurface(s);
    }
    if (!t.tex) {
      t.tex = makePlaceholder(path);
      t.info = {{kPlaceholderSize, kPlaceholderSize}, true};
    }
    if (t.tex) SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    if (t.tex) t.id = SdlDrawQueue::newPictureId();
    if (t.tex && !smooth_) SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeNearest);
  } else {
    t.info = {{kPlaceholderSize, kPlaceholderSize}, true};
  }
  return pictures_.emplace(path, t).first->second;
}

}  // namespace eng
