#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>

#include "engine/core/input.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/app_notices.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/frame_pacer.hpp"
#include "engine/render/gl_probe.hpp"
#include "engine/render/keyboard_axes.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/render/window_events.hpp"
#include "support/scoped_env.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// An asset folder of its own with one 37x21 picture in it.
struct TempAssets {
  fs::path root = fs::temp_directory_path() / ("gfx_assets_" + std::to_string(::getpid()));
  TempAssets() {
    fs::create_directories(root / "Images");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 21, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    IMG_SavePNG(s, (root / "Images" / "bar.png").c_str());
    SDL_FreeSurface(s);
  }
  ~TempAssets() { fs::remove_all(root); }
};

struct PixelCount {
  int distinct = 0, reddish = 0, bluish = 0;
};

PixelCount countPixels(const std::string& png) {
  PixelCount out;
  SDL_Surface* raw = IMG_Load(png.c_str());
  if (!raw) return out;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  std::set<Uint32> colours;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
      colours.insert(row[x]);
      if (r > 180 && g < 90 && b < 90) ++out.reddish;
      if (b > 180 && r < 90 && g < 140) ++out.bluish;
    }
  }
  SDL_FreeSurface(s);
  out.distinct = static_cast<int>(colours.size());
  return out;
}

}  // namespace

TEST(Renderer, TextureSizesMatchBetweenNullAndOffscreen) {
  TempAssets assets;
  NullRenderer null(assets.root.string());
  RendererConfig cfg;
  cfg.kind = RendererKind::Offscreen;
  cfg.assetRoot = assets.root.string();
  SdlRenderer sdl(cfg);
  ASSERT_TRUE(sdl.ok());
  for (Renderer* r : {static_cast<Renderer*>(&null), static_cast<Renderer*>(&sdl)}) {
    EXPECT_EQ(r->texture("Images/bar").size, (SizeI{37, 21}));
    EXPECT_FALSE(r->texture("Images/bar").placeholder);
    EXPECT_EQ(r->texture("Images/bar.png").size, (SizeI{37, 21}));
    TextureInfo missing = r->texture("Images/none/such");
    EXPECT_TRUE(missing.placeholder);
    EXPECT_EQ(missing.size, (SizeI{kPlaceholderSize, kPlaceholderSize}));
  }
  EXPECT_EQ(placeholderColor("Images/a"), placeholderColor("Images/a"));
  EXPECT_NE(placeholderColor("Images/a"), placeholderColor("Images/b"));
}

TEST(Renderer, OffscreenScreenshotOfChineseRichTextHasBothColours) {
  RendererConfig cfg;
  cfg.kind = RendererKind::Offscreen;
  SdlRenderer r(cfg);
  ASSERT_TRUE(r.ok());
  ASSERT_FALSE(r.fontPath().empty()) << "fontconfig found no Chinese font (fonts-wqy-microhei)";
  r.beginFrame({1, 1, 1, 1});
  TextStyle style;
  style.fontSize = 64;
  style.color = kBlack;
  style.alignment = TextAnchor::MiddleCenter;
  r.drawText("<color=#E02020>攻击力</color>提升<color=#2040E0FF>百分之十</color>", style, {0, 400, 720, 400});
  r.drawImage("Images/none/such", {20, 20, 64, 64}, {});
  fs::create_directories("screenshots");
  const std::string file = "screenshots/render_rich_text.png";
  ASSERT_TRUE(r.screenshot(file));
  PixelCount px = countPixels(file);
  EXPECT_GT(px.distinct, 20);  // anti-aliased glyphs, not a flat page
  EXPECT_GT(px.reddish, 200);
  EXPECT_GT(px.bluish, 200);

  NullRenderer null("");
  EXPECT_FALSE(null.screenshot("screenshots/never.png"));
  EXPECT_FALSE(fs::exists("screenshots/never.png"));
}

TEST(Renderer, ImageFillAndTintReachThePixels) {
  TempAssets assets;
  RendererConfig cfg;
  cfg.kind = RendererKind::Offscreen;
  cfg.assetRoot = assets.root.string();
  SdlRenderer r(cfg);
  ASSERT_TRUE(r.ok());
  r.beginFrame(kBlack);
  ImageDrawOptions half;
  half.fillMethod = FillMethod::Horizontal;
  half.fillAmount = 0.5f;
  half.tint = {1, 0, 0, 1};  // green picture tinted red: dark
  r.drawImage("Images/bar", {0, 0, 200, 100}, half);
  ImageDrawOptions plain;
  r.drawImage("Images/bar", {0, 200, 200, 100}, plain);
  const std::string file = (assets.root / "fill.png").string();
  ASSERT_TRUE(r.screenshot(file));
  SDL_Surface* raw = IMG_Load(file.c_str());
  ASSERT_NE(raw, nullptr);
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  auto at = [&](int x, int y) {
    Uint8 c[4];
    SDL_GetRGBA(reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x], s->format, &c[0],
                &c[1], &c[2], &c[3]);
    return std::array<int, 3>{c[0], c[1], c[2]};
  };
  EXPECT_EQ(at(50, 50), (std::array<int, 3>{10, 0, 0}));       // tinted, inside the fill
  EXPECT_EQ(at(150, 50), (std::array<int, 3>{0, 0, 0}));       // beyond the fill
  EXPECT_EQ(at(150, 250), (std::array<int, 3>{10, 200, 30}));  // untinted and full
  SDL_FreeSurface(s);
}

