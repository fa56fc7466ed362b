// The game's window on an X desktop (an X server of the test's own, with a
// window manager where one is installed): the size it opens at and what it
// keeps of it, its name as X tools read it, and what it shows at each size:
// two windows replaying one script, one keeping its frame and one drawn
// whole without shortcuts, grabbed from the X server at the same frames.
#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/preference_store.hpp"
#include "engine/render/window_placement.hpp"
#include "shell_test_support.hpp"
#include "support/game_process.hpp"
#include "support/xvfb.hpp"
// Last: the X library's names (None, Status) would shadow the game's.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;

namespace {

// A windowed game on the server, until the test ends it.
class WindowedGame {
 public:
  WindowedGame(const test_x::Xvfb& x, const std::string& dataDir)
      : x_(x), game_({.args = {"--data-dir", dataDir}, .display = x.display()}) {}
  // Its window's id, once it shows; empty when the game ended first.
  std::string window() {
    for (int i = 0; i < 2400; ++i) {
      const std::string ids = x_.run("xdotool search --onlyvisible --classname glimmerfall");
      if (!ids.empty()) return ids.substr(0, ids.find('\n'));
      if (!game_.running()) return {};
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return {};
  }
  // Ends it as a logout does; its exit status.
  int quit() {
    game_.signal(SIGTERM);
    return game_.wait(60);
  }

 private:
  const test_x::Xvfb& x_;
  test_game::GameProcess game_;
};

eng::SizeI windowSize(const test_x::Xvfb& x, const std::string& id) {
  // "  Geometry: 405x720"
  const std::string out = x.run("xdotool getwindowgeometry " + id);
  eng::SizeI size{};
  const size_t at = out.find("Geometry: ");
  if (at != std::string::npos) std::sscanf(out.c_str() + at, "Geometry: %dx%d", &size.w, &size.h);
  return size;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A window's pixels as the X server holds them (RGB, rows of w), read with
// the X library the game itself opens.
struct Grab {
  int w = 0, h = 0;
  std::vector<uint32_t> rgb;
};

Grab grabWindow(const test_x::Xvfb& x, const std::string& id) {
  Grab g;
  void* lib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return g;
  auto open = reinterpret_cast<Display* (*)(const char*)>(::dlsym(lib, "XOpenDisplay"));
  auto close = reinterpret_cast<int (*)(Display*)>(::dlsym(lib, "XCloseDisplay"));
  auto attributes = reinterpret_cast<Status (*)(Display*, Window, XWindowAttributes*)>(
      ::dlsym(lib, "XGetWindowAttributes"));
  auto image =
      reinterpret_cast<XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int)>(
          ::dlsym(lib, "XGetImage"));
  // A window gone between the look-up and the grab is no grab, not the test's end.
  if (auto handler = reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(::dlsym(lib, "XSetErrorHandler")))
    handler([](Display*, XErrorEvent*) { return 0; });
  Display* d = open && close && attributes && image ? open(x.display().c_str()) : nullptr;
  if (d) {
    const Window w = std::strtoul(id.c_str(), nullptr, 10);
    XWindowAttributes a{};
    if (attributes(d, w, &a) && a.width > 0 && a.height > 0) {
      if (XImage* im = image(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap)) {
        g.w = a.width, g.h = a.height;
        g.rgb.resize(size_t(g.w) * size_t(g.h));
        for (int y = 0; y < g.h; ++y)
          for (int col = 0; col < g.w; ++col)
            g.rgb[size_t(y) * size_t(g.w) + size_t(col)] = uint32_t(XGetPixel(im, col, y)) & 0xFFFFFF;
        XDestroyImage(im);
      }
    }
    close(d);
  }
  ::dlclose(lib);
  return g;
}

// Pixels of two grabs more than two levels apart in a channel.
size_t pixelsApart(const Grab& a, const Grab& b) {
  if (a.w != b.w || a.h != b.h) return size_t(-1);
  size_t n = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8)
      if (std::abs(int(a.rgb[i] >> shift & 0xFF) - int(b.rgb[i] >> shift & 0xFF)) > 2) {
        ++n;
        break;
      }
  return n;
}

bool savePng(const Grab& g, const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, g.w, g.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  for (int y = 0; y < g.h; ++y)
    for (int col = 0; col < g.w; ++col)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch))[col] =
          0xFF000000u | g.rgb[size_t(y) * size_t(g.w) + size_t(col)];
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

