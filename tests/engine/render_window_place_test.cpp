// The window's size at the first start, and the size and place the player
// gives it kept across starts.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/run_loop.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/preference_store.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/render/window_placement.hpp"
#include "engine/testing/test_host.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "glimmer_settings.hpp"
#include "support/scoped_env.hpp"
#include "testing_boot_scene.hpp"

using namespace eng;
namespace fs = std::filesystem;

// 85 % of the usable height; on a display under 900 px high, 95 %.
TEST(WindowPlace, TheFirstStartFitsMostOfTheUsableHeightInTheCanvasShape) {
  // Where a usable area is known, each expected size is the largest whole multiple of 9x16 that
  // fits both limits. For 1920x1080, 85 % of 1080 is 918, and 918 / 16 gives 57 whole steps, so
  // 513x912. For 400x2000 the width decides: 400 / 9 gives 44 steps, so 396x704.
  struct Case {
    const char* display;
    std::optional<WindowPlace> usable;
    // The whole display's height picks the share, not the usable one: with 900 and a 40-px panel,
    // the usable 860 still gets 85 %, which is 731, cut to 720.
    int displayHeight;  // 0: the usable area's
    SizeI size;
  };
  const std::vector<Case> cases = {
      {"unknown", std::nullopt, 0, {450, 800}},
      {"no area", WindowPlace{0, 0, 0, 0}, 0, {450, 800}},
      {"1920x1080", WindowPlace{0, 0, 1920, 1080}, 1080, {513, 912}},
      {"1920x1080 under a 40-px panel", WindowPlace{0, 0, 1920, 1040}, 1080, {495, 880}},
      {"1920x1080 under a 200-px panel", WindowPlace{0, 0, 1920, 880}, 1080, {414, 736}},
      {"1600x900 under a 40-px panel", WindowPlace{0, 0, 1600, 860}, 900, {405, 720}},
      {"1366x768", WindowPlace{0, 0, 1366, 768}, 768, {405, 720}},
      {"1366x768 under a 32-px panel", WindowPlace{0, 0, 1366, 736}, 768, {387, 688}},
      {"1366x768, its height unknown", WindowPlace{0, 0, 1366, 736}, 0, {387, 688}},
      {"2560x1440", WindowPlace{0, 0, 2560, 1440}, 1440, {684, 1216}},
      {"3840x2160", WindowPlace{0, 0, 3840, 2160}, 2160, {1026, 1824}},
      {"portrait 1080x1920", WindowPlace{0, 0, 1080, 1920}, 1920, {918, 1632}},
      {"tall and narrow 400x2000", WindowPlace{0, 0, 400, 2000}, 2000, {396, 704}},
      {"tiny 320x240", WindowPlace{0, 0, 320, 240}, 240, {126, 224}},
      {"second display", WindowPlace{1920, 0, 1280, 1024}, 1024, {486, 864}},
  };
  for (const Case& c : cases) {
    const SizeI s = fittedWindowSize(c.usable, c.displayHeight);
    EXPECT_EQ(s, c.size) << c.display << ": " << s.w << "x" << s.h;
    // Cross-multiplied to compare the shape exactly in integers: 513 * 1280 and 912 * 720 are both
    // 656640.
    EXPECT_EQ(s.w * kCanvasHeight, s.h * kCanvasWidth) << c.display << ": the canvas' shape";
    // Without a usable area the size is a fixed 450x800, and there is no bound to hold it to.
    if (c.usable && c.usable->h > 0) {
      const int height = c.displayHeight ? c.displayHeight : c.usable->h;
      EXPECT_LE(s.h * 100, c.usable->h * (height < 900 ? 95 : 85)) << c.display;
      EXPECT_LE(s.w, c.usable->w) << c.display;
    }
  }
}

