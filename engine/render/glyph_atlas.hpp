#pragma once
// Glyph images packed into a few large textures (pages), so that a run of
// glyphs draws from one texture in one call instead of one texture each.
// Glyphs of every font size share the pages; each page fills shelf by shelf
// (rows of near-equal height), and a glyph keeps its place for the atlas's
// life. A glyph too big for a page gets a page of its own size.
#include <cstdint>
#include <vector>

#include "engine/render/geometry.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class GlyphAtlas {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kLargePageSize = 2048;

  struct Slot {
    int page = -1;                   // -1: not placed
    int x = 0, y = 0, w = 0, h = 0;  // the glyph's pixels on the page
  };

  explicit GlyphAtlas(SDL_Renderer* renderer, int pageSize = kPageSize)
      : renderer_(renderer), pageSize_(pageSize) {}
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Copies the glyph's pixels into a page. A slot with page -1 when no page
  // could be made (the caller draws the glyph some other way).
  Slot place(SDL_Surface* glyph);
  SDL_Texture* pageTexture(int page) const { return pages_[page].tex; }
  uint32_t pageId(int page) const { return pages_[page].id; }
  SizeI pageSize(int page) const { return {pages_[page].w, pages_[page].h}; }
  int pageCount() const { return static_cast<int>(pages_.size()); }

 private:
  struct Shelf {
    int y, h, x;
  };
  struct Page {
    SDL_Texture* tex = nullptr;
    uint32_t id = 0;
    int w = 0, h = 0;
    int nextY = 0;  // top of the unused part below the shelves
    std::vector<Shelf> shelves;
  };
  // Room for a w x h cell on the page; false when it is full.
  static bool reserve(Page& page, int w, int h, int& x, int& y);
  bool addPage(int w, int h);

  SDL_Renderer* renderer_;
  int pageSize_;
  std::vector<Page> pages_;
};

}  // namespace eng
