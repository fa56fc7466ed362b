// The late lobby as SDL's software renderer draws it in a window, the
// default where OpenGL rasterises on the CPU: with the drawing shortcuts
// (what opaque pictures cover left out, scaled pictures kept at the
// window's scale) the same picture as without them, whatever screen is
// open; and sliced pictures without seams at any window size.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/sdl_renderer.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "lobby_support.hpp"
#include "support/scoped_env.hpp"

namespace {

namespace fs = std::filesystem;

struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> argb;
  uint32_t at(int x, int y) const { return argb[size_t(y) * size_t(w) + size_t(x)]; }
};

Picture readPng(const fs::path& file) {
  Picture p;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return p;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) return p;
  p.w = s->w, p.h = s->h;
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    p.argb.insert(p.argb.end(), row, row + s->w);
  }
  SDL_FreeSurface(s);
  return p;
}

fs::path scratch(const std::string& name) {
  return fs::temp_directory_path() / ("glimmer-software-" + std::to_string(::getpid()) + "-" + name + ".png");
}

// A window of the given size on SDL's software renderer, in SDL's offscreen
// video driver.
struct SoftwareWindow {
  ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
  ScopedEnv driver{"SDL_RENDER_DRIVER", "software"};
  std::unique_ptr<eng::SdlRenderer> sdl;
  SoftwareWindow(int w, int h) {
    eng::RendererConfig cfg;
    cfg.kind = eng::RendererKind::Window;
    cfg.assetRoot = eng::Resources::get().root().string();
    cfg.vsync = false;
    cfg.fitToDisplay = false;
    cfg.windowWidth = w;
    cfg.windowHeight = h;
    sdl = std::make_unique<eng::SdlRenderer>(cfg);
  }
  bool ok() const { return sdl->ok() && sdl->window(); }
  // The scene as it stands; drawn a few times first, as kept scalings are
  // made from a picture's second frame on.
  Picture draw(const std::string& name, int frames = 3) {
    for (int i = 0; i < frames; ++i) {
      eng::UiRuntime::drawScene(*sdl);
      sdl->endFrame();
    }
    eng::UiRuntime::drawScene(*sdl);
    const fs::path file = scratch(name);
    Picture p = sdl->screenshot(file.string()) ? readPng(file) : Picture{};
    fs::remove(file);
    return p;
  }
};

struct Opened {
  const char* name;
  std::vector<std::string> presses;
};

const std::vector<Opened>& lobbyScreens() {
  static const std::vector<Opened> screens = {
      {"lobby", {}},
      {"修炼", {"@UILobby/ContentRoot/BottomPanel/OpenRolePropertyBtn"}},
      {"法宝", {"@UILobby/ContentRoot/BottomPanel/OpenArtifactBtn"}},
      {"收藏", {"@UILobby/ContentRoot/BottomPanel/OpenCollectBtn"}},
      {"抽奖", {"@UILobby/ContentRoot/TopPanel/OpenLotteryBtn"}},
      {"十连",
       {"@UILobby/ContentRoot/TopPanel/OpenLotteryBtn", "@UILottery/ContentRoot/Panel1/LotteryThreeBtn"}},
  };
  return screens;
}

std::unique_ptr<eng::TestHost> lateLobby() {
  auto host = screen_support::bootToTitle();
  EXPECT_TRUE(screen_support::loadSave("late_game.json"));
  EXPECT_TRUE(screen_support::enterLobby(*host, [](eng::TestHost&) {}));
  host->runSeconds(2);
  return host;
}

void closeScreens(eng::TestHost& host) {
  for (const char* s : {"UIPlayer", "UIArtifact", "UICollect", "UILottery"})
    if (UIManager::Instance().getUIView(s)) UIManager::Instance().CloseUI(s);
  host.runSeconds(1);
}

