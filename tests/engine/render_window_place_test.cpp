// The window's size at the first start, and the size and place the player
// gives it kept across starts.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/platform/preference_store.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/render/window_placement.hpp"
#include "engine/testing/runtime.hpp"
#include "engine/testing/test_host.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "support/scoped_env.hpp"
#include "testing_boot_scene.hpp"

using namespace eng;
namespace fs = std::filesystem;

TEST(WindowPlace, TheFirstStartFitsEightyFivePercentOfTheUsableHeightInTheCanvasShape) {
  struct Case {
    const char* display;
    std::optional<WindowPlace> usable;
    SizeI size;
  };
  const std::vector<Case> cases = {
      {"unknown", std::nullopt, {450, 800}},
      {"no area", WindowPlace{0, 0, 0, 0}, {450, 800}},
      {"1920x1080", WindowPlace{0, 0, 1920, 1080}, {513, 912}},
      {"1920x1080 under a 40-px panel", WindowPlace{0, 0, 1920, 1040}, {495, 880}},
      {"1366x768", WindowPlace{0, 0, 1366, 768}, {360, 640}},
      {"2560x1440", WindowPlace{0, 0, 2560, 1440}, {684, 1216}},
      {"3840x2160", WindowPlace{0, 0, 3840, 2160}, {1026, 1824}},
      {"portrait 1080x1920", WindowPlace{0, 0, 1080, 1920}, {918, 1632}},
      {"tall and narrow 400x2000", WindowPlace{0, 0, 400, 2000}, {396, 704}},
      {"tiny 320x240", WindowPlace{0, 0, 320, 240}, {108, 192}},
      {"second display", WindowPlace{1920, 0, 1280, 1024}, {486, 864}},
  };
  for (const Case& c : cases) {
    const SizeI s = fittedWindowSize(c.usable);
    EXPECT_EQ(s, c.size) << c.display << ": " << s.w << "x" << s.h;
    EXPECT_EQ(s.w * kCanvasHeight, s.h * kCanvasWidth) << c.display << ": the canvas' shape";
    if (c.usable && c.usable->h > 0) {
      EXPECT_LE(s.h * 100, c.usable->h * 85) << c.display;
      EXPECT_LE(s.w, c.usable->w) << c.display;
    }
  }
}

TEST(WindowPlace, AKeptPlaceIsReadBackOnlyWhileItIsSane) {
  const std::vector<WindowPlace> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* stored;
    std::optional<WindowPlace> place;
  };
  const std::vector<Case> cases = {
      {"100,50,513,912", WindowPlace{100, 50, 513, 912}},
      {"2000,10,400,900", WindowPlace{2000, 10, 400, 900}},    // the second display
      {"-100,-20,513,912", WindowPlace{-100, -20, 513, 912}},  // partly off, its middle on
      {"", std::nullopt},
      {"100,50,513", std::nullopt},
      {"100,50,513,912,7", std::nullopt},
      {"a,b,c,d", std::nullopt},
      {"100, 50,513,912", std::nullopt},
      {"100,50,99999999999,912", std::nullopt},
      {"100,50,10,10", std::nullopt},       // absurdly small
      {"0,0,20000,20000", std::nullopt},    // absurdly large
      {"0,0,1920,1200", std::nullopt},      // larger than its display
      {"5000,3000,513,912", std::nullopt},  // off every display
      {"-2000,100,513,912", std::nullopt},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(readWindowPlace(c.stored, displays, why), c.place) << c.stored;
    EXPECT_EQ(why.empty(), c.place.has_value()) << c.stored << ": " << why;
  }
  std::string why;
  EXPECT_EQ(readWindowPlace("100,50,513,912", {}, why), std::nullopt);
  EXPECT_EQ(readWindowPlace(formatWindowPlace({-7, 8, 513, 912}), displays, why),
            (WindowPlace{-7, 8, 513, 912}));
}

namespace {

// A windowed run on SDL's offscreen video driver, whose display has a size.
class WindowStarts : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string id = std::to_string(::getpid());
    assets_ = fs::temp_directory_path() / ("glimmer-window-assets-" + id);
    data_ = fs::temp_directory_path() / ("glimmer-window-data-" + id);
    fs::remove_all(data_);
    boot_scene::writeFile(assets_ / "Scenes/SceneList.json", R"(["Boot"])");
    boot_scene::writeFile(assets_ / "Scenes/Boot.json", R"({"name": "Boot", "roots": []})");
    saved_ = GameHooks::get();
    GameHooks::get() = {};
  }
  void TearDown() override {
    GameHooks::get() = saved_;
    fs::remove_all(assets_);
    fs::remove_all(data_);
  }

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
  static SDL_Window* window() {
    auto* r = dynamic_cast<SdlRenderer*>(UiRuntime::renderer());
    return r ? r->window() : nullptr;
  }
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
  // What the window manager tells a game whose window the player dragged.
  static void playerPlaces(SDL_Window* w, const WindowPlace& p) {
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
  std::optional<std::string> kept() const {
    return PreferenceStore((data_ / "preferences.json").string()).get(kWindowPlaceKey);
  }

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
    const SizeI fitted = fittedWindowSize(area);
    const WindowPlace first = placeOf(w);
    EXPECT_EQ((SizeI{first.w, first.h}), fitted);
    EXPECT_EQ(first.x, area->x + (area->w - fitted.w) / 2);
    // The player drags it smaller and elsewhere.
    moved = {area->x + 30, area->y + 40, fitted.w - 90, fitted.h - 160};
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
  EXPECT_EQ(kept(), std::nullopt);
  for (const char* bad : {"12,34,5,6", "99999,99999,513,912", "窗口"}) {
    ASSERT_TRUE(PreferenceStore((data_ / "preferences.json").string()).set(kWindowPlaceKey, bad));
    auto host = start();
    ASSERT_NE(window(), nullptr);
    const WindowPlace p = placeOf(window());
    EXPECT_EQ((SizeI{p.w, p.h}), fittedWindowSize(usable())) << bad;
    EXPECT_TRUE(host->logged("window: the kept place")) << bad;
  }
}