// A place is accepted when its whole rectangle lies on one display, edges included: 2800 + 400 is
// 3200, the second display's right edge, and 124 + 900 is 1024, its bottom. The text must be four
// bare integers, followed by nothing or by the exact word "maximised".
TEST(WindowPlace, AKeptPlaceIsReadBackOnlyWhileItIsSane) {
  const std::vector<WindowPlace> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* stored;
    std::optional<WindowPlace> place;
  };
  const std::vector<Case> cases = {
      {"100,50,513,912", WindowPlace{100, 50, 513, 912}},
      {"2000,10,400,900", WindowPlace{2000, 10, 400, 900}},    // the second display
      {"0,0,1920,1080", WindowPlace{0, 0, 1920, 1080}},        // the whole display
      {"2800,124,400,900", WindowPlace{2800, 124, 400, 900}},  // in the second's corner
      {"100,50,513,912,maximised", WindowPlace{100, 50, 513, 912, true}},
      {"100,50,513,912,maximized", std::nullopt},
      {",maximised", std::nullopt},
      {"-100,-20,513,912", std::nullopt},   // partly off, its middle on
      {"-200,-300,513,912", std::nullopt},  // its title bar above the display
      {"1700,10,400,900", std::nullopt},    // across both displays
      {"2000,500,400,900", std::nullopt},   // below the second display's bottom
      {"", std::nullopt},
      {"100,50,513", std::nullopt},
      {"100,50,513,912,7", std::nullopt},
      {"a,b,c,d", std::nullopt},
      {"100, 50,513,912", std::nullopt},
      {"100,50,99999999999,912", std::nullopt},
      {"100,50,10,10", std::nullopt},    // absurdly small
      {"100,50,300,533", std::nullopt},  // under the smallest window: its texts would not read
      {"100,50,360,640", WindowPlace{100, 50, 360, 640}},  // the smallest window
      {"0,0,20000,20000", std::nullopt},                   // absurdly large
      {"0,0,1920,1200", std::nullopt},                     // larger than its display
      {"5000,3000,513,912", std::nullopt},                 // off every display
      {"-2000,100,513,912", std::nullopt},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(readWindowPlace(c.stored, displays, why), c.place) << c.stored;
    // A refusal has to give its reason, and an accepted place must leave the reason empty.
    EXPECT_EQ(why.empty(), c.place.has_value()) << c.stored << ": " << why;
  }
  std::string why;
  // With no displays there is nothing for the place to lie on, so even one accepted above is
  // refused.
  EXPECT_EQ(readWindowPlace("100,50,513,912", {}, why), std::nullopt);
  // Writing and reading have to be inverses, with and without the maximised mark.
  for (const WindowPlace& p : {WindowPlace{7, 8, 513, 912}, WindowPlace{7, 8, 513, 912, true}})
    EXPECT_EQ(readWindowPlace(formatWindowPlace(p), displays, why), p) << formatWindowPlace(p);
}

namespace {

// A windowed run on SDL's offscreen video driver, whose display has a size.
class WindowStarts : public ::testing::Test {
 protected:
  // The process id keeps parallel test processes out of each other's folders. Data left under the
  // same id is removed first, since a kept place in it would change the first start.
  void SetUp() override {
    const std::string id = std::to_string(::getpid());
    assets_ = fs::temp_directory_path() / ("glimmer-window-assets-" + id);
    data_ = fs::temp_directory_path() / ("glimmer-window-data-" + id);
    fs::remove_all(data_);
    boot_scene::writeFile(assets_ / "Scenes/SceneList.json", R"(["Boot"])");
    boot_scene::writeFile(assets_ / "Scenes/Boot.json", R"({"name": "Boot", "roots": []})");
    // The hooks are global to the process, so they are saved for TearDown and emptied for the
    // test.
    saved_ = GameHooks::get();
    GameHooks::get() = {};
  }
  void TearDown() override {
    GameHooks::get() = saved_;
    fs::remove_all(assets_);
    fs::remove_all(data_);
  }

