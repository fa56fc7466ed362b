#include "engine/render/sdl_draw_queue.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

RectF boundsOf(const SDL_Vertex* v, int n) {
  if (n <= 0) return {};
  float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool contains(const RectF& outer, const RectF& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Scalings kept at most, in output pixels (4 bytes each): some six windows' worth.
constexpr long kMostKeptPixels = 4'000'000;
// Covers smaller than this (output pixels) are not worth cutting around.
constexpr int kLeastCover = 64 * 64;
// A scaling not drawn for this many frames is let go.
constexpr uint64_t kKeptFrames = 120;

RectF clipBox(const auto& b) { return {float(b.x), float(b.y), float(b.w), float(b.h)}; }

bool regionOpaque(const std::vector<std::pair<uint16_t, uint16_t>>& rows, int x, int y, int w, int h) {
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || size_t(y + h) > rows.size()) return false;
  for (int r = y; r < y + h; ++r)
    if (rows[size_t(r)].first > x || rows[size_t(r)].second < x + w) return false;
  return true;
}

}  // namespace

bool SdlDrawQueue::ScaledKey::operator==(const ScaledKey& o) const {
  return tex == o.tex && w == o.w && h == o.h && std::memcmp(src, o.src, sizeof src) == 0;
}

size_t SdlDrawQueue::ScaledKeyHash::operator()(const ScaledKey& k) const {
  size_t h = std::hash<const void*>()(k.tex);
  for (int v : {k.src[0], k.src[1], k.src[2], k.src[3], k.w, k.h}) h = h * 1000003u ^ size_t(unsigned(v));
  return h;
}

