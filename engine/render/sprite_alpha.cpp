/*
 * Reads a picture's alpha channel into memory so its opacity can be asked at any point. Maps sit
 * in a process-wide cache keyed by resolved file, so later calls for a file reuse the first
 * decode.
 */
#include "engine/render/sprite_alpha.hpp"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "engine/render/null_renderer.hpp"
#include "engine/render/sdl_images.hpp"

namespace eng {

float AlphaMap::at(float x, float y) const {
  if (width <= 0 || height <= 0) return 0;
  // Fractions are dropped and points outside read the nearest edge: at width 10, x = 12.7 gives
  // column 9.
  const int ix = std::clamp(int(x), 0, width - 1), iy = std::clamp(int(y), 0, height - 1);
  return alpha[size_t(iy) * size_t(width) + size_t(ix)] / 255.0f;
}

namespace {

std::unique_ptr<AlphaMap> load(const std::string& file) {
  SDL_Surface* raw = loadImageFile(file);
  if (!raw) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!s) return nullptr;
  auto map = std::make_unique<AlphaMap>();
  map->width = s->w;
  map->height = s->h;
  map->alpha.resize(size_t(s->w) * size_t(s->h));
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    // Rows lie pitch bytes apart, which can be more than w * 4.
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) map->alpha[size_t(y) * size_t(s->w) + size_t(x)] = uint8_t(row[x] >> 24);
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return map;
}

}  // namespace

const AlphaMap* spriteAlpha(const std::string& assetRoot, const std::string& path) {
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<AlphaMap>> cache;
  const std::string file = resolveImageFile(assetRoot, path);
  std::lock_guard<std::mutex> hold(lock);
  auto it = cache.find(file);
  // A failed load is stored as null and not retried. Entries are never erased, so the returned
  // pointer stays valid after the lock is released.
  if (it == cache.end()) it = cache.emplace(file, load(file)).first;
  return it->second.get();
}

}  // namespace eng
