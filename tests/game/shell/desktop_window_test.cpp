// The game's window on an X desktop (an X server of the test's own, with a
// window manager where one is installed): the size it opens at and what it
// keeps of it, and its name as X tools read it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/render/window_placement.hpp"
#include "shell_test_support.hpp"
#include "support/game_process.hpp"
#include "support/xvfb.hpp"

namespace fs = std::filesystem;

namespace {

// In a child about to run a program on `x`: its output goes nowhere.
void quietOn(const test_x::Xvfb& x) {
  const int quiet = ::open("/dev/null", O_WRONLY);
  ::dup2(quiet, STDOUT_FILENO);
  ::dup2(quiet, STDERR_FILENO);
  ::setenv("DISPLAY", x.display().c_str(), 1);
}

// A window manager on the server, as on a player's desktop: it frames and
// places new windows, which a bare server does not.
class WindowManager {
 public:
  explicit WindowManager(const test_x::Xvfb& x) {
    if (!test_x::haveTools("openbox")) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      quietOn(x);
      ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // It is running once it has taken the root window's redirection.
    for (int i = 0;
         i < 400 && x.run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ~WindowManager() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  bool running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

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
    WindowManager wm(x);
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
