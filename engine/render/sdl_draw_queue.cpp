#include "engine/render/sdl_draw_queue.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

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

}  // namespace

SdlDrawQueue::SdlDrawQueue(SDL_Renderer* renderer) : renderer_(renderer) {}
SdlDrawQueue::~SdlDrawQueue() = default;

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
  // An opaque copy of an opaque picture, drawn as it is: nothing under it shows.
  auto opaqueCopy = [&](const Command& c) {
    return shortcuts_ && c.kind == Kind::Copy && c.source.picture && c.source.opaque && c.tint.a == 255;
  };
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
  }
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
      ++stats.picturesHidden;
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
    const SDL_FRect d{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
    SDL_Texture* tex = c.kind == Kind::Fill ? nullptr : c.source.tex;
    const bool blends = !(opaqueWithoutBlending_ && opaqueCopy(c));
    if (!inCall || tex != callTexture || blends != callBlends) ++stats.drawCalls;
    inCall = true, callTexture = tex, callBlends = blends;
    if (c.kind == Kind::Fill) {
      SDL_SetRenderDrawColor(renderer_, c.tint.r, c.tint.g, c.tint.b, c.tint.a);
      SDL_RenderFillRectF(renderer_, &d);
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
}

}  // namespace eng
