// A desktop with no font for Chinese (only DejaVu Sans): the game says so in
// a box of its own, drawn with the font that is there and naming the package
// to install, then plays on; stderr keeps its line.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/xvfb.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(NoChineseFont, TheBoxSaysWhyAndWhatToInstallAndTheGamePlaysOn) {
  if (!test_x::haveTools("Xvfb xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  if (!fs::exists(kDejaVu)) GTEST_SKIP() << "needs the font " << kDejaVu;
  const fs::path dir = fs::temp_directory_path() / ("glimmer-no-chinese-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "fonts");
  fs::create_symlink(kDejaVu, dir / "fonts" / "DejaVuSans.ttf");
  std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                       "<fontconfig>\n  <dir>"
                                    << (dir / "fonts").string() << "</dir>\n  <cachedir>"
                                    << (dir / "cache").string() << "</cachedir>\n</fontconfig>\n";
  const fs::path drawn = dir / "box.txt";
  test_x::Xvfb x("800x600x24");
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";

  const fs::path output = dir / "output.txt";
  const pid_t game = ::fork();
  if (game == 0) {
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    ::setenv("DISPLAY", x.display().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
    ::setenv("GLIMMER_BOX_DRAWN", drawn.c_str(), 1);
    const std::string data = (dir / "data").string();
    ::execl(GLIMMER_BINARY_PATH, GLIMMER_BINARY_PATH, "--data-dir", data.c_str(), "--frames", "3",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(game, 0);
  int status = 0;
  bool ended = false;
  const auto running = [&] {
    if (!ended) ended = ::waitpid(game, &status, WNOHANG) == game;
    return !ended;
  };
  // The box, once drawn.
  std::string id;
  for (int i = 0; i < 2400 && id.empty() && running(); ++i) {
    const std::string found = x.run("xdotool search --name Glimmerfall");
    if (!found.empty() && fs::exists(drawn.string() + ".png")) {
      id = found.substr(0, found.find('\n'));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
  ASSERT_FALSE(id.empty()) << readFile(output);
  const std::string text = readFile(drawn);
  EXPECT_EQ(text.substr(0, text.find('\n')), "font " + (dir / "fonts" / "DejaVuSans.ttf").string());
  EXPECT_NE(text.find("No font for Chinese text is installed"), std::string::npos) << text;
  EXPECT_NE(text.find("Méiyǒu zhōngwén zìtǐ"), std::string::npos) << text;
  EXPECT_NE(text.find("sudo apt install fonts-wqy-microhei"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("\nOK\n")) << "the button reads in the font there\n" << text;
  // The box's words are ink, not boxes: thin strokes on the background, a
  // small share of its message's lines.
  SDL_Surface* shot = IMG_Load((drawn.string() + ".png").c_str());
  ASSERT_NE(shot, nullptr);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(shot);
  int dark = 0;
  const int lines = int(std::count(text.begin(), text.end(), '\n')) - 2;
  const int area = argb->w * std::min(argb->h, 24 + lines * 22);
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x) {
      const uint32_t p = static_cast<const uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x];
      if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) ++dark;
    }
  SDL_FreeSurface(argb);
  EXPECT_GT(dark, 1500) << "the box's text drew " << dark << " dark pixels";
  EXPECT_LT(dark, area / 8) << "the box's text drew " << dark << " dark pixels of " << area;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(running()) << "the box waits for the player";
  for (int i = 0; i < 50 && running(); ++i) {
    x.run("xdotool mousemove --window " + id + " 10 10 key Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (running()) {
    ::kill(game, SIGKILL);
    ::waitpid(game, &status, 0);
  }
  const std::string out = readFile(output);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_NE(out.find("text: fontconfig offers no scalable font for Chinese text"), std::string::npos) << out;
  fs::remove_all(dir);
}

}  // namespace
