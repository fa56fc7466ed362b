// Drawing on SDL: the window or offscreen canvas, the frame, pictures, boxes
// and trails queued in drawing order (sdl_draw_queue.cpp hands them to SDL),
// clips and screenshots. Text is sdl_text.cpp's and loading pictures
// sdl_images.cpp's.
#include "engine/render/sdl_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/log/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/gl_probe.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/sdl_draw_queue.hpp"
#include "engine/render/sdl_images.hpp"
#include "engine/render/sdl_text.hpp"
#include "engine/render/window_events.hpp"
#include "engine/render/window_placement.hpp"
#include "engine/render/x11_window_name.hpp"

namespace eng {

namespace {

SDL_FRect toSdl(const RectF& r) { return {r.x, r.y, r.w, r.h}; }

SDL_Color toSdlColor(Color c) { return {colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a)}; }

float clamp01(float v) { return !(v > 0) ? 0 : v > 1 ? 1 : v; }

SdlDrawQueue::Tint tintOf(Color c) {
  return {colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a)};
}

bool switchedOff(const char* name) {
  const char* v = std::getenv(name);
  return v && std::string_view(v) == "0";
}

}  // namespace

SdlRenderer::SdlRenderer(const RendererConfig& config)
    : kind_(config.kind),
      drawScale_(config.offscreenScale > 0 && config.offscreenScale <= 1 ? config.offscreenScale : 1),
      smooth_(config.smoothScaling) {
  SdlText::acquireLibrary();
  SdlImages::acquireLibrary();
  shortcuts_ = !switchedOff("GLIMMER_DRAW_SHORTCUTS");
  // On SDL's software renderer SDL would otherwise present the window's
  // pixels through a GL texture of their own, at a third of the frame's cost.
  auto softwareWindow = [&] { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, shortcuts_ ? "0" : "1"); };
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // SDL turns its batching off whenever SDL_RENDER_DRIVER names a driver,
  // which on OpenGL is three times the draw calls; at the default priority
  // SDL_RENDER_BATCHING in the environment still decides.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_DEFAULT);
  if (kind_ == RendererKind::Window) {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // A driver named in the environment is used as named; otherwise what
    // OpenGL would draw with decides.
    const bool named = driver && *driver;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::error(std::string("no video device, drawing offscreen: ") + SDL_GetError());
      kind_ = RendererKind::Offscreen;
    } else {
      window_ = openGameWindow(config);
      if (window_) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        if (driver && std::string_view(driver) == "software") softwareWindow();
        // The game's own window keeps the answer in its data folder; the
        // display is asked for its vendor only where the devices leave the
        // answer open.
        GlAnswer gl;
        if (!named)
          gl = hasNoGpuDevice() ? GlAnswer{"cpu", GlAnswer::From::NoGpu}
                                : glAnswerHere(config.keepWindowPlace ? &Platform::preferences() : nullptr,
                                               currentDisplayVendor());
        if (!named && gl.cpuOnly()) {
          const std::string instead =
              ": drawing with SDL's software renderer instead (SDL_RENDER_DRIVER=opengl keeps OpenGL)";
          if (gl.unknown && gl.from == GlAnswer::From::Probe)
            Log::error(
                "OpenGL here could not be asked: the copy that asks it " +
                std::string(gl.why != "hung"     ? "ended without an answer"
                            : gl.hungStarts == 2 ? "gave no answer in 3 s, at the last start too"
                                                 : "gave no answer in 3 s") +
                instead +
                (gl.hungStarts == 1
                     ? "; it is asked again at the next start"
                     : "; it is asked again only once the GL libraries, the devices or the display change"));
          else if (gl.unknown)
            Log::info("OpenGL here could not be asked at an earlier start (its copy " + logSafe(gl.why) +
                      ")" + instead);
          else
            Log::info("OpenGL here " +
                      (gl.from == GlAnswer::From::NoGpu
                           ? std::string("has no GPU device to draw with")
                           : "is " + logSafe(gl.renderer) + ", which draws on the CPU") +
                      instead);
          softwareWindow();
          renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, flags);
        if (!renderer_) {
          softwareWindow();
          renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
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
        // SDL's software renderer reports the vsync it was asked for, but its
        // present never waits for the display.
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0)
          vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE);
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
          refreshRate_ = mode.refresh_rate;
        // The canvas keeps its aspect: bars fill the rest of a resized window,
        // and pointer events arrive in canvas pixels.
        SDL_RenderSetLogicalSize(renderer_, kCanvasWidth, kCanvasHeight);
        // Making the renderer may have made the window anew (another kind of
        // renderer ran before it, such as a message box's), and SDL names it
        // the Latin-1 way again.
        nameX11Window(window_, config.windowTitle);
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
  queue_ = std::make_unique<SdlDrawQueue>(renderer_);
  queue_->setShortcuts(shortcuts_);
  queue_->setKeepScalings(smooth_);
  SDL_RendererInfo info;
  queue_->setSoftware(renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                      (info.flags & SDL_RENDERER_SOFTWARE));
  // A software window's pixels stay from one present to the next; other
  // renderers' back buffers do not.
  setKeptFrame(true);
  text_ = std::make_unique<SdlText>(renderer_, *queue_, config.fontPath);
  images_ = std::make_unique<SdlImages>(renderer_, config.assetRoot, smooth_);
}