// A game replaying a script in a window (--seed, --dt, --start-time), its
// output read line by line as the script runs; its stderr in `stderrFile`.
class ReplayGame {
 public:
  ReplayGame(const test_x::Xvfb& x, const std::string& dataDir, const std::string& script, bool shortcuts,
             const fs::path& stderrFile)
      : x_(x),
        stderrFile_(stderrFile),
        game_({.args = {"--data-dir", dataDir, "--script", script, "--seed", "67", "--dt", "0.0166666667",
                        "--start-time", "1767225600"},
               .env = environment(shortcuts),
               .display = x.display(),
               .stderrFile = stderrFile,
               .output = test_game::Output::Stdout}) {}
  // The next line the script prints; empty at its end (or when none comes
  // within the bound).
  std::string line() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    for (;;) {
      const bool ended = !game_.running();
      if (ended) game_.wait(0);  // all of what it wrote
      const std::string out = game_.output();
      const size_t end = out.find('\n', at_);
      if (end != std::string::npos || (ended && at_ < out.size())) {
        std::string l = out.substr(at_, end == std::string::npos ? std::string::npos : end - at_);
        at_ = end == std::string::npos ? out.size() : end + 1;
        return l;
      }
      if (ended || std::chrono::steady_clock::now() > until) return {};
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  std::string window() {
    for (int i = 0; i < 2400; ++i) {
      const std::string ids = x_.run("xdotool search --onlyvisible --classname glimmerfall");
      if (!ids.empty()) return ids.substr(0, ids.find('\n'));
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return {};
  }
  const fs::path& stderrFile() const { return stderrFile_; }
  // Stops the game (SIGSTOP) or lets it go on (SIGCONT): held, it draws
  // nothing more, however long finding, grabbing or resizing its window
  // takes on a loaded machine.
  void hold(bool on) { game_.signal(on ? SIGSTOP : SIGCONT); }

 private:
  static std::vector<std::pair<std::string, std::optional<std::string>>> environment(bool shortcuts) {
    std::vector<std::pair<std::string, std::optional<std::string>>> env = {{"SDL_RENDER_DRIVER", "software"}};
    if (!shortcuts) env.emplace_back("GLIMMER_DRAW_SHORTCUTS", "0");
    return env;
  }

  const test_x::Xvfb& x_;
  fs::path stderrFile_;
  test_game::GameProcess game_;
  size_t at_ = 0;  // where the next line starts in its output
};

class DesktopWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_GAME_DATA();
    if (!test_x::haveTools("Xvfb xdotool xprop")) GTEST_SKIP() << "needs Xvfb, xdotool and xprop";
    dir_ = fs::temp_directory_path() / ("glimmer-desktop-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  std::string data() const { return (dir_ / "data").string(); }
  fs::path dir_;
};

}  // namespace

// A laptop's short display, then a desktop's large one: the window the
// player never moved opens at each display's own fitted size, and the small
// one's is not kept.
TEST_F(DesktopWindow, AStartOnASmallDisplayLeavesTheLargeOneItsOwnFittedSize) {
  // Without a window manager nothing places the window: the test would pass
  // on what it did not run.
  if (!test_x::haveTools("openbox")) GTEST_SKIP() << "needs openbox (Debian package openbox)";
  const struct {
    const char* screen;
    int w, h;
  } displays[] = {{"1366x768x24", 1366, 768}, {"1920x1080x24", 1920, 1080}};
  for (const auto& d : displays) {
    SCOPED_TRACE(d.screen);
    test_x::Xvfb x(d.screen);
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    test_x::WindowManager wm(x);
    WindowedGame game(x, data());
    const std::string id = game.window();
    ASSERT_FALSE(id.empty()) << "no window showed";
    const eng::SizeI fitted = eng::fittedWindowSize(eng::WindowPlace{0, 0, d.w, d.h}, d.h);
    EXPECT_EQ(windowSize(x, id), fitted) << "with a window manager: " << wm.running();
    EXPECT_EQ(game.quit(), 0);
    EXPECT_EQ(readFile(fs::path(data()) / "preferences.json").find(eng::kWindowPlaceKey), std::string::npos)
        << readFile(fs::path(data()) / "preferences.json");
  }
}

// X tools and window managers that read the legacy name see the game's.
TEST_F(DesktopWindow, TheWindowsLegacyNameIsTheGamesNameAsUtf8Text) {
  test_x::Xvfb x("1280x1024x24");
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  WindowedGame game(x, data());
  const std::string id = game.window();
  ASSERT_FALSE(id.empty()) << "no window showed";
  EXPECT_EQ(x.run("xdotool search --name 微光之境"), id + "\n");
  EXPECT_EQ(x.run("xprop -id " + id + " WM_NAME"), "WM_NAME(UTF8_STRING) = \"微光之境\"\n");
  EXPECT_EQ(x.run("xprop -id " + id + " _NET_WM_NAME"), "_NET_WM_NAME(UTF8_STRING) = \"微光之境\"\n");
  EXPECT_EQ(game.quit(), 0);
}

// One script from one save replayed in two windows of each size, one with
// its kept frame and shortcuts, one drawn whole without them, each on an X
// server of its own: at every grab (the battle, the battle later with its
// toasts, a screen open, the lobby again, the first frame after a resize and
// later) the two show the same picture within two levels. Sizes with bars
// beside the canvas and above and below it, and the 1920x1080 display
// filled as in full screen.
TEST_F(DesktopWindow, AReplayedWindowKeepingItsFrameShowsTheWholeRedrawAtEverySize) {
  if (!test_x::haveTools("Xvfb xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  struct Size {
    const char* screen;
    int w, h, resizedW, resizedH;
    bool fullScreen;  // resized by F11 under a window manager, to the display's size
  };
  std::vector<Size> sizes = {{"1920x1920x24", 513, 912, 600, 912, false},
                             {"1920x1920x24", 600, 912, 777, 1001, false},
                             {"1920x1920x24", 1000, 1040, 700, 1300, false},
                             {"1920x1920x24", 1100, 1824, 1026, 1700, false}};
  // Full screen needs a window manager to grant it.
  if (test_x::haveTools("openbox")) sizes.push_back({"1920x1080x24", 777, 1001, 1920, 1080, true});
  const char* grabs[] = {"battle",        "battle later",        "screen open",
                         "screen closed", "first frame resized", "resized later"};
  const fs::path script = dir_ / "replay.txt";
  std::ofstream(script) << "frames 3\nplayer-load " << GLIMMER_FIXTURES_DIR << "/saves/mid_game.json\n"
                        << "press @UIStart/ContentRoot/StartGameBtn\nframes 90\nstall 2.5\n"
                        << "frames 30\nstall 2.5\n"
                        << "open UIPlayer\nframes 30\nstall 2.5\n"
                        << "close UIPlayer\nframes 30\nstall 2.5\n"
                        << "frames 1\nstall 2.5\n"
                        << "stall 2.5\n"
                        << "frames 30\nstall 2.5\n";
  // The lines the script prints before its stalls, and what is grabbed
  // there. F11 is pressed in the stall after the fourth grab (the window
  // manager makes it full screen by the next frame's end); the other windows
  // are resized in the stall after it, while the game sleeps before drawing
  // its frame: the frame drawn then, grabbed in the stall after, is each
  // window's first at the new size.
  const std::vector<std::string> before = {"frames 90 = ok", "frames 30 = ok", "frames 30 = ok",
                                           "frames 30 = ok", "frames 1 = ok",  "stall 2.5 = ok",
                                           "frames 30 = ok"};
  constexpr size_t kResized = 4;  // the stall in which the windows are resized: no grab
  struct Pair {
    const Size* size;
    std::unique_ptr<test_x::Xvfb> x[2];
    std::unique_ptr<test_x::WindowManager> wm[2];
    std::unique_ptr<ReplayGame> game[2];
  };
  if (void* lib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL))
    if (auto init = reinterpret_cast<Status (*)()>(::dlsym(lib, "XInitThreads"))) init();
  std::vector<Pair> pairs(sizes.size());
  // Each game read and grabbed on a thread of its own, at once when it
  // prints the line before a stall. Each thread starts as its game does:
  // started after the last game, a reader of the first would find lines
  // printed stalls ago and grab a later picture (seen on a loaded machine,
  // where starting ten X servers and games takes longer than a stall).
  std::vector<std::vector<Grab>> shots(pairs.size() * 2);
  std::vector<std::string> failures(pairs.size() * 2);
  struct Readers {
    std::vector<std::thread> threads;
    ~Readers() { join(); }
    void join() {
      for (std::thread& t : threads)
        if (t.joinable()) t.join();
    }
  } readers;
  const auto read = [&](size_t p, int k) {
    Pair& pair = pairs[p];
    const Size& size = *pair.size;
    ReplayGame& game = *pair.game[k];
    for (size_t g = 0; g < before.size(); ++g) {
      std::string l = game.line();
      while (!l.empty() && l != before[g]) l = game.line();
      if (l.empty()) {
        failures[p * 2 + size_t(k)] = "the script ended before its stall " + std::to_string(g) +
                                      "; its stderr:\n" + readFile(game.stderrFile());
        return;
      }
      // Held from the line on: what is grabbed is the frame drawn before
      // the stall, and a resize lands before the frame after it.
      game.hold(true);
      const std::string id = game.window();
      if (g != kResized) shots[p * 2 + size_t(k)].push_back(grabWindow(*pair.x[k], id));
      if (g == kResized && !size.fullScreen)
        pair.x[k]->run("xdotool windowsize " + id + " " + std::to_string(size.resizedW) + " " +
                       std::to_string(size.resizedH));
      game.hold(false);
      // The window manager gives the window its focus through the game,
      // which must be running for it.
      if (g == kResized - 1 && size.fullScreen)
        pair.x[k]->run("xdotool windowactivate --sync " + id + " key F11");
    }
  };
  for (size_t p = 0; p < pairs.size(); ++p) {
    Pair& pair = pairs[p];
    pair.size = &sizes[p];
    for (int k = 0; k < 2; ++k) {
      pair.x[k] = std::make_unique<test_x::Xvfb>(pair.size->screen);
      ASSERT_FALSE(pair.x[k]->display().empty()) << "Xvfb did not start";
      if (pair.size->fullScreen) pair.wm[k] = std::make_unique<test_x::WindowManager>(*pair.x[k]);
      const fs::path data = dir_ / ("data" + std::to_string(p) + "-" + std::to_string(k));
      fs::create_directories(data);
      eng::PreferenceStore((data / "preferences.json").string())
          .set(eng::kWindowPlaceKey, eng::formatWindowPlace({0, 0, pair.size->w, pair.size->h}));
      pair.game[k] =
          std::make_unique<ReplayGame>(*pair.x[k], data.string(), script.string(), k == 0,
                                       dir_ / ("stderr" + std::to_string(p) + "-" + std::to_string(k)));
      readers.threads.emplace_back(read, p, k);
    }
  }
  readers.join();
  for (size_t p = 0; p < pairs.size(); ++p) {
    const Size& size = *pairs[p].size;
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    ASSERT_EQ(failures[p * 2], "");
    ASSERT_EQ(failures[p * 2 + 1], "");
    ASSERT_EQ(shots[p * 2].size(), std::size(grabs));
    ASSERT_EQ(shots[p * 2 + 1].size(), std::size(grabs));
    for (size_t g = 0; g < std::size(grabs); ++g) {
      SCOPED_TRACE(grabs[g]);
      const Grab& kept = shots[p * 2][g];
      const Grab& whole = shots[p * 2 + 1][g];
      ASSERT_GT(kept.w, 0) << "no grab";
      const size_t apart = pixelsApart(kept, whole);
      if (std::getenv("GLIMMER_TEST_GRABS")) {
        const std::string at = std::getenv("GLIMMER_TEST_GRABS");
        savePng(kept, at + "/kept-" + std::to_string(p) + "-" + std::to_string(g) + ".png");
        savePng(whole, at + "/whole-" + std::to_string(p) + "-" + std::to_string(g) + ".png");
      }
      EXPECT_EQ(apart, 0u) << "kept frame " << kept.w << "x" << kept.h << ", whole " << whole.w << "x"
                           << whole.h;
      if (g == 4) {
        // The first frame after the resize is drawn at the new size: the
        // bars on either side (or above and below) of the canvas are alike,
        // and nothing of the old picture stands beside it.
        EXPECT_EQ(kept.w, size.resizedW);
        EXPECT_EQ(kept.h, size.resizedH);
        const uint32_t corner = kept.rgb.front();
        EXPECT_EQ(kept.rgb.back(), corner);
        EXPECT_EQ(kept.rgb[size_t(kept.w) - 1], corner);
        EXPECT_EQ(kept.rgb[size_t(kept.h - 1) * size_t(kept.w)], corner);
      }
    }
  }
}
