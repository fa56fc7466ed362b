#pragma once
// Wiring of the widgets and the renderer into the engine:
//
//   auto renderer = eng::makeRenderer(config);   // Null, Window or Offscreen
//   eng::UiRuntime::install(renderer.get());     // after every Engine::reset()
//   ... each frame of a windowed run: eng::UiRuntime::pumpWindow(); Engine::get().runFrame(dt);
//
// install() registers every widget with the component registry, hands the
// pointer event system to the engine's input slot, lays out grids in the
// layout step and draws each frame in the draw hook: the world (sprites and
// trails through the main camera) first, then the UI in tree order.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/render/renderer.hpp"

namespace eng {

// A window without the input focus draws at most this many frames a second;
// its updates keep their pace, and the first frame after the focus returns
// is drawn at once.
inline constexpr double kUnfocusedFramesPerSecond = 30;

class UiRuntime {
 public:
  static void install(Renderer* renderer);
  static Renderer* renderer();
  // Frames the draw step drew (and presented) or left out because the
  // window could not be seen or was past its unfocused rate, since install;
  // and whether the last was drawn.
  static uint64_t framesDrawn();
  static uint64_t framesUndrawn();
  static bool lastFrameDrawn();

  // Registers "Text", "Image", "Button", "Slider", "InputField", "ScrollRect"
  // (also "ScrollView"), "GridLayoutGroup" (also "GridLayout"), "RectMask2D"
  // (also "RectMask", "Mask"), "Camera", "SpriteRenderer", "Animator",
  // "TrailRenderer" and the marker "EventSystem". Safe to call again.
  static void registerComponents();
  // Makes Resources give sprites their pixel sizes (PNG headers).
  static void installSpriteLoader();

  // Lays out every grid (unless told not to) and draws the current scene
  // graph (no present).
  static void drawScene(Renderer& renderer, bool layoutFirst = true);

  // Draws the current scene graph on a small offscreen canvas without its
  // texts, and hands atText each text's index in the draw list with the
  // canvas as drawn up to that text: what lies under it. wanted(index) says
  // whether a UI picture is drawn (one that lies under no text need not be);
  // world false leaves out the sprites and trails under the UI, for texts
  // that lie on opaque pictures. False, with a log line, when no offscreen
  // canvas opens.
  static bool drawBackdrops(const std::function<bool(size_t item)>& wanted,
                            const std::function<void(size_t item, const CanvasPixels& under)>& atText,
                            bool world = true);

  // Draws the current scene graph on an offscreen 720x1280 canvas and writes
  // it as PNG now: the same picture headless and in a window of any size.
  static bool screenshot(const std::string& pngPath);
  // The next drawn frame as the renderer shows it (a window: its real output),
  // written at the end of that frame; the result is logged.
  static void requestScreenshot(const std::string& pngPath);

  // Windowed runs: SDL events to Input, the notices and the event system.
  static void pumpWindow();
};

}  // namespace eng
