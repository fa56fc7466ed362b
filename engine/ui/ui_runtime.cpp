#include "engine/ui/ui_runtime.hpp"

#include <chrono>
#include <cstdlib>
#include <string_view>

#include "engine/core/component_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/render/window_events.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/animator.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/grid_layout.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/trail_renderer.hpp"

namespace eng {

namespace {
Renderer* gRenderer = nullptr;
std::string gPendingShot;
int gLayoutHook = 0;
std::unique_ptr<SdlRenderer> gOffscreen;  // kept between screenshots: fonts and textures load once
std::unique_ptr<SdlRenderer> gBackdrop;   // kept between layout checks
uint64_t gDrawnFrames = 0;
uint64_t gUndrawnFrames = 0;
bool gLastDrawn = true;
std::chrono::steady_clock::time_point gNextUnfocusedFrame;

// Unfocused frames are drawn on a grid of kUnfocusedFramesPerSecond, each at
// the first frame on or after its point, so that frames that come a little
// late do not halve the rate.
bool unfocusedFrameDue() {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / kUnfocusedFramesPerSecond));
  const auto now = Clock::now();
  if (now < gNextUnfocusedFrame) return false;
  gNextUnfocusedFrame += period;
  if (gNextUnfocusedFrame <= now) gNextUnfocusedFrame = now + period;
  return true;
}

// Marks the scene's input object; the event system itself is engine-wide.
class EventSystemMarker : public Component {};

}  // namespace

void UiRuntime::registerComponents() {
  ComponentRegistry::registerType<Text>("Text");
  ComponentRegistry::registerType<Image>("Image");
  ComponentRegistry::registerType<Button>("Button");
  ComponentRegistry::registerType<Slider>("Slider");
  ComponentRegistry::registerType<InputField>("InputField");
  ComponentRegistry::registerType<ScrollView>("ScrollRect");
  ComponentRegistry::registerType<ScrollView>("ScrollView");
  ComponentRegistry::registerType<GridLayout>("GridLayoutGroup");
  ComponentRegistry::registerType<GridLayout>("GridLayout");
  ComponentRegistry::registerType<RectMask>("RectMask2D");
  ComponentRegistry::registerType<RectMask>("RectMask");
  ComponentRegistry::registerType<RectMask>("Mask");
  ComponentRegistry::registerType<Camera>("Camera");
  ComponentRegistry::registerType<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::registerType<Animator>("Animator");
  ComponentRegistry::registerType<TrailRenderer>("TrailRenderer");
  ComponentRegistry::registerType<EventSystemMarker>("EventSystem");
}

void UiRuntime::installSpriteLoader() {
  Resources::get().setSpriteLoader([](const std::string& path, const std::filesystem::path& file) {
    auto s = std::make_shared<Sprite>();
    s->path = path;
    SizeI size;
    if (readPngSize(file.string(), size)) {
      s->width = size.w;
      s->height = size.h;
    } else if (gRenderer) {
      TextureInfo t = gRenderer->texture(path);
      s->width = t.size.w;
      s->height = t.size.h;
    }
    return s;
  });
}

void UiRuntime::install(Renderer* renderer) {
  gRenderer = renderer;
  gDrawnFrames = gUndrawnFrames = 0;
  gLastDrawn = true;
  gNextUnfocusedFrame = {};
  resetWindowShown();
  const char* layoutCache = std::getenv("GLIMMER_TEXT_LAYOUT_CACHE");
  Text::setLayoutCacheEnabled(!(layoutCache && std::string_view(layoutCache) == "0"));
  gOffscreen.reset();
  gBackdrop.reset();
  registerComponents();
  installSpriteLoader();
  EventSystem::get().reset();
  Engine& e = Engine::get();
  e.setInputDispatcher([] { EventSystem::get().process(); });
  if (gLayoutHook) e.removeLayoutHook(gLayoutHook);
  gLayoutHook = e.addLayoutHook(&GridLayout::layoutDirtyGrids);
  e.setDrawHook([] {
    if (!gRenderer) return;
    // A window nobody sees is neither drawn nor presented, and one without
    // the focus only at its own rate (a screenshot still is). The frame it
    // shows again or gets the focus back is drawn, since its event comes in
    // at the start of that frame.
    if (gRenderer->kind() == RendererKind::Window && gPendingShot.empty() &&
        (!windowShown() || (!windowFocused() && !unfocusedFrameDue()))) {
      gUndrawnFrames++;
      gLastDrawn = false;
      return;
    }
    gDrawnFrames++;
    gLastDrawn = true;
    if (gRenderer->drawsFrames()) drawScene(*gRenderer, false);  // the layout step of this frame already ran
    if (!gPendingShot.empty()) {
      std::string file;
      file.swap(gPendingShot);
      // The frame just drawn, as the window shows it (bars included).
      if (gRenderer->drawsPixels() ? gRenderer->screenshot(file) : screenshot(file))
        Log::info("screenshot " + file);
    }
    gRenderer->endFrame();
    // A frame in which nothing changed presented nothing: the pacer holds it
    // to the rate of undrawn frames.
    gLastDrawn = gRenderer->presentedLast();
  });
}