TEST(FrameTime, RealTimeIsCappedAtAThirdOfASecond) {
  struct Case {
    double real;
    float expected;
  };
  const Case cases[] = {{1.0 / 60, 1.0f / 60},
                        {0.25, 0.25f},
                        {1.0 / 3, 1.0f / 3},
                        {0.5, 1.0f / 3},
                        {3600, 1.0f / 3},
                        {0, 0},
                        {-1, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(capFrameTime(c.real), c.expected) << c.real;
}

// Where OpenGL is one of Mesa's CPU rasterisers, a window named no driver
// draws with SDL's software renderer and says so once; a driver named keeps
// its word. Whether this machine's OpenGL is one is asked as the window asks.
TEST(Renderer, AWindowWhoseOpenGlDrawsOnTheCpuUsesTheSoftwareRenderer) {
  const struct {
    const char* glRenderer;
    bool cpu;
  } names[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},   {"softpipe", true},
      {"Software Rasterizer (swrast)", true},       {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false}, {"", false}};
  for (const auto& n : names) EXPECT_EQ(isCpuRasteriser(n.glRenderer), n.cpu) << n.glRenderer;

  // A run that names its renderer (the sanitizer build keeps Mesa out: its
  // EGL leaks) tries no OpenGL window.
  const char* forced = std::getenv("SDL_RENDER_DRIVER");
  const bool glAllowed = !(forced && *forced && std::string_view(forced) != "opengl");
  ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  const char* const kSaysSo = ": drawing with SDL's software renderer instead";
  struct Case {
    const char* driver;  // SDL_RENDER_DRIVER; null: none named
    bool software;
  };
  std::optional<ScopedEnv> unnamed;
  unnamed.emplace("SDL_RENDER_DRIVER", "");
  const std::string glHere = GlProbe().answer();
  unnamed.reset();
  const bool cpuHere = hasNoGpuDevice() || isCpuRasteriser(glHere);
  // Without OpenGL at all the named driver falls back to software too.
  const Case cases[] = {{nullptr, cpuHere || glHere.empty()}, {"opengl", glHere.empty()}, {"software", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver ? c.driver : "no driver named");
    // With no driver named, OpenGL is what a machine without a CPU rasteriser gets.
    const bool opensGl = c.driver ? std::string_view(c.driver) == "opengl" && !glHere.empty() : !c.software;
    if (opensGl && !glAllowed) continue;
    std::optional<ScopedEnv> driver;
    driver.emplace("SDL_RENDER_DRIVER", c.driver ? c.driver : "");
    LogCapture log;
    RendererConfig cfg;
    cfg.kind = RendererKind::Window;
    cfg.fitToDisplay = false;
    SdlRenderer r(cfg);
    ASSERT_EQ(r.kind(), RendererKind::Window);
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(r.window()), &info), 0);
    EXPECT_EQ(std::string(info.name) == "software", c.software) << info.name;
    int saying = 0;
    for (const LogCapture::Line& l : log.lines()) saying += l.text.find(kSaysSo) != std::string::npos;
    EXPECT_EQ(saying, !c.driver && cpuHere ? 1 : 0);
    // The software renderer's present never waits for the display.
    if (c.software) {
      EXPECT_FALSE(r.hasVsync());
    }
  }
}