  // Uses the same folders on each call, so a second start in one test finds what the first run
  // left in data_. The caller owns the host and ends the run by letting it go before the next
  // start.
  std::unique_ptr<TestHost> start() {
    TestHostOptions o;
    o.assetsDir = assets_.string();
    o.dataDir = data_.string();
    o.tempDataDir = false;
    o.headless = false;
    auto host = std::make_unique<TestHost>(o);
    host->runFrames(1);
    return host;
  }
  // Null when the current renderer is not an SdlRenderer, so the tests assert on the result before
  // using it.
  static SDL_Window* window() {
    auto* r = dynamic_cast<SdlRenderer*>(UiRuntime::renderer());
    return r ? r->window() : nullptr;
  }
  // Fills in position and size only; maximised keeps its default, and a test that compares it sets
  // it by hand.
  static WindowPlace placeOf(SDL_Window* w) {
    WindowPlace p;
    SDL_GetWindowPosition(w, &p.x, &p.y);
    SDL_GetWindowSize(w, &p.w, &p.h);
    return p;
  }
  static std::optional<WindowPlace> usable() {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return std::nullopt;
    return WindowPlace{r.x, r.y, r.w, r.h};
  }
  // Works out the expected size from SDL's own answers, so the tests need no fixed numbers for the
  // offscreen display. A failed bounds query passes 0, which stands for the usable area's height.
  static SizeI fitted() {
    SDL_Rect r{};
    return fittedWindowSize(usable(), SDL_GetDisplayBounds(0, &r) == 0 ? r.h : 0);
  }
  // Only queues the event and leaves the window itself unchanged. The game sees it when frames
  // run, so runFrames has to follow.
  static void push(SDL_Window* w, Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(w);
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
  }
  static void pressKey(SDL_Window* w, SDL_Keycode key, Uint16 mod, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(w);
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
  }
  // What the window manager tells a game whose window the player dragged.
  static void playerPlaces(SDL_Window* w, const WindowPlace& p) {
    // The window is changed before the events are queued, because these events carry no numbers of
    // their own (data1 and data2 stay 0) and the new place has to be read from the window.
    SDL_SetWindowSize(w, p.w, p.h);
    SDL_SetWindowPosition(w, p.x, p.y);
    for (Uint8 kind : {Uint8(SDL_WINDOWEVENT_RESIZED), Uint8(SDL_WINDOWEVENT_MOVED)}) {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = SDL_GetWindowID(w);
      e.window.event = kind;
      SDL_PushEvent(&e);
    }
  }
  // Opens the store anew from its file, so it shows what a run left on disk.
  std::optional<std::string> kept() const {
    return PreferenceStore((data_ / "preferences.json").string()).get(kWindowPlaceKey);
  }

  // Set while the fixture is constructed, before the first start, because SDL looks up its driver
  // names when it initialises.
  ScopedEnv video_{"SDL_VIDEODRIVER", "offscreen"};
  ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
  fs::path assets_, data_;
  GameHooks saved_;
};

}  // namespace

TEST_F(WindowStarts, APlaceThePlayerGivesIsKeptForTheNextStart) {
  WindowPlace moved;
  {
    auto host = start();
    SDL_Window* w = window();
    ASSERT_NE(w, nullptr) << "no window on the offscreen driver";
    const std::optional<WindowPlace> area = usable();
    ASSERT_TRUE(area);
    const SizeI fitted = WindowStarts::fitted();
    const WindowPlace first = placeOf(w);
    EXPECT_EQ((SizeI{first.w, first.h}), fitted);
    // Centred across the usable area, counted from that area's own left edge, which need not be 0.
    EXPECT_EQ(first.x, area->x + (area->w - fitted.w) / 2);
    // The player drags it smaller (not under the smallest window) and elsewhere.
    moved = {area->x + 30, area->y + 40, fitted.w - 27, fitted.h - 48};
    // 27 and 48 are three steps of 9x16, so the shape is kept and checking the width covers the
    // height too. On a display too small for this, the window would be held at the smallest size
    // and could not match the place asked for.
    ASSERT_GE(moved.w, kSmallestWindow.w);
    playerPlaces(w, moved);
    host->runFrames(2);
  }
  EXPECT_EQ(kept(), formatWindowPlace(moved));
  {
    auto host = start();
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(placeOf(window()), moved);
    host->runFrames(2);  // left where it was: the kept place stays
  }
  EXPECT_EQ(kept(), formatWindowPlace(moved));
}