// Pixel for pixel: the shortcuts change nothing drawn.
TEST(SoftwareFrames, TheShortcutsDrawTheSamePictureWithAnyLobbyScreenOpen) {
  REQUIRE_LOBBY_DATA();
  auto host = lateLobby();
  SoftwareWindow window(513, 912);
  if (!window.ok()) GTEST_SKIP() << "no offscreen window on SDL's software renderer here";
  for (const Opened& o : lobbyScreens()) {
    SCOPED_TRACE(o.name);
    closeScreens(*host);
    for (const std::string& p : o.presses) {
      ASSERT_TRUE(host->press(p)) << p;
      host->runSeconds(1);
    }
    window.sdl->setDrawShortcuts(true);
    const Picture fast = window.draw("fast");
    window.sdl->setDrawShortcuts(false);
    const Picture plain = window.draw("plain", 0);
    window.sdl->setDrawShortcuts(true);
    ASSERT_EQ(fast.w, 513);
    ASSERT_EQ(fast.h, 912);
    ASSERT_EQ(plain.argb.size(), fast.argb.size());
    size_t apart = 0, first = 0;
    for (size_t i = 0; i < fast.argb.size(); ++i)
      if (fast.argb[i] != plain.argb[i] && apart++ == 0) first = i;
    EXPECT_EQ(apart, 0u) << "first at " << first % 513 << "," << first / 513;
  }
}

int luma(uint32_t p) { return int((p >> 16 & 0xFF) * 299 + (p >> 8 & 0xFF) * 587 + (p & 0xFF) * 114) / 1000; }

// The picture shrunk to w x h, each pixel the mean of the pixels it covers.
Picture shrunk(const Picture& big, int w, int h) {
  Picture out;
  out.w = w, out.h = h;
  for (int y = 0; y < h; ++y) {
    const int y0 = y * big.h / h, y1 = std::max(y0 + 1, (y + 1) * big.h / h);
    for (int x = 0; x < w; ++x) {
      const int x0 = x * big.w / w, x1 = std::max(x0 + 1, (x + 1) * big.w / w);
      unsigned sum[3] = {}, n = 0;
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx, ++n)
          for (int c = 0; c < 3; ++c) sum[c] += big.at(sx, sy) >> (8 * c) & 0xFF;
      out.argb.push_back(0xFF000000u | (sum[2] / n) << 16 | (sum[1] / n) << 8 | sum[0] / n);
    }
  }
  return out;
}

// A pixel of a 1-px line darker than both its neighbours across the line.
bool darkAt(const Picture& p, int x, int y, bool across, int by) {
  const int dx = across ? 1 : 0, dy = across ? 0 : 1;
  if (x - dx < 0 || y - dy < 0 || x + dx >= p.w || y + dy >= p.h) return false;
  const int here = luma(p.at(x, y));
  return here + by < luma(p.at(x - dx, y - dy)) && here + by < luma(p.at(x + dx, y + dy));
}

// A dark band up to 2 px wide: a line of the canvas is 1 or 2 px wide on a
// smaller window, by where it falls.
bool darkBandAt(const Picture& p, int x, int y, bool across, int by) {
  const int dx = across ? 1 : 0, dy = across ? 0 : 1;
  if (x - 2 * dx < 0 || y - 2 * dy < 0 || x + 2 * dx >= p.w || y + 2 * dy >= p.h) return false;
  const int darkest = std::min({luma(p.at(x - dx, y - dy)), luma(p.at(x, y)), luma(p.at(x + dx, y + dy))});
  return darkest + by < luma(p.at(x - 2 * dx, y - 2 * dy)) &&
         darkest + by < luma(p.at(x + 2 * dx, y + 2 * dy));
}

constexpr int kLongLine = 20;
constexpr int kDarker = 10;

// The long dark 1-px lines of `frame` that `reference` (the same scene) lacks:
// a line is the reference's too where it holds a dark line or band (up to 2
// px), a little less dark, within a pixel along half the line's pixels.
std::vector<std::string> seams(const Picture& frame, const Picture& reference) {
  std::vector<std::string> out;
  for (const bool vertical : {false, true}) {
    const int lines = vertical ? frame.w : frame.h, along = vertical ? frame.h : frame.w;
    for (int l = 0; l < lines; ++l) {
      int run = 0;
      for (int a = 0; a <= along; ++a) {
        const int x = vertical ? l : a, y = vertical ? a : l;
        if (a < along && darkAt(frame, x, y, vertical, kDarker)) {
          ++run;
          continue;
        }
        if (run >= kLongLine) {
          int shared = 0;
          for (int b = a - run; b < a; ++b) {
            bool found = darkBandAt(reference, vertical ? l : b, vertical ? b : l, vertical, kDarker / 2);
            for (int off = -1; off <= 1 && !found; ++off)
              found =
                  darkAt(reference, vertical ? l + off : b, vertical ? b : l + off, vertical, kDarker / 2);
            shared += found;
          }
          if (2 * shared < run) {
            // Across its middle, for the one who reads the failure.
            auto across = [&](const Picture& p) {
              std::string t;
              const int mx = vertical ? l : a - run / 2, my = vertical ? a - run / 2 : l;
              for (int o = -2; o <= 2; ++o)
                t += " " + std::to_string(luma(vertical ? p.at(mx + o, my) : p.at(mx, my + o)));
              return t;
            };
            out.push_back((vertical ? "vertical x=" : "horizontal y=") + std::to_string(l) + " from " +
                          std::to_string(a - run) + ", " + std::to_string(run) + " px (lightness across:" +
                          across(frame) + ", shrunk reference:" + across(reference) + ")");
          }
        }
        run = 0;
      }
    }
  }
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n  " + l;
  return out;
}