Renderer* UiRuntime::renderer() { return gRenderer; }

uint64_t UiRuntime::framesDrawn() { return gDrawnFrames; }
uint64_t UiRuntime::framesUndrawn() { return gUndrawnFrames; }
bool UiRuntime::lastFrameDrawn() { return gLastDrawn; }

namespace {

// The world (sprites and trails through the main camera, unless left out),
// then the UI in tree order; before(index, item) runs ahead of each shown UI
// item and says whether to draw it.
template <class Before>
void drawLists(Renderer& r, Before&& before, bool world = true) {
  Camera* cam = Camera::main();
  r.beginFrame(cam ? cam->backgroundColor() : colorFromBytes(0x1E, 0x1E, 0x28));
  const DrawList& list = collectDrawList();
  if (cam && world) {
    WorldCamera view = cam->view();
    // The objects lie all over the heap: ask for the ones a few items ahead
    // while this one is drawn.
    constexpr size_t kAhead = 8;
    const size_t n = list.world.size();
    for (size_t i = 0; i < n; ++i) {
      if (i + kAhead < n) {
        const WorldDrawItem& next = list.world[i + kAhead];
        __builtin_prefetch(next.node);
        if (next.sprite) {
          next.sprite->prefetchForDraw();
        } else {
          __builtin_prefetch(next.trail);
          __builtin_prefetch(reinterpret_cast<const char*>(next.trail) + 64);
        }
      }
      // A moved object's pose is worked out from its parent's.
      if (i + kAhead / 2 < n) list.world[i + kAhead / 2].node->prefetchPose();
      const WorldDrawItem& w = list.world[i];
      if (!w.shown()) continue;
      if (w.sprite) w.sprite->draw(r, view, *w.node);
      if (w.trail) w.trail->draw(r, view);
    }
  }
  bool clipOn = false;
  RectF clip;
  for (size_t i = 0; i < list.ui.size(); ++i) {
    const UiDrawItem& item = list.ui[i];
    if (!item.shown()) continue;
    const RectF* itemClip = list.clipOf(item);
    const bool clipped = itemClip != nullptr;
    if (clipped != clipOn || (clipped && !(*itemClip == clip))) {
      if (clipOn) r.popClip();
      if (clipped) r.pushClip(*itemClip);
      clipOn = clipped;
      if (clipped) clip = *itemClip;
    }
    if (before(i, item) && !(clipped && item.graphic->whollyOutside(r, *itemClip))) item.graphic->draw(r);
  }
  if (clipOn) r.popClip();
}

SdlRenderer* offscreen(std::unique_ptr<SdlRenderer>& slot, float scale) {
  if (!slot) {
    RendererConfig cfg;
    cfg.kind = RendererKind::Offscreen;
    cfg.assetRoot = Resources::get().root().string();
    cfg.offscreenScale = scale;
    cfg.smoothScaling = scale == 1;
    slot = std::make_unique<SdlRenderer>(cfg);
  }
  return slot->ok() ? slot.get() : nullptr;
}

}  // namespace

void UiRuntime::drawScene(Renderer& r, bool layoutFirst) {
  if (layoutFirst) GridLayout::layoutDirtyGrids();
  drawLists(r, [](size_t, const UiDrawItem&) { return true; });
}

bool UiRuntime::drawBackdrops(const std::function<bool(size_t)>& wanted,
                              const std::function<void(size_t, const CanvasPixels&)>& atText, bool world) {
  // Colours are taken as the middle of many samples over a glyph box: a
  // quarter of the resolution reads the same, at a sixteenth of the work.
  SdlRenderer* r = offscreen(gBackdrop, 0.25f);
  if (!r) {
    Log::error("backdrops not drawn, no offscreen canvas");
    return false;
  }
  drawLists(
      *r,
      [&](size_t i, const UiDrawItem& item) {
        if (!dynamic_cast<const Text*>(item.graphic)) return wanted(i);
        atText(i, r->pixels());
        return false;
      },
      world);
  return true;
}

bool UiRuntime::screenshot(const std::string& pngPath) {
  if (gRenderer && gRenderer->kind() == RendererKind::Offscreen) {
    drawScene(*gRenderer);
    return gRenderer->screenshot(pngPath);
  }
  // Always the canvas at 720x1280, whatever size the window has: headless
  // runs and windows give reviewers the same picture.
  SdlRenderer* r = offscreen(gOffscreen, 1);
  if (!r) {
    Log::error("screenshot failed, no offscreen canvas: " + pngPath);
    return false;
  }
  drawScene(*r);
  return r->screenshot(pngPath);
}

void UiRuntime::requestScreenshot(const std::string& pngPath) { gPendingShot = pngPath; }

void UiRuntime::pumpWindow() {
  for (const WindowEvent& e : pumpWindowEvents()) {
    switch (e.type) {
      case WindowEvent::Type::Wheel:
        EventSystem::get().postWheel(e.position, e.wheelY);
        break;
      case WindowEvent::Type::Backspace:
        EventSystem::get().postBackspace();
        break;
      case WindowEvent::Type::Enter:
        EventSystem::get().postEnter();
        break;
    }
  }
}

}  // namespace eng