const std::string& SdlRenderer::fontPath() const { return text_->fontPath(); }
int SdlRenderer::fontFaceIndex() const { return text_->face().index; }
bool SdlRenderer::lacksChineseFont() const { return text_->lacksChinese(); }
bool SdlRenderer::drawsGlyph(char32_t cp) { return text_->drawsGlyph(cp); }
bool SdlRenderer::usesGlyphAtlas() const { return text_->usesAtlas(); }
bool SdlRenderer::batchesGlyphs() const { return text_->batches(); }
int SdlRenderer::rasterisedGlyphs() const { return text_->rasterisedGlyphs(); }

void SdlRenderer::setDrawShortcuts(bool on) {
  shortcuts_ = on;
  queue_->setShortcuts(on);
  setKeptFrame(keptFrameWanted_);
}

void SdlRenderer::setKeptFrame(bool on) {
  keptFrameWanted_ = on;
  SDL_RendererInfo info;
  keptFrame_ = on && shortcuts_ && window_ && renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
               (info.flags & SDL_RENDERER_SOFTWARE);
  queue_->setKeptFrame(keptFrame_);
}

void SdlRenderer::redrawWhole() { queue_->redrawWhole(); }

bool SdlRenderer::drewWholeLast() const {
  return queue_ && queue_->redrawn() == SdlDrawQueue::Redrawn::Whole;
}

size_t SdlRenderer::keptScalings() const { return queue_->keptScalings(); }

SdlRenderer::~SdlRenderer() {
  text_.reset();
  // The kept scalings go with the renderer that made them.
  queue_.reset();
  images_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (canvas_) SDL_FreeSurface(canvas_);
  if (window_) {
    keepWindowPlace(window_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SdlImages::releaseLibrary();
  SdlText::releaseLibrary();
}

void SdlRenderer::beginFrame(Color c) {
  stats_ = {};
  clips_.clear();
  queue_->clear();
  queue_->setClip(nullptr);
  if (!renderer_) return;
  handedOver_ = false;
  if (!window_ && drawScale_ != 1) SDL_RenderSetScale(renderer_, drawScale_, drawScale_);
  // A kept frame is cleared where it is redrawn, when the frame is handed over.
  queue_->setClearColor(tintOf(c));
  if (keptFrame_) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a));
  SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
  submit();
  presented_ = !keptFrame_ || queue_->redrawn() != SdlDrawQueue::Redrawn::Nothing;
  if (renderer_ && window_ && presented_) SDL_RenderPresent(renderer_);
}

void SdlRenderer::submit() {
  if (!renderer_) return;
  // A frame handed over for a screenshot is not compared again with nothing.
  if (handedOver_ && queue_->empty()) return;
  handedOver_ = true;
  if (keptFrame_ && windowRedraws() != redraws_) {
    redraws_ = windowRedraws();
    queue_->redrawWhole();
  }
  // A resize that reached the display while the frame was made is taken in
  // now (SDL's renderer follows it as the event arrives; the game reads the
  // event itself next frame): the frame is drawn at the window's new size,
  // not the old picture beside an empty strip.
  if (window_) SDL_PumpEvents();
  float scale = drawScale_;
  int w = 0, h = 0;
  if (window_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0)
    scale = std::min(float(w) / kCanvasWidth, float(h) / kCanvasHeight);
  queue_->submit(scale, stats_);
}