// The pacer's holds, seen from below: sleeping never ends early, so frames
// that come back at once take at least the periods they are held to.
TEST(FramePacer, HoldsFramesToTheDisplayWhereVsyncDoesNotAndUndrawnOnesToTheUpdatePace) {
  struct Case {
    const char* name;
    bool vsync;
    double refreshRate;
    bool presented;
    int frames;            // frames after the first
    double mostPerSecond;  // the pace they may at most keep
    bool vsyncHoldsAfter;
  };
  const int later = FramePacer::kVsyncCheckFrames + 1;
  const Case cases[] = {
      {"no vsync, 60 Hz", false, 60, true, 12, 60, false},
      {"no vsync, 120 Hz", false, 120, true, 12, 120, false},
      {"no vsync, the display says nothing", false, 0, true, 12, 60, false},
      {"vsync, undrawn frames", true, 60, false, 12, 60, true},
      // Presents that come back at once: the floor, then the display's rate.
      {"vsync granted that does not hold", true, 60, true, later + 12, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FramePacer pacer(c.vsync, c.refreshRate);
    const int held = c.presented && c.vsync ? later : 0;  // at the 1/240 s floor
    // The clock starts before the frame that sets the grid's point, so that a
    // thread put off the processor before the timed frames shortens nothing.
    for (int i = 0; i < held; ++i) pacer.endFrame(c.presented);
    const auto start = std::chrono::steady_clock::now();
    pacer.endFrame(c.presented);
    for (int i = held; i < c.frames; ++i) pacer.endFrame(c.presented);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Frames are due on a grid: the frame that sets its point may be a
    // period behind it, so one period is left out.
    EXPECT_GE(took, (c.frames - held - 1) / c.mostPerSecond);
    EXPECT_EQ(pacer.vsyncHolds(), c.vsyncHoldsAfter);
  }
}

TEST(InputAxes, ArrowsAndWasdGiveRawAxes) {
  struct Case {
    std::vector<Key> down;
    float h, v;
  };
  const std::vector<Case> cases = {
      {{}, 0, 0},
      {{Key::Right}, 1, 0},
      {{Key::A}, -1, 0},
      {{Key::Left, Key::D}, 0, 0},
      {{Key::W}, 0, 1},
      {{Key::Down, Key::Right}, 1, -1},
      {{Key::Up, Key::S}, 0, 0},
  };
  for (const auto& c : cases) {
    KeyboardAxes::releaseAll();
    for (Key k : c.down) KeyboardAxes::setKey(k, true);
    EXPECT_EQ(Input::get().axis("Horizontal"), c.h);
    EXPECT_EQ(Input::get().axis("Vertical"), c.v);
  }
  KeyboardAxes::releaseAll();
}

TEST(WorldCamera, HundredPixelsPerUnitAroundTheCameraCentre) {
  WorldCamera cam;
  cam.position = {1, 2};
  EXPECT_EQ(cam.worldToScreenPoint({1, 2}), (Vec2{360, 640}));
  EXPECT_EQ(cam.worldToScreenPoint({-2, 3.5f}), (Vec2{60, 790}));
  EXPECT_EQ(cam.worldToCanvas({-2, 3.5f}), (Vec2{60, 490}));
  EXPECT_EQ(cam.screenToWorldPoint(cam.worldToScreenPoint({4, -1})), (Vec2{4, -1}));
  EXPECT_EQ(cam.worldToViewportPoint({1, 2}), (Vec2{0.5f, 0.5f}));
}

TEST(Renderer, WindowPathLetterboxesAndFeedsPointerKeysAndNotices) {
  // SDL's offscreen video driver gives a real window with no display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  RendererConfig cfg;
  cfg.kind = RendererKind::Window;
  cfg.windowWidth = 450;
  cfg.windowHeight = 900;  // taller than the canvas: bars above and below
  cfg.fitToDisplay = false;
  SdlRenderer r(cfg);
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.kind(), RendererKind::Window);
  ASSERT_NE(r.window(), nullptr);
  r.beginFrame({1, 0, 0, 1});
  r.drawRect({0, 0, 720, 1280}, {0, 0, 1, 1});
  const std::string file = (fs::temp_directory_path() / "gfx_window_shot.png").string();
  ASSERT_TRUE(r.screenshot(file));
  SDL_Surface* raw = IMG_Load(file.c_str());
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->w, 450);
  EXPECT_EQ(raw->h, 900);
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  auto blue = [&](int x, int y) {
    Uint8 c[4];
    SDL_GetRGBA(reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x], s->format, &c[0],
                &c[1], &c[2], &c[3]);
    return c[2] > 200 && c[0] < 50;
  };
  EXPECT_FALSE(blue(225, 10));  // the bar above the canvas
  EXPECT_TRUE(blue(225, 450));
  SDL_FreeSurface(s);
  r.endFrame();
  fs::remove(file);

  Input::get().clear();
  AppNotices::get().clear();
  KeyboardAxes::releaseAll();
  const Uint32 id = SDL_GetWindowID(r.window());
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = id;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = 225;
  e.button.y = 450;  // the window's centre is the canvas centre
  SDL_PushEvent(&e);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.windowID = id;
  k.key.keysym.scancode = SDL_SCANCODE_A;
  SDL_PushEvent(&k);
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  t.text.windowID = id;
  std::strcpy(t.text.text, "中");
  SDL_PushEvent(&t);
  pumpWindowEvents();
  EXPECT_EQ(Input::get().axis("Horizontal"), -1);
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.windowID = id;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&w);
  pumpWindowEvents();
  auto pointers = Input::get().takePointerEvents();
  ASSERT_EQ(pointers.size(), 1u);
  EXPECT_EQ(pointers[0].type, PointerEvent::Type::Down);
  EXPECT_NEAR(pointers[0].position.x, 360, 1);
  EXPECT_NEAR(pointers[0].position.y, 640, 1);
  EXPECT_EQ(Input::get().takeText(), (std::vector<std::string>{"中"}));
  // Losing the focus releases held keys, so the axis reads 0 again.
  EXPECT_EQ(Input::get().axis("Horizontal"), 0);
  auto notices = AppNotices::get().drain();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], (AppNotice{AppNoticeKind::Focus, false}));
}