// Neighbouring slices, tiles and boxes meet on whole pixels at every window
// size: no long dark line the full-size frame shrunk to the same size lacks.
// A sliced picture whose slices are handed to SDL half a pixel off, as SDL
// cuts them, shows its seams to the same check.
TEST(SoftwareFrames, SlicedPicturesHaveNoSeamsAtAnyWindowSize) {
  REQUIRE_LOBBY_DATA();
  auto host = lateLobby();
  ASSERT_FALSE(UIManager::Instance().getUIView("UIPlayer"));
  Picture full;
  {
    SoftwareWindow window(eng::kCanvasWidth, eng::kCanvasHeight);
    if (!window.ok()) GTEST_SKIP() << "no offscreen window on SDL's software renderer here";
    full = window.draw("full");
    ASSERT_EQ(full.w, eng::kCanvasWidth);
  }
  for (const auto& [w, h] : {std::pair{513, 912}, {405, 720}, {684, 1216}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    SoftwareWindow window(w, h);
    ASSERT_TRUE(window.ok());
    const Picture frame = window.draw("sized");
    ASSERT_EQ(frame.w, w);
    const Picture reference = shrunk(full, w, h);
    EXPECT_EQ(joined(seams(frame, reference)), "");

    // The planted fault: a board's nine slices over a black box, each slice
    // where the canvas puts it and SDL cuts it, over the frame drawn.
    SDL_Renderer* raw = SDL_GetRenderer(window.sdl->window());
    const std::string file = eng::Resources::get().root().string() + "/Images/UI/popup.png";
    SDL_Texture* board = IMG_LoadTexture(raw, file.c_str());
    ASSERT_NE(board, nullptr) << file;
    int tw = 0, th = 0;
    SDL_QueryTexture(board, nullptr, nullptr, &tw, &th);
    eng::UiRuntime::drawScene(*window.sdl);
    window.sdl->endFrame();
    // Boards at several fractions of a pixel, so that some slice falls a
    // pixel short at every size.
    const SDL_FRect boards[] = {{40.3f, 250.6f, 300.45f, 201.35f},
                                {380.7f, 250.2f, 290.6f, 199.9f},
                                {40.9f, 520.4f, 301.15f, 200.7f},
                                {380.1f, 520.8f, 299.3f, 201.05f}};
    const float edge = float(tw) / 4;
    const float sx[4] = {0, edge, float(tw) - edge, float(tw)},
                sy[4] = {0, edge, float(th) - edge, float(th)};
    for (const SDL_FRect& b : boards) {
      const SDL_FRect black{b.x - 10, b.y - 10, b.w + 20, b.h + 20};
      SDL_SetRenderDrawColor(raw, 0, 0, 0, 255);
      SDL_RenderFillRectF(raw, &black);
      const float dx[4] = {b.x, b.x + edge, b.x + b.w - edge, b.x + b.w};
      const float dy[4] = {b.y, b.y + edge, b.y + b.h - edge, b.y + b.h};
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          const SDL_Rect src{int(sx[i]), int(sy[j]), int(sx[i + 1] - sx[i]), int(sy[j + 1] - sy[j])};
          const SDL_FRect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
          SDL_RenderCopyF(raw, board, &src, &dst);
        }
    }
    const fs::path planted = scratch("planted");
    ASSERT_TRUE(window.sdl->screenshot(planted.string()));
    const Picture withFault = readPng(planted);
    fs::remove(planted);
    SDL_DestroyTexture(board);
    EXPECT_FALSE(seams(withFault, reference).empty()) << "the check did not see a planted seam";
  }
}

}  // namespace
