#include "engine/render/sdl_draw_queue.hpp"

#include <SDL.h>

#include <algorithm>
#include <atomic>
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

// Scalings kept at most, in windows' worth of output pixels (4 bytes each),
// and at least in pixels: a board screen over the lobby keeps some four.
constexpr long kMostKeptWindows = 6;
constexpr long kLeastKeptPixels = 4'000'000;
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
  return picture == o.picture && w == o.w && h == o.h && std::memcmp(src, o.src, sizeof src) == 0;
}

size_t SdlDrawQueue::ScaledKeyHash::operator()(const ScaledKey& k) const {
  size_t h = k.picture;
  for (int v : {k.src[0], k.src[1], k.src[2], k.src[3], k.w, k.h}) h = h * 1000003u ^ size_t(unsigned(v));
  return h;
}

uint32_t SdlDrawQueue::newPictureId() {
  static std::atomic<uint32_t> next{0};
  return ++next;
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
  const ScaledKey key{c.source.id, {c.src[0], c.src[1], c.src[2], c.src[3]}, w, h};
  Scaled& kept = scaled_[key];
  // Made at the second frame running that wants it, so that a size drawn
  // once (a picture growing in an animation) is never made.
  const bool wantedBefore = kept.lastFrame + 1 >= frame_ && kept.lastFrame != 0;
  kept.lastFrame = frame_;
  const long most = std::max(kLeastKeptPixels, kMostKeptWindows * FrameChanges::area(canvasOut_));
  if (kept.tex || !wantedBefore || keptPixels_ + long(w) * h > most) return kept.tex;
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

void SdlDrawQueue::clearWhole() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
  SDL_RenderClear(renderer_);
}

