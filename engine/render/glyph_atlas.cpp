#include "engine/render/glyph_atlas.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/log/log.hpp"
#include "engine/render/sdl_draw_queue.hpp"

namespace eng {

namespace {

int nextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

}  // namespace

GlyphAtlas::~GlyphAtlas() {
  for (Page& p : pages_)
    if (p.tex) SDL_DestroyTexture(p.tex);
}

bool GlyphAtlas::reserve(Page& page, int w, int h, int& x, int& y) {
  for (Shelf& s : page.shelves) {
    // Glyphs of one size are all as high as the font: a shelf holds one size.
    if (s.h >= h && s.h <= h + h / 8 && s.x + w <= page.w) {
      x = s.x, y = s.y;
      s.x += w;
      return true;
    }
  }
  if (page.nextY + h > page.h || w > page.w) return false;
  page.shelves.push_back({page.nextY, h, w});
  x = 0, y = page.nextY;
  page.nextY += h;
  return true;
}

bool GlyphAtlas::addPage(int w, int h) {
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!tex) {
    Log::error(std::string("glyph atlas page could not be made: ") + SDL_GetError());
    return false;
  }
  std::vector<Uint32> clear(size_t(w) * size_t(h), 0);
  SDL_UpdateTexture(tex, nullptr, clear.data(), w * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  Page p;
  p.tex = tex;
  p.id = SdlDrawQueue::newPictureId();
  p.w = w;
  p.h = h;
  p.nextY = 0;
  pages_.push_back(std::move(p));
  return true;
}

GlyphAtlas::Slot GlyphAtlas::place(SDL_Surface* glyph) {
  Slot slot;
  if (!glyph || glyph->w <= 0 || glyph->h <= 0) return slot;
  SDL_Surface* argb = glyph->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? glyph
                          : SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return slot;
  // Each glyph sits in a cell one pixel wider on every side, the rim a copy
  // of the glyph's edge: a filtered, scaled copy samples there exactly what a
  // texture of the glyph alone gives at its clamped edge, never a neighbour.
  const int w = argb->w, h = argb->h, cw = w + 2, ch = h + 2;
  int x = 0, y = 0, page = -1;
  // Only the newest page has room worth looking for: older ones filled up.
  if (!pages_.empty() && reserve(pages_.back(), cw, ch, x, y)) page = int(pages_.size()) - 1;
  if (page < 0) {
    const bool fits = cw <= pageSize_ && ch <= pageSize_;
    const int pw = fits ? pageSize_ : nextPowerOfTwo(cw), ph = fits ? pageSize_ : nextPowerOfTwo(ch);
    if (addPage(pw, ph) && reserve(pages_.back(), cw, ch, x, y)) page = int(pages_.size()) - 1;
  }
  if (page >= 0) {
    std::vector<Uint32> cell(size_t(cw) * size_t(ch));
    SDL_LockSurface(argb);
    for (int cy = 0; cy < ch; ++cy) {
      const int sy = std::clamp(cy - 1, 0, h - 1);
      const auto* row =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + sy * argb->pitch);
      for (int cx = 0; cx < cw; ++cx) cell[size_t(cy) * cw + cx] = row[std::clamp(cx - 1, 0, w - 1)];
    }
    SDL_UnlockSurface(argb);
    SDL_Rect dst{x, y, cw, ch};
    if (SDL_UpdateTexture(pages_[page].tex, &dst, cell.data(), cw * 4) == 0)
      slot = {page, x + 1, y + 1, w, h};
  }
  if (argb != glyph) SDL_FreeSurface(argb);
  return slot;
}

}  // namespace eng