TEST_F(WindowStarts, AWindowNobodyMovedKeepsNothingAndABadKeptPlaceFallsBackWithALine) {
  {
    auto host = start();
    ASSERT_NE(window(), nullptr);
    host->runFrames(2);
  }
  // The size the game picked by itself is not stored as if the player had chosen it.
  EXPECT_EQ(kept(), std::nullopt);
  // One value for each kind of refusal: too small, off the display, and not numbers. Each round's
  // host ends with the loop body, before the next value is written.
  for (const char* bad : {"12,34,5,6", "99999,99999,513,912", "窗口"}) {
    ASSERT_TRUE(PreferenceStore((data_ / "preferences.json").string()).set(kWindowPlaceKey, bad));
    auto host = start();
    ASSERT_NE(window(), nullptr);
    const WindowPlace p = placeOf(window());
    EXPECT_EQ((SizeI{p.w, p.h}), fitted()) << bad;
    // The size alone would be the same with nothing stored; the logged line shows that the value
    // was read and refused.
    EXPECT_TRUE(host->logged("window: the kept place")) << bad;
  }
}

// A maximised window reopens maximised at its normal place (restored, it
// goes back there); one restored again keeps that.
TEST_F(WindowStarts, TheMaximisedStateIsKeptWithTheNormalPlace) {
  WindowPlace normal;
  {
    auto host = start();
    SDL_Window* w = window();
    ASSERT_NE(w, nullptr);
    // The event pushed next tells the game that the window is maximised without resizing it, so
    // this remains the place to go back to.
    normal = placeOf(w);
    push(w, SDL_WINDOWEVENT_MAXIMIZED);
    host->runFrames(2);
  }
  normal.maximised = true;
  EXPECT_EQ(kept(), formatWindowPlace(normal));
  {
    auto host = start();
    ASSERT_NE(window(), nullptr);
    WindowPlace opened = placeOf(window());
    // placeOf does not read this flag, so it is set here and the comparison is about position and
    // size. The flag is checked through kept() below.
    opened.maximised = true;
    EXPECT_EQ(opened, normal);
    host->runFrames(2);  // still maximised: the kept state stays
  }
  EXPECT_EQ(kept(), formatWindowPlace(normal));
  {
    auto host = start();
    ASSERT_NE(window(), nullptr);
    push(window(), SDL_WINDOWEVENT_RESTORED);
    host->runFrames(2);
  }
  normal.maximised = false;
  EXPECT_EQ(kept(), formatWindowPlace(normal));
}

