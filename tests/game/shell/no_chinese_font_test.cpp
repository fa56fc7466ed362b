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

#include "support/dejavu_only.hpp"
#include "support/game_process.hpp"
#include "support/xvfb.hpp"

namespace fs = std::filesystem;

namespace {

const std::filesystem::path kDejaVu = test_support::kDejaVuSans;

// A file that cannot be opened gives an empty string, so failure messages can call this at any
// point.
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
  // Comes before the open below: remove_all has just taken the folder away, and nothing else here
  // makes it again.
  const fs::path fontsConf = test_support::writeDejaVuOnlyFontconfig(dir);
  const fs::path drawn = dir / "box.txt";
  test_x::Xvfb x("800x600x24");
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";

  const fs::path output = dir / "output.txt";
  const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(out, 0);
  // With --frames 3 the run ends by itself once the box is answered, which is what lets the status
  // be 0.
  test_game::GameProcess game({.args = {"--data-dir", (dir / "data").string(), "--frames", "3"},
                               .env = {{"SDL_VIDEODRIVER", "x11"},
                                       {"FONTCONFIG_FILE", fontsConf.string()},
                                       {"GLIMMER_BOX_DRAWN", drawn.string()}},
                               .display = x.display(),
                               .outputFd = out});
  ::close(out);
  const auto running = [&] { return game.running(); };
  // The box, once drawn.
  std::string id;
  // At most 2400 sleeps of 25 ms, about 60 s plus the time xdotool takes; a game that ends early
  // stops the wait.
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
  // One known layout, whatever the PNG was stored in, so that shifts by 16, 8 and 0 pick red,
  // green and blue.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(shot);
  int dark = 0;
  // The first line names the font and the last is the button, so two newlines are not the
  // message's. With 7 newlines, lines is 5 and the height taken is 24 + 5 * 22 = 134 pixels, or
  // the picture's own if that is less.
  const int lines = int(std::count(text.begin(), text.end(), '\n')) - 2;
  const int area = argb->w * std::min(argb->h, 24 + lines * 22);
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x) {
      // The pitch counts bytes and may include padding, so rows are stepped by it, not by the
      // width.
      const uint32_t p = static_cast<const uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x];
      if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) ++dark;
    }
  SDL_FreeSurface(argb);
  // The lower bound fails a blank box, the upper one glyphs drawn as filled blocks.
  EXPECT_GT(dark, 1500) << "the box's text drew " << dark << " dark pixels";
  EXPECT_LT(dark, area / 8) << "the box's text drew " << dark << " dark pixels of " << area;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(running()) << "the box waits for the player";
  for (int i = 0; i < 50 && running(); ++i) {
    // No window manager gives the window the focus, so the pointer is moved into it for the key to
    // arrive. One press may come too early, hence the repeats.
    x.run("xdotool mousemove --window " + id + " 10 10 key Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Ends a game that ignored the presses; a killed process cannot give status 0, so the check
  // below still fails.
  game.signal(SIGKILL);
  const int status = game.wait(60);
  const std::string said = readFile(output);
  EXPECT_EQ(status, 0) << said;
  EXPECT_NE(said.find("text: fontconfig offers no scalable font for Chinese text"), std::string::npos)
      << said;
  fs::remove_all(dir);
}

}  // namespace