TextureInfo SdlRenderer::texture(const std::string& path) { return images_->get(path).info; }

void SdlRenderer::drawImage(const std::string& path, const RectF& dst, const ImageDrawOptions& o) {
  ++stats_.images;
  SdlImages::Picture& t = images_->get(path);
  if (!t.tex || dst.empty()) return;
  const SdlDrawQueue::Source picture{t.tex, true, t.opaque, &t.opaqueRows, &t.pixels, t.info.size.w, t.id};
  const SdlDrawQueue::Tint tint = tintOf(o.tint);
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
    queue_->geometry(picture, v.data(), int(v.size()), idx.data(), int(idx.size()), tint);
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
    queue_->copyTurned(picture, &src, d, o.angleDeg, flip, tint);
  } else {
    queue_->copy(picture, &src, d, tint);
  }
}

void SdlRenderer::drawImageSliced(const std::string& path, const RectF& dst, const SliceBorder& b,
                                  Color tint) {
  ++stats_.images;
  SdlImages::Picture& t = images_->get(path);
  if (!t.tex || dst.empty()) return;
  const SdlDrawQueue::Source picture{t.tex, true, t.opaque, &t.opaqueRows, &t.pixels, t.info.size.w, t.id};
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
      queue_->copy(picture, &src, d, tintOf(tint));
    }
  }
}

void SdlRenderer::drawRect(const RectF& dst, Color c) {
  ++stats_.rects;
  if (!renderer_) return;
  queue_->fill(toSdl(dst), tintOf(c));
}

TextLayout SdlRenderer::layout(std::string_view text, const TextStyle& style, const RectF& box) {
  return text_->layout(text, style, box);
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
  text_->draw(l, offset, color, stats_);
}

void SdlRenderer::drawTrail(std::span<const Vec2> pts, float headWidth, Color head, Color tail) {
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
  queue_->geometry({}, v.data(), int(v.size()), idx.data(), int(idx.size()), {});
}

void SdlRenderer::applyClip() {
  if (!renderer_) return;
  if (clips_.empty()) {
    queue_->setClip(nullptr);
    return;
  }
  const RectF& c = clips_.back();
  int x0 = int(std::floor(c.x)), y0 = int(std::floor(c.y));
  int x1 = int(std::ceil(c.x + c.w)), y1 = int(std::ceil(c.y + c.h));
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1};  // an empty clip shows nothing, not everything
  queue_->setClip(&r);
}

void SdlRenderer::pushClip(const RectF& rect) {
  clips_.push_back(clips_.empty() ? rect : clips_.back().intersect(rect));
  applyClip();
}

void SdlRenderer::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

bool SdlRenderer::readOutput(std::vector<uint32_t>& argb, int& w, int& h) {
  argb.clear();
  w = h = 0;
  if (!renderer_) return false;
  submit();
  // The whole output, bars included: drop the logical scaling while reading.
  if (window_) SDL_RenderSetLogicalSize(renderer_, 0, 0);
  SDL_RenderSetViewport(renderer_, nullptr);
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) w = h = 0;
  bool ok = w > 0;
  if (ok) {
    argb.resize(size_t(w) * size_t(h));
    SDL_RenderSetClipRect(renderer_, nullptr);
    ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) == 0;
  }
  if (window_) SDL_RenderSetLogicalSize(renderer_, kCanvasWidth, kCanvasHeight);
  if (!ok) argb.clear(), w = h = 0;
  return ok;
}

bool SdlRenderer::screenshot(const std::string& pngPath) {
  if (!renderer_) {
    Log::error("screenshot failed, no canvas: " + pngPath);
    return false;
  }
  std::vector<uint32_t> argb;
  int w = 0, h = 0;
  if (!readOutput(argb, w, h)) {
    Log::error("screenshot failed, no output: " + pngPath);
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s)
    for (int y = 0; y < h; ++y)
      std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                  argb.data() + size_t(y) * size_t(w), size_t(w) * 4);
  const bool ok = s && savePngFile(s, pngPath);
  if (!ok) Log::error("screenshot failed: " + pngPath + " (" + SDL_GetError() + ")");
  if (s) SDL_FreeSurface(s);
  return ok;
}

CanvasPixels SdlRenderer::pixels() {
  CanvasPixels out;
  if (!renderer_ || !canvas_) return out;
  submit();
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