// F11 and Alt+Enter switch desktop full screen; a held key (its repeats)
// switches once; plain Enter does not switch. Full screen is not kept.
TEST_F(WindowStarts, FullScreenSwitchesOnF11AndAltEnterAndIsNotKept) {
  auto host = start();
  SDL_Window* w = window();
  ASSERT_NE(w, nullptr);
  auto fullscreen = [&] {
    // The desktop flag is made of two bits, one of them shared with ordinary full screen, so the
    // whole value is compared; a non-zero test would accept either kind.
    return (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  };
  // The steps share one window, and each starts from the state the last one left, so their order
  // matters.
  struct Step {
    const char* keys;
    SDL_Keycode key;
    Uint16 mod;
    Uint8 repeat;
    bool after;
  } steps[] = {
      {"F11", SDLK_F11, 0, 0, true},
      {"F11 held", SDLK_F11, 0, 1, true},
      {"F11 again", SDLK_F11, 0, 0, false},
      {"Enter", SDLK_RETURN, 0, 0, false},
      {"Alt+Enter", SDLK_RETURN, KMOD_LALT, 0, true},
      {"right Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, 0, false},
  };
  for (const Step& s : steps) {
    pressKey(w, s.key, s.mod, s.repeat);
    host->runFrames(1);
    EXPECT_EQ(fullscreen(), s.after) << s.keys;
  }
  // The steps end windowed, so one more F11 makes the run close in full screen, the state that
  // must not be stored.
  pressKey(w, SDLK_F11, 0);
  host->runFrames(1);
  ASSERT_TRUE(fullscreen());
  // Ends the run before the file is read; w must not be used after this.
  host.reset();
  EXPECT_EQ(kept(), std::nullopt) << "full screen was kept";
}

// The window carries the game's name and, from its data, the game's icon.
TEST_F(WindowStarts, TheWindowIsTitledWithTheGamesNameAndCarriesItsIcon) {
  {
    auto host = start();
    ASSERT_NE(window(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window()), "微光之境");
    EXPECT_TRUE(host->logged("window: no icon")) << "this test's data has no icon";
  }
  const fs::path icon = assets_ / kWindowIconFile;
  fs::create_directories(icon.parent_path());
  // The icon comes from the game's own assets, so the test fails if that file is missing or cannot
  // be read.
  fs::copy_file(fs::path(glimmer_settings::kSourceAssetsDir) / kWindowIconFile, icon);
  auto host = start();
  ASSERT_NE(window(), nullptr);
  EXPECT_FALSE(host->logged("window: no icon")) << "the shipped icon was not read";
}

// The smallest text (kReadableFontSize) is drawn 9 px high or more at every
// window size: the window neither opens nor is made smaller than the size at
// which it is 9 px.
TEST_F(WindowStarts, NoWindowIsSmallerThanTheOneWhoseSmallestTextIsNinePixelsHigh) {
  EXPECT_EQ(kSmallestWindow, (SizeI{360, 640}));
  // The font size is in canvas units: 18 * 640 and 9 * 1280 are both 11520. These constants have
  // to change together.
  EXPECT_EQ(kReadableFontSize * kSmallestWindow.h, kLeastTextPixels * kCanvasHeight);
  auto host = start();
  SDL_Window* w = window();
  ASSERT_NE(w, nullptr);
  // The renderer's scale turns canvas units into window pixels: at 360x640 it is 0.5, so 18
  // becomes 9.
  const auto smallestText = [&] {
    float sx = 0, sy = 0;
    SDL_RenderGetScale(SDL_GetRenderer(w), &sx, &sy);
    return float(kReadableFontSize) * std::min(sx, sy);
  };
  struct Case {
    SizeI asked, got;
  };
  // Each side is held on its own, so a window may leave the canvas' shape: 1000x320 keeps its
  // width and grows only in height.
  const std::vector<Case> cases = {
      {{180, 320}, {360, 640}},    // the old smallest: every text 3-5 px high
      {{100, 100}, {360, 640}},    //
      {{359, 639}, {360, 640}},    // a pixel under
      {{1000, 320}, {1000, 640}},  // wide and short: the height held
      {{300, 1500}, {360, 1500}},  // narrow and tall: the width held
      {{360, 640}, {360, 640}},    // the smallest: 9 px exactly
      {{389, 691}, {389, 691}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.asked.w) + "x" + std::to_string(c.asked.h));
    SDL_SetWindowSize(w, c.asked.w, c.asked.h);
    // A frame has to run before the scale is read, so that it belongs to the new size.
    host->runFrames(1);
    const WindowPlace p = placeOf(w);
    EXPECT_EQ((SizeI{p.w, p.h}), c.got);
    EXPECT_GE(smallestText(), float(kLeastTextPixels) - 0.001f);
  }
}

TEST_F(WindowStarts, AWindowAskedSmallerThanTheSmallestOpensAtTheSmallest) {
  RendererConfig cfg;
  cfg.kind = RendererKind::Window;
  cfg.assetRoot = assets_.string();
  cfg.vsync = false;
  // With fitting on, the display would decide the size and the 180x320 asked for here would not be
  // put to the test.
  cfg.fitToDisplay = false;
  cfg.windowWidth = 180;
  cfg.windowHeight = 320;
  SdlRenderer r(cfg);
  ASSERT_TRUE(r.ok() && r.window()) << "no window on the offscreen driver";
  const WindowPlace p = placeOf(r.window());
  EXPECT_EQ((SizeI{p.w, p.h}), kSmallestWindow);
}