void SdlDrawQueue::cutCovers(Plan& plan) {
  if (!software_ || !shortcuts_) return;
  const size_t n = plan.commands.size();
  // Opaque boxes and opaque copies with no clip, by where they land.
  std::vector<size_t> covers;
  for (size_t j = 0; j < n; ++j) {
    const Command& c = plan.commands[j];
    const ClipBox& r = plan.onOutput[j];
    if (plan.fate[j] != Fate::Drawn || c.clip >= 0 || r.w * r.h < kLeastCover) continue;
    if ((c.kind == Kind::Fill && c.tint.a == 255) || opaqueCopy(c)) covers.push_back(j);
  }
  if (covers.empty()) return;
  for (size_t i = 0; i < n; ++i) {
    const Command& c = plan.commands[i];
    const ClipBox r = plan.onOutput[i];
    // Only boxes and copies drawn one output pixel to one: a part of them
    // is the same pixels as the whole, there.
    if (plan.fate[i] != Fate::Drawn || r.w <= 0 ||
        (c.kind == Kind::Copy ? !plan.keptScaling[i] : c.kind != Kind::Fill))
      continue;
    ClipBox best{0, 0, 0, 0};
    long bestArea = 0;
    for (size_t j : covers) {
      if (j <= i) continue;
      const ClipBox& k = plan.onOutput[j];
      const int x0 = std::max(r.x, k.x), y0 = std::max(r.y, k.y);
      const int x1 = std::min(r.x + r.w, k.x + k.w), y1 = std::min(r.y + r.h, k.y + k.h);
      const long area = long(std::max(0, x1 - x0)) * std::max(0, y1 - y0);
      if (area > bestArea) bestArea = area, best = {x0, y0, x1 - x0, y1 - y0};
    }
    if (bestArea < kLeastCover / 4) continue;
    const int first = int(plan.parts.size());
    // Above, below, and either side of the covered part.
    const ClipBox around[4] = {{r.x, r.y, r.w, best.y - r.y},
                               {r.x, best.y + best.h, r.w, r.y + r.h - best.y - best.h},
                               {r.x, best.y, best.x - r.x, best.h},
                               {best.x + best.w, best.y, r.x + r.w - best.x - best.w, best.h}};
    for (const ClipBox& p : around)
      if (p.w > 0 && p.h > 0) plan.parts.push_back(p);
    plan.partsOf[i] = {first, int(plan.parts.size()) - first};
    if (plan.partsOf[i].second == 0) plan.fate[i] = Fate::CoveredAround;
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
  plan_.clips.push_back({clip->x, clip->y, clip->w, clip->h});
  clip_ = static_cast<int>(plan_.clips.size()) - 1;
}

void SdlDrawQueue::push(Command c, RectF bounds) {
  c.clip = clip_;
  if (clip_ >= 0) {
    const ClipBox& b = plan_.clips[size_t(clip_)];
    bounds = bounds.intersect({float(b.x), float(b.y), float(b.w), float(b.h)});
  }
  plan_.commands.push_back(c);
  plan_.bounds.push_back(bounds);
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
  c.vertexBegin = static_cast<int>(plan_.vertices.size());
  c.vertexCount = vertexCount;
  c.indexBegin = static_cast<int>(plan_.indices.size());
  c.indexCount = indexCount;
  plan_.vertices.insert(plan_.vertices.end(), vertices, vertices + vertexCount);
  plan_.indices.insert(plan_.indices.end(), indices, indices + indexCount);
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
  const bool joins = !plan_.commands.empty() && plan_.commands.back().kind == Kind::GlyphRun &&
                     plan_.commands.back().source.tex == page && plan_.commands.back().clip == clip_;
  if (!joins) {
    Command c{};
    c.kind = Kind::GlyphRun;
    c.source.tex = page;
    c.vertexBegin = static_cast<int>(plan_.vertices.size());
    c.indexBegin = static_cast<int>(plan_.indices.size());
    push(c, {d.x, d.y, 0, 0});
  }
  Command& run = plan_.commands.back();
  const SDL_Color sc{color.r, color.g, color.b, color.a};
  const int base = run.vertexCount;
  plan_.vertices.push_back({{d.x, d.y}, sc, {uv.u0, uv.v0}});
  plan_.vertices.push_back({{d.x + d.w, d.y}, sc, {uv.u1, uv.v0}});
  plan_.vertices.push_back({{d.x, d.y + d.h}, sc, {uv.u0, uv.v1}});
  plan_.vertices.push_back({{d.x + d.w, d.y + d.h}, sc, {uv.u1, uv.v1}});
  plan_.indices.insert(plan_.indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
  run.vertexCount += 4;
  run.indexCount += 6;
  // A run's bounds: what it may touch, and what a cover must hold to hide it.
  RectF& b = plan_.bounds.back();
  const float x0 = std::min(b.x, d.x), y0 = std::min(b.y, d.y);
  const float x1 = std::max(b.x + b.w, d.x + d.w), y1 = std::max(b.y + b.h, d.y + d.h);
  b = {x0, y0, x1 - x0, y1 - y0};
  if (run.clip >= 0) {
    const ClipBox& box = plan_.clips[size_t(run.clip)];
    b = b.intersect({float(box.x), float(box.y), float(box.w), float(box.h)});
  }
  return !joins;
}

void SdlDrawQueue::clear() {
  plan_.commands.clear();
  plan_.bounds.clear();
  plan_.vertices.clear();
  plan_.indices.clear();
  // The clip in force stays for what comes next.
  if (clip_ >= 0) {
    const ClipBox keep = plan_.clips[size_t(clip_)];
    plan_.clips.assign(1, keep);
    clip_ = 0;
  } else {
    plan_.clips.clear();
  }
}

void SdlDrawQueue::setKeptFrame(bool on) {
  keptFrame_ = on;
  wholeNext_ = true;
}

void SdlDrawQueue::cull(Plan& plan, float scale) {
  const size_t n = plan.commands.size();
  plan.fate.assign(n, Fate::Drawn);
  if (!shortcuts_) return;
  // Covers keep two output pixels from their edges, for the rounding of
  // where a copy's edge lands.
  const float margin = 2 / scale;
  plan.covers.clear();
  for (size_t i = n; i-- > 0;) {
    const Command& c = plan.commands[i];
    const RectF& b = plan.bounds[i];
    for (const RectF& cover : plan.covers)
      if (contains(cover, b)) {
        plan.fate[i] = Fate::UnderCover;
        break;
      }
    const bool opaque = opaqueCopy(c) || (c.kind == Kind::Fill && c.tint.a == 255);
    if (plan.fate[i] == Fate::Drawn && opaque && b.w > 2 * margin && b.h > 2 * margin)
      plan.covers.push_back({b.x + margin, b.y + margin, b.w - 2 * margin, b.h - 2 * margin});
  }
  // What lies wholly outside its clip (a long list's rows far off its view)
  // draws nothing; the same margin keeps SDL's rounding of the clip's edges.
  for (size_t i = 0; i < n; ++i) {
    const Command& c = plan.commands[i];
    if (plan.fate[i] != Fate::Drawn || c.clip < 0) continue;
    RectF at{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
    if (c.kind == Kind::Geometry || c.kind == Kind::GlyphRun) {
      at = boundsOf(plan.vertices.data() + c.vertexBegin, c.vertexCount);
    } else if (c.kind == Kind::CopyTurned) {
      const float r = std::hypot(at.w, at.h) / 2, cx = at.x + at.w / 2, cy = at.y + at.h / 2;
      at = {cx - r, cy - r, 2 * r, 2 * r};
    }
    const ClipBox& k = plan.clips[size_t(c.clip)];
    const bool apart = at.x >= float(k.x + k.w) + margin || at.x + at.w <= float(k.x) - margin ||
                       at.y >= float(k.y + k.h) + margin || at.y + at.h <= float(k.y) - margin;
    if (apart) plan.fate[i] = Fate::OutsideClip;
  }
}

void SdlDrawQueue::snap(Plan& plan, float scale) {
  const size_t n = plan.commands.size();
  // SDL's software renderer scales a place to output pixels and cuts it to
  // a whole pixel toward zero before it adds the canvas's corner in the
  // window (bars beside or above the canvas): the edge it should find is
  // put half a pixel inward of it, on the side of zero in the canvas.
  auto snapEdge = [&](float& x, float& w) {
    const float x0 = std::round(x * scale), x1 = std::round((x + w) * scale);
    x = (x0 + (x0 >= 0 ? 0.5f : -0.5f)) / scale;
    w = (std::max(x1 - x0, 0.0f) + 0.5f) / scale;
    return int(x1 - x0);
  };
  plan.snapped.resize(n);
  plan.onOutput.assign(n, {0, 0, 0, 0});
  for (size_t i = 0; i < n; ++i) {
    Command& c = plan.commands[i];
    SDL_FRect& d = plan.snapped[i];
    d = {c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
    if (!software_ || plan.fate[i] != Fate::Drawn) continue;
    // A mask (one colour scaled over the whole canvas) blends as a box at a
    // fraction of a copy's work. SDL rounds a blended box a level or two
    // apart from a blended copy: this is how the software renderer draws
    // such a part, shortcuts or not.
    if (c.kind == Kind::Copy && c.source.picture) fillIfOneColour(c);
    if (c.kind != Kind::Copy && c.kind != Kind::Fill) continue;
    const float x0 = std::round(d.x * scale), y0 = std::round(d.y * scale);
    const int w = snapEdge(d.x, d.w), h = snapEdge(d.y, d.h);
    if (c.kind == Kind::Fill && (w <= 0 || h <= 0)) d = {c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
    if (w > 0 && h > 0) plan.onOutput[i] = {int(x0), int(y0), w, h};
  }
}

void SdlDrawQueue::keepScalings(Plan& plan) {
  // Made before anything is drawn: a change of target draws what SDL has queued.
  const size_t n = plan.commands.size();
  plan.keptScaling.assign(n, nullptr);
  if (!software_ || !shortcuts_ || !keepScalings_) return;
  for (size_t i = 0; i < n; ++i) {
    const Command& c = plan.commands[i];
    const ClipBox& r = plan.onOutput[i];
    if (plan.fate[i] != Fate::Drawn || c.kind != Kind::Copy || !c.source.tex || !c.source.id ||
        c.wholeTexture || r.w <= 0 || r.h <= 0 || (r.w == c.src[2] && r.h == c.src[3]))
      continue;
    // SDL scales a copy cut by a clip from the part of the picture left,
    // sampled apart from the whole: such copies are scaled as they come.
    const SDL_FRect& d = plan.snapped[i];
    if (c.clip >= 0 && !contains(clipBox(plan.clips[size_t(c.clip)]), {d.x, d.y, d.w, d.h})) continue;
    // So is one across an edge of the canvas where bars lie beyond it: SDL
    // cuts it there as by a clip (a copy across the window's own edge it
    // scales whole, as the kept scaling is).
    if ((barsBeside_ && (r.x < 0 || r.x + r.w > canvasOut_.w)) ||
        (barsAbove_ && (r.y < 0 || r.y + r.h > canvasOut_.h)))
      continue;
    plan.keptScaling[i] = scaledCopy(c, r.w, r.h);
  }
}

bool SdlDrawQueue::cutsExactly(const Plan& plan, size_t i) const {
  const Command& c = plan.commands[i];
  const ClipBox& r = plan.onOutput[i];
  if (r.w <= 0 || r.h <= 0) return false;
  if (c.kind == Kind::Fill) return true;
  if (c.kind != Kind::Copy) return false;
  return plan.keptScaling[i] || (!c.wholeTexture && r.w == c.src[2] && r.h == c.src[3]);
}

namespace {

using Box = FrameChanges::Box;
using FC = FrameChanges;

// A frame redrawing more than this share of the canvas is drawn whole.
constexpr long kMostPartialShare = 70;  // per cent

}  // namespace

bool SdlDrawQueue::findChanges(Plan& plan, float scale) {
  const size_t n = plan.commands.size();
  const int outW = int(std::ceil(float(kCanvasWidth) * scale)),
            outH = int(std::ceil(float(kCanvasHeight) * scale));
  const Box canvas{0, 0, outW, outH};
  const uint32_t clear = uint32_t(clearColor_.a) << 24 | uint32_t(clearColor_.r) << 16 |
                         uint32_t(clearColor_.g) << 8 | clearColor_.b;
  changes_.begin(n, clear, scale, wholeNext_);
  wholeNext_ = false;
  for (size_t i = 0; i < n; ++i) {
    const Command& c = plan.commands[i];
    // What its pixels depend on: the picture (its id names its contents) or
    // the texture (a glyph page), its part, place, turn, tint and alpha, and
    // its clip.
    FC::Key key;
    key.add(c.kind);
    if (c.source.id)
      key.add(c.source.id);
    else
      key.add(c.source.tex);
    key.add(c.wholeTexture).add(c.src).add(c.dst).add(c.angle).add(c.flip).add(c.tint);
    // A kept scaling's pixels may stand a level apart from SDL's scaling of the moment.
    key.add(plan.keptScaling[i] != nullptr);
    key.add(c.clip >= 0);
    if (c.clip >= 0) key.add(plan.clips[size_t(c.clip)]);
    if (c.kind == Kind::Geometry || c.kind == Kind::GlyphRun) {
      key.bytes(plan.vertices.data() + c.vertexBegin, sizeof(SDL_Vertex) * size_t(c.vertexCount));
      key.bytes(plan.indices.data() + c.indexBegin, sizeof(int) * size_t(c.indexCount));
    }
    // What it may change, two output pixels wider for SDL's rounding.
    const RectF& b = plan.bounds[i];
    const int x0 = int(std::floor(b.x * scale)) - 2, y0 = int(std::floor(b.y * scale)) - 2;
    const int x1 = int(std::ceil((b.x + b.w) * scale)) + 2, y1 = int(std::ceil((b.y + b.h) * scale)) + 2;
    // A command the whole redraw leaves out (wholly under a later opaque
    // cover, covered in every part, outside its clip) draws no pixel of this
    // frame: it changes nothing, whether it moved or not (the battle under a
    // popup's board). Its cover is compared as any command is, so a cover
    // that moves, appears or goes away redraws what it covered.
    const bool shown = plan.fate[i] == Fate::Drawn;
    changes_.add(key.value(),
                 b.w > 0 || b.h > 0 || c.kind == Kind::GlyphRun ? FC::meet(canvas, {x0, y0, x1 - x0, y1 - y0})
                                                                : Box{0, 0, 0, 0},
                 shown);
  }
  if (!changes_.compare()) return false;
  // What cannot be drawn in part is drawn whole, so what it touches is redrawn whole.
  for (int round = 0;; ++round) {
    bool grew = false;
    for (size_t i = 0; i < n && !changes_.damage().empty(); ++i) {
      const Box& touch = changes_.touches(i);
      if (plan.fate[i] != Fate::Drawn || cutsExactly(plan, i) || touch.w <= 0 || touch.h <= 0) continue;
      bool meets = false, inside = false;
      for (const Box& d : changes_.damage()) {
        meets |= FC::area(FC::meet(d, touch)) > 0;
        inside |= FC::within(d, touch);
      }
      if (meets && !inside) {
        changes_.redraw(touch);
        grew = true;
      }
    }
    if (!grew) break;
    if (round == 8) return false;
  }
  long redrawn = 0;
  for (const Box& d : changes_.damage()) redrawn += FC::area(d);
  if (redrawn * 100 > FC::area(canvas) * kMostPartialShare) return false;
  // Each command drawn only where it meets the boxes: in parts when a part
  // gives the pixels the whole gives, else whole (inside one box).
  std::vector<ClipBox> parts;
  std::vector<std::pair<int, int>> partsOf(n, {0, 0});
  for (size_t i = 0; i < n; ++i) {
    if (plan.fate[i] != Fate::Drawn) continue;
    bool meets = false;
    for (const Box& d : changes_.damage()) meets |= FC::area(FC::meet(d, changes_.touches(i))) > 0;
    if (!meets) {
      plan.fate[i] = Fate::Unchanged;
      continue;
    }
    if (!cutsExactly(plan, i)) continue;
    const int first = int(parts.size());
    auto cut = [&](const Box& p) {
      for (const Box& d : changes_.damage()) {
        const Box m = FC::meet(d, p);
        if (m.w > 0 && m.h > 0) parts.push_back(m);
      }
    };
    if (plan.partsOf[i].second == 0) {
      cut(plan.onOutput[i]);
    } else {
      for (int k = plan.partsOf[i].first; k < plan.partsOf[i].first + plan.partsOf[i].second; ++k)
        cut(plan.parts[size_t(k)]);
    }
    partsOf[i] = {first, int(parts.size()) - first};
    if (partsOf[i].second == 0) plan.fate[i] = Fate::Unchanged;
  }
  plan.parts.swap(parts);
  plan.partsOf.swap(partsOf);
  return true;
}

void SdlDrawQueue::joinRuns(Plan& plan, float scale) {
  const size_t n = plan.commands.size();
  plan.order.clear();
  if (!shortcuts_ || software_) {
    for (size_t i = 0; i < n; ++i) plan.order.push_back(int(i));
    return;
  }
  // A batching renderer draws a run of one texture, blending and clip in one
  // call. Any order in which each command still follows every earlier one it
  // overlaps gives the same pixels: the commands are handed over in such an
  // order, a run kept going while one of its kind may come next. A command
  // is compared with the kWindow before it and never moved ahead of one
  // further back.
  constexpr int kWindow = 128;
  std::vector<int> drawn;
  for (size_t i = 0; i < n; ++i)
    if (plan.fate[i] == Fate::Drawn) drawn.push_back(int(i));
  const int m = int(drawn.size());
  const float margin = 2 / scale;
  struct Key {
    SDL_Texture* tex;
    int clip;
    bool operator==(const Key&) const = default;
  };
  std::vector<Key> key(drawn.size());
  std::vector<RectF> box(drawn.size());
  for (int k = 0; k < m; ++k) {
    const Command& c = plan.commands[size_t(drawn[size_t(k)])];
    key[size_t(k)] = {c.kind == Kind::Fill ? nullptr : c.source.tex, c.clip};
    const RectF& b = plan.bounds[size_t(drawn[size_t(k)])];
    box[size_t(k)] = {b.x - margin, b.y - margin, b.w + 2 * margin, b.h + 2 * margin};
  }
  auto overlap = [](const RectF& a, const RectF& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  // Before each command, how many overlapping ones are still to come; after it, those waiting.
  std::vector<int> waits(drawn.size(), 0);
  std::vector<std::vector<int>> after(drawn.size());
  for (int k = 0; k < m; ++k)
    for (int j = std::max(0, k - kWindow); j < k; ++j)
      if (overlap(box[size_t(j)], box[size_t(k)])) {
        ++waits[size_t(k)];
        after[size_t(j)].push_back(k);
      }
  // Texts wait while anything else may go first, so that they gather into
  // runs of their page: a text mostly stands on a picture of its own.
  std::vector<char> text(drawn.size(), 0);
  for (int k = 0; k < m; ++k)
    text[size_t(k)] = plan.commands[size_t(drawn[size_t(k)])].kind == Kind::GlyphRun;
  std::vector<char> done(drawn.size(), 0);
  int low = 0;
  Key current{nullptr, -2};
  for (int emitted = 0; emitted < m; ++emitted) {
    int pick = -1, waiting = -1;
    const int end = std::min(m, low + kWindow + 1);
    for (int k = low; k < end; ++k) {
      if (done[size_t(k)] || waits[size_t(k)] > 0) continue;
      if (key[size_t(k)] == current) {
        pick = k;
        break;
      }
      if (text[size_t(k)]) {
        if (waiting < 0) waiting = k;
      } else if (pick < 0) {
        pick = k;
      }
    }
    if (pick < 0) pick = waiting;
    done[size_t(pick)] = 1;
    current = key[size_t(pick)];
    plan.order.push_back(drawn[size_t(pick)]);
    for (int k : after[size_t(pick)]) --waits[size_t(k)];
    while (low < m && done[size_t(low)]) ++low;
  }
}

void SdlDrawQueue::draw(Plan& plan, float scale, RenderStats& stats) {
  const size_t n = plan.commands.size();
  // A part of a copy or box, in output pixels, back in canvas pixels.
  auto canvasRect = [&](const ClipBox& p) {
    return SDL_FRect{(float(p.x) + (p.x >= 0 ? 0.5f : -0.5f)) / scale,
                     (float(p.y) + (p.y >= 0 ? 0.5f : -0.5f)) / scale, (float(p.w) + 0.5f) / scale,
                     (float(p.h) + 0.5f) / scale};
  };
  SDL_Texture* bound = nullptr;
  SDL_RenderSetClipRect(renderer_, nullptr);
  int clip = -1;
  // The call a batching renderer is in: it joins the commands that follow
  // with the same texture, blending and clip.
  bool inCall = false;
  SDL_Texture* callTexture = nullptr;
  bool callBlends = true;
  if (redrawn_ == Redrawn::Part) {
    // What is redrawn starts from the clear colour, as a whole frame does.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    for (const Box& d : changes_.damage()) {
      const SDL_FRect r = canvasRect(d);
      SDL_RenderFillRectF(renderer_, &r);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ++stats.drawCalls;
  }
  for (size_t i = 0; i < n; ++i)
    stats.picturesHidden += plan.fate[i] == Fate::UnderCover && plan.commands[i].source.picture;
  for (const int at : plan.order) {
    const size_t i = size_t(at);
    if (plan.fate[i] != Fate::Drawn) continue;
    const Command& c = plan.commands[i];
    if (c.clip != clip) {
      clip = c.clip;
      inCall = false;
      if (clip < 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
      } else {
        const ClipBox& b = plan.clips[size_t(clip)];
        const SDL_Rect r{b.x, b.y, b.w, b.h};
        SDL_RenderSetClipRect(renderer_, &r);
      }
    }
    const SDL_FRect& d = plan.snapped[i];
    SDL_Texture* tex = c.kind == Kind::Fill ? nullptr : c.source.tex;
    const bool blends = !(software_ && opaqueCopy(c));
    if (!inCall || tex != callTexture || blends != callBlends) ++stats.drawCalls;
    inCall = true, callTexture = tex, callBlends = blends;
    const auto [firstPart, partCount] = plan.partsOf[i];
    if (c.kind == Kind::Fill) {
      // An opaque box blended is the box: SDL fills it at memory speed.
      const bool solid = software_ && shortcuts_ && c.tint.a == 255;
      if (solid) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, c.tint.r, c.tint.g, c.tint.b, c.tint.a);
      if (partCount == 0) {
        SDL_RenderFillRectF(renderer_, &d);
      } else {
        for (int k = firstPart; k < firstPart + partCount; ++k) {
          const SDL_FRect part = canvasRect(plan.parts[size_t(k)]);
          SDL_RenderFillRectF(renderer_, &part);
        }
      }
      if (solid) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      continue;
    }
    SDL_Texture* kept = plan.keptScaling[i];
    SDL_Texture* from = kept ? kept : tex;
    if (from) {
      if (tex != bound) ++stats.textureBinds;
      bound = tex;
      SDL_SetTextureColorMod(from, c.tint.r, c.tint.g, c.tint.b);
      SDL_SetTextureAlphaMod(from, c.tint.a);
      SDL_BlendMode mode = blends ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
      if (!c.source.picture) SDL_GetTextureBlendMode(tex, &mode);
      if (c.source.picture || kept) SDL_SetTextureBlendMode(from, mode);
    }
    const SDL_Rect src{c.src[0], c.src[1], c.src[2], c.src[3]};
    const SDL_Rect* s = kept ? nullptr : c.wholeTexture ? nullptr : &src;
    if (c.kind == Kind::Copy && partCount > 0) {
      // Drawn one output pixel to one, from the kept scaling or the picture.
      const ClipBox& whole = plan.onOutput[i];
      const int sx = kept ? 0 : src.x, sy = kept ? 0 : src.y;
      for (int k = firstPart; k < firstPart + partCount; ++k) {
        const ClipBox& p = plan.parts[size_t(k)];
        const SDL_Rect part{sx + p.x - whole.x, sy + p.y - whole.y, p.w, p.h};
        const SDL_FRect at = canvasRect(p);
        SDL_RenderCopyF(renderer_, from, &part, &at);
      }
      continue;
    }
    switch (c.kind) {
      case Kind::Copy:
        SDL_RenderCopyF(renderer_, from, s, &d);
        break;
      case Kind::CopyTurned:
        if (software_) {
          drawTurned(c);
        } else {
          SDL_RenderCopyExF(renderer_, tex, s, &d, c.angle, nullptr, static_cast<SDL_RendererFlip>(c.flip));
        }
        break;
      case Kind::Geometry:
      case Kind::GlyphRun:
        SDL_RenderGeometry(renderer_, tex, plan.vertices.data() + c.vertexBegin, c.vertexCount,
                           plan.indices.data() + c.indexBegin, c.indexCount);
        break;
      case Kind::Fill:
        break;
    }
  }
}

void SdlDrawQueue::drawTurned(const Command& c) {
  int tw = 0, th = 0;
  if (SDL_QueryTexture(c.source.tex, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (!c.wholeTexture) {
    u0 = float(c.src[0]) / float(tw), v0 = float(c.src[1]) / float(th);
    u1 = float(c.src[0] + c.src[2]) / float(tw), v1 = float(c.src[1] + c.src[3]) / float(th);
  }
  if (c.flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
  if (c.flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
  // Turned clockwise (y down) about its centre, as SDL turns a copy.
  const double a = c.angle * M_PI / 180;
  const float cs = float(std::cos(a)), sn = float(std::sin(a));
  const float cx = c.dst[0] + c.dst[2] / 2, cy = c.dst[1] + c.dst[3] / 2;
  const float hw = c.dst[2] / 2, hh = c.dst[3] / 2;
  const SDL_Color tint{c.tint.r, c.tint.g, c.tint.b, c.tint.a};
  auto corner = [&](float dx, float dy, float u, float v) {
    return SDL_Vertex{{cx + dx * cs - dy * sn, cy + dx * sn + dy * cs}, tint, {u, v}};
  };
  const SDL_Vertex quad[4] = {corner(-hw, -hh, u0, v0), corner(hw, -hh, u1, v0), corner(-hw, hh, u0, v1),
                              corner(hw, hh, u1, v1)};
  static constexpr int kQuad[6] = {0, 1, 2, 1, 3, 2};
  // The tint is the corners' colour.
  SDL_SetTextureColorMod(c.source.tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(c.source.tex, 255);
  SDL_RenderGeometry(renderer_, c.source.tex, quad, 4, kQuad, 6);
}

void SdlDrawQueue::submit(float pixelsPerCanvasPixel, RenderStats& stats) {
  ++frame_;
  const float scale = std::max(pixelsPerCanvasPixel, 0.01f);
  // The canvas on the output, and whether the output reaches past it.
  canvasOut_ = {0, 0, int(std::floor(float(kCanvasWidth) * scale)),
                int(std::floor(float(kCanvasHeight) * scale))};
  int outW = 0, outH = 0;
  barsBeside_ = barsAbove_ = false;
  if (software_ && SDL_GetRendererOutputSize(renderer_, &outW, &outH) == 0)
    barsBeside_ = outW > canvasOut_.w, barsAbove_ = outH > canvasOut_.h;
  // A window of another size has new pixels all over (a resize that keeps
  // the scale too, a wider window's bars).
  if (outW != lastOutW_ || outH != lastOutH_) wholeNext_ = true;
  lastOutW_ = outW, lastOutH_ = outH;
  plan_.parts.clear();
  plan_.partsOf.assign(plan_.commands.size(), {0, 0});
  cull(plan_, scale);
  snap(plan_, scale);
  keepScalings(plan_);
  cutCovers(plan_);
  redrawn_ = Redrawn::Whole;
  if (keptFrame_ && findChanges(plan_, scale)) {
    redrawn_ = changes_.damage().empty() ? Redrawn::Nothing : Redrawn::Part;
  } else if (keptFrame_) {
    clearWhole();
  }
  if (redrawn_ != Redrawn::Nothing) {
    joinRuns(plan_, scale);
    draw(plan_, scale, stats);
  }
  clear();
  forgetOldScalings();
}

}  // namespace eng