SdlDrawQueue::SdlDrawQueue(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlDrawQueue::~SdlDrawQueue() {
  for (auto& [key, kept] : scaled_)
    if (kept.tex) SDL_DestroyTexture(kept.tex);
}

void SdlDrawQueue::setSoftware(bool on) { software_ = on; }

bool SdlDrawQueue::opaqueCopy(const Command& c) const {
  if (!shortcuts_ || c.kind != Kind::Copy || !c.source.picture || c.tint.a != 255) return false;
  if (c.source.opaque) return true;
  return !c.wholeTexture && c.source.opaqueRows &&
         regionOpaque(*c.source.opaqueRows, c.src[0], c.src[1], c.src[2], c.src[3]);
}

SDL_Texture* SdlDrawQueue::scaledCopy(const Command& c, int w, int h) {
  const ScaledKey key{c.source.tex, {c.src[0], c.src[1], c.src[2], c.src[3]}, w, h};
  Scaled& kept = scaled_[key];
  // Made at the second frame running that wants it, so that a size drawn
  // once (a picture growing in an animation) is never made.
  const bool wantedBefore = kept.lastFrame + 1 >= frame_ && kept.lastFrame != 0;
  kept.lastFrame = frame_;
  if (kept.tex || !wantedBefore || keptPixels_ + long(w) * h > kMostKeptPixels) return kept.tex;
  // In the picture's own format: SDL then blends the kept pixels with the
  // same blitter as those it scales.
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  if (SDL_QueryTexture(c.source.tex, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return nullptr;
  // SDL scales a blended or tinted copy in two steps, the part scaled as it
  // is, then tinted and blended: the first is what is kept, the second is
  // done at each draw, so the pixels are the same.
  const SDL_Rect src{c.src[0], c.src[1], c.src[2], c.src[3]};
  // A glyph page's blending is its own, not the queue's: put back after.
  SDL_BlendMode own = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(c.source.tex, &own);
  SDL_SetTextureBlendMode(c.source.tex, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(c.source.tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(c.source.tex, 255);
  if (SDL_SetRenderTarget(renderer_, t) != 0 ||
      SDL_RenderCopyF(renderer_, c.source.tex, &src, nullptr) != 0) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetTextureBlendMode(c.source.tex, own);
    SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetTextureBlendMode(c.source.tex, own);
  kept.tex = t;
  keptPixels_ += long(w) * h;
  return t;
}

bool SdlDrawQueue::fillIfOneColour(Command& c) {
  const std::vector<uint32_t>* px = c.source.pixels;
  const int x0 = c.src[0], y0 = c.src[1], w = c.src[2], h = c.src[3], pw = c.source.width;
  if (!px || c.wholeTexture || x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || pw <= 0 || x0 + w > pw ||
      size_t(y0 + h) * size_t(pw) > px->size())
    return false;
  const uint32_t first = (*px)[size_t(y0) * size_t(pw) + size_t(x0)];
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if ((*px)[size_t(y) * size_t(pw) + size_t(x)] != first) return false;
  auto times = [](uint32_t v, uint8_t t) { return uint8_t(v * t / 255); };
  c.kind = Kind::Fill;
  c.tint = {times(first >> 16 & 0xFF, c.tint.r), times(first >> 8 & 0xFF, c.tint.g),
            times(first & 0xFF, c.tint.b), times(first >> 24, c.tint.a)};
  return true;
}

void SdlDrawQueue::cutAwayCovered(size_t n) {
  // Opaque boxes and opaque copies with no clip, by where they land.
  std::vector<size_t> covers;
  for (size_t j = 0; j < n; ++j) {
    const Command& c = commands_[j];
    const ClipBox& r = onOutput_[j];
    if (hidden_[j] || c.clip >= 0 || r.w * r.h < kLeastCover) continue;
    if ((c.kind == Kind::Fill && c.tint.a == 255) || opaqueCopy(c)) covers.push_back(j);
  }
  if (covers.empty()) return;
  for (size_t i = 0; i < n; ++i) {
    const Command& c = commands_[i];
    const ClipBox r = onOutput_[i];
    // Only boxes and copies drawn one output pixel to one: a part of them
    // is the same pixels as the whole, there.
    if (hidden_[i] || r.w <= 0 || (c.kind == Kind::Copy ? !keptScaling_[i] : c.kind != Kind::Fill)) continue;
    ClipBox best{0, 0, 0, 0};
    long bestArea = 0;
    for (size_t j : covers) {
      if (j <= i) continue;
      const ClipBox& k = onOutput_[j];
      const int x0 = std::max(r.x, k.x), y0 = std::max(r.y, k.y);
      const int x1 = std::min(r.x + r.w, k.x + k.w), y1 = std::min(r.y + r.h, k.y + k.h);
      const long area = long(std::max(0, x1 - x0)) * std::max(0, y1 - y0);
      if (area > bestArea) bestArea = area, best = {x0, y0, x1 - x0, y1 - y0};
    }
    if (bestArea < kLeastCover / 4) continue;
    const int first = int(parts_.size());
    // Above, below, and either side of the covered part.
    const ClipBox around[4] = {{r.x, r.y, r.w, best.y - r.y},
                               {r.x, best.y + best.h, r.w, r.y + r.h - best.y - best.h},
                               {r.x, best.y, best.x - r.x, best.h},
                               {best.x + best.w, best.y, r.x + r.w - best.x - best.w, best.h}};
    for (const ClipBox& p : around)
      if (p.w > 0 && p.h > 0) parts_.push_back(p);
    partsOf_[i] = {first, int(parts_.size()) - first};
    if (partsOf_[i].second == 0) hidden_[i] = 2;
  }
}

void SdlDrawQueue::forgetOldScalings() {
  if (frame_ % 30 != 0) return;
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    if (it->second.lastFrame + kKeptFrames >= frame_) {
      ++it;
      continue;
    }
    if (it->second.tex) {
      keptPixels_ -= long(it->first.w) * it->first.h;
      SDL_DestroyTexture(it->second.tex);
    }
    it = scaled_.erase(it);
  }
}

void SdlDrawQueue::setClip(const SDL_Rect* clip) {
  if (!clip) {
    clip_ = -1;
    return;
  }
  clips_.push_back({clip->x, clip->y, clip->w, clip->h});
  clip_ = static_cast<int>(clips_.size()) - 1;
}

void SdlDrawQueue::push(Command c, RectF bounds) {
  c.clip = clip_;
  if (clip_ >= 0) {
    const ClipBox& b = clips_[size_t(clip_)];
    bounds = bounds.intersect({float(b.x), float(b.y), float(b.w), float(b.h)});
  }
  commands_.push_back(c);
  bounds_.push_back(bounds);
}

SdlDrawQueue::Command SdlDrawQueue::copyOf(Kind kind, const Source& source, const SDL_Rect* src,
                                           const SDL_FRect& dst, Tint tint) {
  Command c{};
  c.kind = kind;
  c.source = source;
  c.wholeTexture = src == nullptr;
  if (src) c.src[0] = src->x, c.src[1] = src->y, c.src[2] = src->w, c.src[3] = src->h;
  c.dst[0] = dst.x, c.dst[1] = dst.y, c.dst[2] = dst.w, c.dst[3] = dst.h;
  c.tint = tint;
  return c;
}

void SdlDrawQueue::copy(const Source& source, const SDL_Rect* src, const SDL_FRect& dst, Tint tint) {
  push(copyOf(Kind::Copy, source, src, dst, tint), {dst.x, dst.y, dst.w, dst.h});
}

void SdlDrawQueue::copyTurned(const Source& source, const SDL_Rect* src, const SDL_FRect& dst, double angle,
                              int flip, Tint tint) {
  Command c = copyOf(Kind::CopyTurned, source, src, dst, tint);
  c.angle = angle;
  c.flip = flip;
  // Turned about its centre: within the circle through its corners.
  const float r = std::hypot(dst.w, dst.h) / 2, cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
  push(c, {cx - r, cy - r, 2 * r, 2 * r});
}

void SdlDrawQueue::geometry(const Source& source, const SDL_Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount, Tint tint) {
  Command c{};
  c.kind = Kind::Geometry;
  c.source = source;
  c.tint = tint;
  c.vertexBegin = static_cast<int>(vertices_.size());
  c.vertexCount = vertexCount;
  c.indexBegin = static_cast<int>(indices_.size());
  c.indexCount = indexCount;
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  indices_.insert(indices_.end(), indices, indices + indexCount);
  push(c, boundsOf(vertices, vertexCount));
}

void SdlDrawQueue::fill(const SDL_FRect& dst, Tint color) {
  Command c{};
  c.kind = Kind::Fill;
  c.dst[0] = dst.x, c.dst[1] = dst.y, c.dst[2] = dst.w, c.dst[3] = dst.h;
  c.tint = color;
  push(c, {dst.x, dst.y, dst.w, dst.h});
}

bool SdlDrawQueue::glyph(SDL_Texture* page, const SDL_FRect& d, const PageSpot& uv, Tint color) {
  const bool joins = !commands_.empty() && commands_.back().kind == Kind::GlyphRun &&
                     commands_.back().source.tex == page && commands_.back().clip == clip_;
  if (!joins) {
    Command c{};
    c.kind = Kind::GlyphRun;
    c.source.tex = page;
    c.vertexBegin = static_cast<int>(vertices_.size());
    c.indexBegin = static_cast<int>(indices_.size());
    push(c, {d.x, d.y, 0, 0});
  }
  Command& run = commands_.back();
  const SDL_Color sc{color.r, color.g, color.b, color.a};
  const int base = run.vertexCount;
  vertices_.push_back({{d.x, d.y}, sc, {uv.u0, uv.v0}});
  vertices_.push_back({{d.x + d.w, d.y}, sc, {uv.u1, uv.v0}});
  vertices_.push_back({{d.x, d.y + d.h}, sc, {uv.u0, uv.v1}});
  vertices_.push_back({{d.x + d.w, d.y + d.h}, sc, {uv.u1, uv.v1}});
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
  run.vertexCount += 4;
  run.indexCount += 6;
  // Only pictures are ever hidden; a run's bounds are kept for what it may touch all the same.
  RectF& b = bounds_.back();
  const float x0 = std::min(b.x, d.x), y0 = std::min(b.y, d.y);
  const float x1 = std::max(b.x + b.w, d.x + d.w), y1 = std::max(b.y + b.h, d.y + d.h);
  b = {x0, y0, x1 - x0, y1 - y0};
  if (run.clip >= 0) {
    const ClipBox& box = clips_[size_t(run.clip)];
    b = b.intersect({float(box.x), float(box.y), float(box.w), float(box.h)});
  }
  return !joins;
}

void SdlDrawQueue::clear() {
  commands_.clear();
  bounds_.clear();
  vertices_.clear();
  indices_.clear();
  // The clip in force stays for what comes next.
  if (clip_ >= 0) {
    const ClipBox keep = clips_[size_t(clip_)];
    clips_.assign(1, keep);
    clip_ = 0;
  } else {
    clips_.clear();
  }
}

void SdlDrawQueue::submit(float pixelsPerCanvasPixel, RenderStats& stats) {
  const size_t n = commands_.size();
  ++frame_;
  hidden_.assign(n, 0);
  if (shortcuts_) {
    // Covers keep two output pixels from their edges, for the rounding of
    // where a copy's edge lands.
    const float margin = 2 / std::max(pixelsPerCanvasPixel, 0.01f);
    covers_.clear();
    for (size_t i = n; i-- > 0;) {
      const Command& c = commands_[i];
      const RectF& b = bounds_[i];
      if (!c.source.picture) continue;
      for (const RectF& cover : covers_)
        if (contains(cover, b)) {
          hidden_[i] = 1;
          break;
        }
      if (!hidden_[i] && opaqueCopy(c) && b.w > 2 * margin && b.h > 2 * margin)
        covers_.push_back({b.x + margin, b.y + margin, b.w - 2 * margin, b.h - 2 * margin});
    }
    // Copies and boxes wholly outside their clip (a long list's rows far off
    // its view) draw nothing; the same margin keeps SDL's rounding of the
    // clip's edges.
    for (size_t i = 0; i < n; ++i) {
      const Command& c = commands_[i];
      if (hidden_[i] || c.clip < 0 || (c.kind != Kind::Copy && c.kind != Kind::Fill)) continue;
      const ClipBox& k = clips_[size_t(c.clip)];
      const bool apart = c.dst[0] >= float(k.x + k.w) + margin ||
                         c.dst[0] + c.dst[2] <= float(k.x) - margin ||
                         c.dst[1] >= float(k.y + k.h) + margin || c.dst[1] + c.dst[3] <= float(k.y) - margin;
      if (apart) hidden_[i] = 2;
    }
  }
  // Where each copy and box lands on the output, its edges on whole pixels,
  // given back in canvas pixels that SDL's cutting maps to exactly those;
  // and the kept scalings, made before anything is drawn (a change of target
  // draws what SDL has queued).
  const float scale = std::max(pixelsPerCanvasPixel, 0.01f);
  SDL_Rect viewport{};
  if (software_) SDL_RenderGetViewport(renderer_, &viewport);
  const float left = float(viewport.x) * scale, top = float(viewport.y) * scale;
  auto snap = [&](float& x, float& w, float origin) {
    const float x0 = std::round(x * scale), x1 = std::round((x + w) * scale);
    // SDL cuts toward zero: a half pixel inward of the edge it should find.
    x = (x0 + (origin + x0 >= 0 ? 0.5f : -0.5f)) / scale;
    w = (std::max(x1 - x0, 0.0f) + 0.5f) / scale;
    return int(x1 - x0);
  };
  snapped_.resize(n);
  keptScaling_.assign(n, nullptr);
  onOutput_.assign(n, {0, 0, 0, 0});
  parts_.clear();
  partsOf_.assign(n, {0, 0});
  for (size_t i = 0; i < n; ++i) {
    Command& c = commands_[i];
    SDL_FRect& d = snapped_[i];
    d = {c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
    if (!software_ || hidden_[i]) continue;
    // A mask (one colour scaled over the whole canvas) blends as a box at a
    // fraction of a copy's work. SDL rounds a blended box a level or two
    // apart from a blended copy: this is how the software renderer draws
    // such a part, shortcuts or not.
    if (c.kind == Kind::Copy && c.source.picture) fillIfOneColour(c);
    if (c.kind != Kind::Copy && c.kind != Kind::Fill) continue;
    const float x0 = std::round(d.x * scale), y0 = std::round(d.y * scale);
    const int w = snap(d.x, d.w, left), h = snap(d.y, d.h, top);
    if (c.kind == Kind::Fill && (w <= 0 || h <= 0)) d = {c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
    if (w > 0 && h > 0) onOutput_[i] = {int(x0), int(y0), w, h};
    // Any texture is kept: pictures and glyphs keep their pixels for the
    // renderer's life.
    if (!shortcuts_ || c.kind != Kind::Copy || !c.source.tex || w <= 0 || h <= 0) continue;
    // SDL scales a copy cut by a clip from the part of the picture left,
    // sampled apart from the whole: such copies are scaled as they come.
    const bool cut = c.clip >= 0 && !contains(clipBox(clips_[size_t(c.clip)]), {d.x, d.y, d.w, d.h});
    if (keepScalings_ && !c.wholeTexture && !cut && (w != c.src[2] || h != c.src[3]))
      keptScaling_[i] = scaledCopy(c, w, h);
  }
  if (software_ && shortcuts_) cutAwayCovered(n);
  // A part of a copy or box, in output pixels, back in canvas pixels.
  auto canvasRect = [&](const ClipBox& p) {
    return SDL_FRect{(float(p.x) + (left + float(p.x) >= 0 ? 0.5f : -0.5f)) / scale,
                     (float(p.y) + (top + float(p.y) >= 0 ? 0.5f : -0.5f)) / scale,
                     (float(p.w) + 0.5f) / scale, (float(p.h) + 0.5f) / scale};
  };
  SDL_Texture* bound = nullptr;
  SDL_RenderSetClipRect(renderer_, nullptr);
  int clip = -1;
  // The call a batching renderer is in: it joins the commands that follow
  // with the same texture, blending and clip.
  bool inCall = false;
  SDL_Texture* callTexture = nullptr;
  bool callBlends = true;
  for (size_t i = 0; i < n; ++i) {
    if (hidden_[i]) {
      stats.picturesHidden += hidden_[i] == 1;
      continue;
    }
    const Command& c = commands_[i];
    if (c.clip != clip) {
      clip = c.clip;
      inCall = false;
      if (clip < 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
      } else {
        const ClipBox& b = clips_[size_t(clip)];
        const SDL_Rect r{b.x, b.y, b.w, b.h};
        SDL_RenderSetClipRect(renderer_, &r);
      }
    }
    const SDL_FRect& d = snapped_[i];
    SDL_Texture* tex = c.kind == Kind::Fill ? nullptr : c.source.tex;
    const bool blends = !(software_ && opaqueCopy(c));
    if (!inCall || tex != callTexture || blends != callBlends) ++stats.drawCalls;
    inCall = true, callTexture = tex, callBlends = blends;
    if (c.kind == Kind::Fill) {
      // An opaque box blended is the box: SDL fills it at memory speed.
      const bool solid = software_ && shortcuts_ && c.tint.a == 255;
      if (solid) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, c.tint.r, c.tint.g, c.tint.b, c.tint.a);
      if (partsOf_[i].second == 0) {
        SDL_RenderFillRectF(renderer_, &d);
      } else {
        for (int k = partsOf_[i].first; k < partsOf_[i].first + partsOf_[i].second; ++k) {
          const SDL_FRect part = canvasRect(parts_[size_t(k)]);
          SDL_RenderFillRectF(renderer_, &part);
        }
      }
      if (solid) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      continue;
    }
    if (SDL_Texture* kept = keptScaling_[i]) {
      SDL_SetTextureColorMod(kept, c.tint.r, c.tint.g, c.tint.b);
      SDL_SetTextureAlphaMod(kept, c.tint.a);
      SDL_BlendMode mode = blends ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
      if (!c.source.picture) SDL_GetTextureBlendMode(tex, &mode);
      SDL_SetTextureBlendMode(kept, mode);
      if (tex != bound) ++stats.textureBinds;
      bound = tex;
      if (partsOf_[i].second == 0) {
        SDL_RenderCopyF(renderer_, kept, nullptr, &d);
      } else {
        const ClipBox& whole = onOutput_[i];
        for (int k = partsOf_[i].first; k < partsOf_[i].first + partsOf_[i].second; ++k) {
          const ClipBox& p = parts_[size_t(k)];
          const SDL_Rect from{p.x - whole.x, p.y - whole.y, p.w, p.h};
          const SDL_FRect part = canvasRect(p);
          SDL_RenderCopyF(renderer_, kept, &from, &part);
        }
      }
      continue;
    }
    if (tex) {
      if (tex != bound) ++stats.textureBinds;
      bound = tex;
      SDL_SetTextureColorMod(tex, c.tint.r, c.tint.g, c.tint.b);
      SDL_SetTextureAlphaMod(tex, c.tint.a);
      if (c.source.picture) SDL_SetTextureBlendMode(tex, blends ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    }
    const SDL_Rect src{c.src[0], c.src[1], c.src[2], c.src[3]};
    const SDL_Rect* s = c.wholeTexture ? nullptr : &src;
    switch (c.kind) {
      case Kind::Copy:
        SDL_RenderCopyF(renderer_, tex, s, &d);
        break;
      case Kind::CopyTurned:
        SDL_RenderCopyExF(renderer_, tex, s, &d, c.angle, nullptr, static_cast<SDL_RendererFlip>(c.flip));
        break;
      case Kind::Geometry:
      case Kind::GlyphRun:
        SDL_RenderGeometry(renderer_, tex, vertices_.data() + c.vertexBegin, c.vertexCount,
                           indices_.data() + c.indexBegin, c.indexCount);
        break;
      case Kind::Fill:
        break;
    }
  }
  clear();
  forgetOldScalings();
}

}  // namespace eng
