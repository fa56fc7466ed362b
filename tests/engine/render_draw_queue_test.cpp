// How the draw queue hands a frame to SDL, pass by pass, on windows in SDL's
// offscreen video driver: what it leaves out (under a later cover, outside
// its clip), where it puts edges (on whole output pixels, so neighbours meet),
// which scalings it keeps (one a picture and size), what it cuts around
// covers, the order a batching renderer gets (OpenGL, where it opens), and
// a kept frame redrawn only where it changed: each the pixels of the plain
// drawing.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sdl_images.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "support/scoped_env.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

void writePicture(const fs::path& file, uint8_t alpha, int seed) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 48, 48, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  SDL_LockSurface(s);
  for (int y = 0; y < 48; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < 48; ++x)
      row[x] = SDL_MapRGBA(s->format, uint8_t(x * 5 + seed), uint8_t(((x ^ y) & 4) ? 220 : 30),
                           uint8_t(y * 5 + seed * 3), alpha);
  }
  SDL_UnlockSurface(s);
  ASSERT_TRUE(savePngFile(s, file.string()));
  SDL_FreeSurface(s);
}

using Scene = std::function<void(Renderer&)>;

struct Drawn {
  std::vector<uint32_t> argb;
  int w = 0, h = 0;
  RenderStats stats;
  bool presented = true;
};

Drawn frame(SdlRenderer& r, const Scene& scene, Color clear = colorFromBytes(0x20, 0x30, 0x40)) {
  r.beginFrame(clear);
  scene(r);
  r.endFrame();
  Drawn d;
  d.stats = r.stats();
  d.presented = r.presentedLast();
  r.readOutput(d.argb, d.w, d.h);
  return d;
}

// With DQ_DUMP set, a frame that differs is written to /tmp/x/NAME.png to look at.
void dumpDrawn(const Drawn& d, const char* name) {
  SDL_Surface* o = SDL_CreateRGBSurfaceWithFormat(0, d.w, d.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!o) return;
  for (int y = 0; y < d.h; ++y)
    std::memcpy(static_cast<uint8_t*>(o->pixels) + y * o->pitch, d.argb.data() + size_t(y) * size_t(d.w),
                size_t(d.w) * 4);
  savePngFile(o, std::string("/tmp/x/") + name + ".png");
  SDL_FreeSurface(o);
}

size_t differing(const Drawn& a, const Drawn& b) {
  EXPECT_EQ(a.argb.size(), b.argb.size());
  size_t n = 0;
  for (size_t i = 0; i < a.argb.size() && i < b.argb.size(); ++i) n += a.argb[i] != b.argb[i];
  return n;
}

class DrawQueue : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(testing::TempDir()) / ("glimmer_draw_queue-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Images");
    software_ = window("software");
    if (!software_) GTEST_SKIP() << "no offscreen software window here";
    writePicture(root_ / "Images" / "opaque.png", 255, 0);
    writePicture(root_ / "Images" / "other.png", 255, 40);
    writePicture(root_ / "Images" / "glass.png", 150, 80);
  }
  void TearDown() override { fs::remove_all(root_); }

  // 389 x 691 by default: an uneven scale, edges off the output's pixels,
  // above the smallest window.
  std::unique_ptr<SdlRenderer> window(const char* driver, int width = 389, int height = 691) {
    ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
    ScopedEnv named{"SDL_RENDER_DRIVER", driver};
    RendererConfig cfg;
    cfg.kind = RendererKind::Window;
    cfg.assetRoot = root_.string();
    cfg.vsync = false;
    cfg.fitToDisplay = false;
    cfg.windowWidth = width;
    cfg.windowHeight = height;
    auto r = std::make_unique<SdlRenderer>(cfg);
    if (!r->ok() || !r->window()) return nullptr;
    return r;
  }

  fs::path root_;
  std::unique_ptr<SdlRenderer> software_;
};

void picture(Renderer& r, const char* name, RectF at, Color tint = kWhite) {
  ImageDrawOptions o;
  o.tint = tint;
  r.drawImage(std::string("Images/") + name, at, o);
}

TextStyle style(int size) {
  TextStyle s;
  s.fontSize = size;
  s.color = colorFromBytes(0xF0, 0xE0, 0x60);
  return s;
}

// Each pass on its own scene, drawn with the shortcuts and without.
TEST_F(DrawQueue, EachPassDrawsThePixelsOfThePlainDrawing) {
  struct Case {
    const char* pass;
    Scene scene;
    bool fewerSoftware, fewerGl;  // the pass leaves out or joins calls
  };
  const Case cases[] = {
      {"cull: boxes and texts under a later cover",
       [](Renderer& r) {
         r.drawRect({120, 130, 200, 60}, colorFromBytes(200, 40, 40));
         r.drawText("盖住的字", style(40), {130, 200, 300, 60});
         picture(r, "glass", {150, 300, 90, 90});
         picture(r, "opaque", {100, 100, 400, 400});
       },
       true, true},
      {"cull: rows far outside their clip",
       [](Renderer& r) {
         r.pushClip({50, 50, 500, 300});
         for (int row = 0; row < 30; ++row) {
           picture(r, row % 2 ? "opaque" : "glass", {60, 60 + row * 80.f, 70, 70});
           r.drawText("第" + std::to_string(row) + "行", style(30), {140, 70 + row * 80.f, 300, 50});
         }
         r.popClip();
       },
       true, true},
      {"snap: boxes and pictures meeting at uneven places",
       [](Renderer& r) {
         for (int i = 0; i < 12; ++i) {
           r.drawRect({13.37f + i * 31.3f, 40.6f, 31.3f, 50.2f}, colorFromBytes(uint8_t(20 * i), 200, 90));
           picture(r, "opaque", {13.37f + i * 31.3f, 90.8f, 31.3f, 47.9f});
         }
       },
       false, false},
      {"keep scalings: pictures drawn at other sizes, twice each",
       [](Renderer& r) {
         picture(r, "opaque", {30.4f, 500.2f, 133.3f, 97.1f});
         picture(r, "other", {200.4f, 500.2f, 133.3f, 97.1f});
         picture(r, "glass", {90.4f, 540.2f, 133.3f, 97.1f}, Color{1, 0.6f, 0.9f, 0.8f});
       },
       false, false},
      {"cut covers: what a later opaque box or picture leaves showing",
       [](Renderer& r) {
         r.drawRect({0, 0, 720, 1280}, colorFromBytes(60, 60, 70));
         picture(r, "opaque", {40.3f, 700.6f, 600.2f, 400.4f});
         r.drawRect({200.2f, 800.7f, 300.3f, 200.1f}, colorFromBytes(10, 120, 200));
         picture(r, "other", {250.5f, 850.5f, 300.5f, 300.5f});
       },
       false, false},
      {"order: texts each on a picture of its own, for a batching renderer",
       [](Renderer& r) {
         for (int i = 0; i < 8; ++i) {
           picture(r, i % 2 ? "glass" : "other", {20, 20 + i * 120.f, 300, 100});
           r.drawText("格子" + std::to_string(i), style(36), {40, 40 + i * 120.f, 260, 60});
         }
       },
       false, true},
  };
  std::vector<std::unique_ptr<SdlRenderer>> targets;
  targets.push_back(std::move(software_));
  // The sanitized CI tree keeps SDL on its software renderer (Mesa's EGL leaks).
  const char* named = std::getenv("SDL_RENDER_DRIVER");
  if (!named || std::string_view(named) == "opengl")
    if (auto gl = window("opengl")) targets.push_back(std::move(gl));
  for (auto& r : targets) {
    const bool software = r->keptFrame();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.pass) + (software ? " (software)" : " (opengl)"));
      r->setDrawShortcuts(true);
      r->redrawWhole();
      frame(*r, c.scene);
      const Drawn on = frame(*r, c.scene);
      r->setDrawShortcuts(false);
      const Drawn off = frame(*r, c.scene);
      EXPECT_EQ(differing(on, off), 0u);
      if (software ? c.fewerSoftware : c.fewerGl) {
        EXPECT_LT(on.stats.drawCalls, off.stats.drawCalls);
      }
    }
    r->setDrawShortcuts(true);
  }
}

// Boxes meeting at uneven canvas places meet on the output too: no pixel of
// the clear colour between them.
TEST_F(DrawQueue, SnappedEdgesLeaveNoSeam) {
  const Color clear = colorFromBytes(0, 0, 0);
  const Drawn d = frame(
      *software_,
      [](Renderer& r) {
        for (int i = 0; i < 20; ++i)
          for (int j = 0; j < 9; ++j)
            r.drawRect({10.7f + i * 33.37f, 10.3f + j * 41.9f, 33.37f, 41.9f},
                       colorFromBytes(uint8_t(100 + i * 7), uint8_t(60 + j * 20), 200, 160));
      },
      clear);
  const float scale = float(d.w) / kCanvasWidth;
  int seams = 0;
  for (int y = int(12 * scale) + 1; y < int((10.3f + 9 * 41.9f) * scale) - 1; ++y)
    for (int x = int(12 * scale) + 1; x < int((10.7f + 20 * 33.37f) * scale) - 1; ++x)
      seams += (d.argb[size_t(y) * size_t(d.w) + size_t(x)] & 0xFFFFFF) == 0;
  EXPECT_EQ(seams, 0);
}

// A turned picture stands at its canvas place whatever bars lie beside or
// above the canvas: the canvas of a window with bars is the picture of one
// without, at the same scale.
TEST_F(DrawQueue, ATurnedPictureStandsAtItsCanvasPlaceWhereTheCanvasHasBars) {
  const Scene scene = [](Renderer& r) {
    for (int i = 0; i < 3; ++i) {
      ImageDrawOptions o;
      o.angleDeg = 30.f + 40.f * float(i);
      r.drawImage("Images/opaque", {40.f + 200.f * float(i), 300.f + 250.f * float(i), 160, 90}, o);
    }
  };
  auto filled = window("software", 585, 1040);
  ASSERT_TRUE(filled);
  const Drawn alone = frame(*filled, scene);
  struct Barred {
    int w, h, left, top;
  };
  for (const Barred b : {Barred{1000, 1040, 207, 0}, Barred{585, 1300, 0, 130}}) {
    SCOPED_TRACE(std::to_string(b.w) + "x" + std::to_string(b.h));
    auto barred = window("software", b.w, b.h);
    ASSERT_TRUE(barred);
    const Drawn d = frame(*barred, scene);
    ASSERT_EQ(d.w, b.w);
    size_t apart = 0;
    for (int y = 0; y < alone.h; ++y)
      for (int x = 0; x < alone.w; ++x) {
        const uint32_t p = alone.argb[size_t(y) * size_t(alone.w) + size_t(x)];
        const uint32_t q = d.argb[size_t(y + b.top) * size_t(d.w) + size_t(x + b.left)];
        for (int shift = 0; shift < 24; shift += 8)
          if (std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF)) > 2) {
            ++apart;
            break;
          }
      }
    EXPECT_EQ(apart, 0u);
  }
}

// A scaling is kept a picture and size: a picture drawn twice at one size
// is one, another picture is another.
TEST_F(DrawQueue, ScalingsAreKeptAPictureAndSize) {
  const Scene scene = [](Renderer& r) {
    picture(r, "glass", {30.4f, 100.2f, 133.3f, 97.1f});
    picture(r, "glass", {30.4f, 100.2f, 133.3f, 97.1f}, Color{1, 1, 1, 0.5f});
    picture(r, "other", {330.4f, 400.2f, 133.3f, 97.1f});
  };
  frame(*software_, scene);
  frame(*software_, scene);
  EXPECT_EQ(software_->keptScalings(), 2u);
}

// Frame after frame of scenes that change a little (things move, appear,
// vanish, change colour, clip or the clear colour), a kept frame redrawn
// where they changed is the whole redraw; a frame that changed nothing
// presents nothing. At every window size: the canvas filling it, or with
// bars beside it or above and below, and the whole redraw with the
// shortcuts within two levels of the one without.
TEST_F(DrawQueue, AKeptFrameRedrawnWhereItChangedIsTheWholeRedraw) {
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{389, 691}, Size{600, 912}, Size{1000, 1040}, Size{777, 1001}, Size{1100, 1824},
                          Size{700, 1400}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    auto keeps = window("software", size.w, size.h), whole = window("software", size.w, size.h),
         plain = window("software", size.w, size.h);
    ASSERT_TRUE(keeps && whole && plain);
    whole->setKeptFrame(false);
    plain->setDrawShortcuts(false);
    ASSERT_TRUE(keeps->keptFrame());
    std::mt19937 random(61);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    struct Item {
      int kind;  // 0 picture, 1 sliced, 2 box, 3 text, 4 turned picture, 5 clip around the next
      const char* name;
      RectF at;
      Color tint;
    };
    const char* names[] = {"opaque", "other", "glass"};
    auto item = [&] {
      Item it{};
      it.kind = int(uniform(0, 6));
      it.name = names[int(uniform(0, 3))];
      it.at = {uniform(-40, 680), uniform(-40, 1240), uniform(4, 300), uniform(4, 300)};
      it.tint = uniform(0, 1) < 0.7f ? kWhite
                                     : Color{uniform(0, 1), uniform(0, 1), uniform(0, 1), uniform(0.3f, 1)};
      return it;
    };
    std::vector<Item> items;
    for (int i = 0; i < 40; ++i) items.push_back(item());
    const Scene scene = [&](Renderer& r) {
      for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        switch (it.kind) {
          case 0:
            picture(r, it.name, it.at, it.tint);
            break;
          case 1:
            r.drawImageSliced(std::string("Images/") + it.name, it.at, {10, 8, 12, 9}, it.tint);
            break;
          case 2:
            r.drawRect(it.at, it.tint);
            break;
          case 3:
            r.drawText("变化的字 42", style(24 + int(it.at.h) % 30), it.at);
            break;
          case 4: {
            ImageDrawOptions o;
            o.angleDeg = it.at.w;
            r.drawImage(std::string("Images/") + it.name, it.at, o);
            break;
          }
          default:
            r.pushClip(it.at);
            if (i + 1 < items.size()) picture(r, items[i + 1].name, items[i + 1].at, items[i + 1].tint);
            r.popClip();
        }
      }
    };
    Color clear = colorFromBytes(0x20, 0x30, 0x40);
    int partial = 0, still = 0;
    for (int f = 0; f < 60; ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      // Mostly small moves; now and then two frames of nothing (the first
      // may still redraw what a kept scaling now draws); a whole redraw once.
      const int changes = f % 7 == 3 || f % 7 == 4 ? 0 : int(uniform(1, 4));
      for (int c = 0; c < changes; ++c) {
        Item& it = items[size_t(uniform(0, float(items.size())))];
        const float what = uniform(0, 1);
        if (what < 0.3f) {
          it.at.x += uniform(-6, 6), it.at.y += uniform(-6, 6);
        } else if (what < 0.45f) {
          it.tint.a = uniform(0.2f, 1);
        } else if (what < 0.6f) {
          // Only a clip moves: what it clips stays where it is.
          for (Item& clip : items)
            if (clip.kind == 5 && &clip != &items.back()) {
              clip.at.x += uniform(-30, 30), clip.at.w += uniform(-30, 30);
              break;
            }
        } else if (what < 0.8f) {
          it = item();
        } else if (items.size() > 10) {
          items.erase(items.begin() + long(uniform(0, float(items.size()))));
          items.insert(items.begin() + long(uniform(0, float(items.size()))), item());
        }
      }
      // Only the clear colour changes, now and then.
      if (f % 13 == 6 && f % 7 != 4) clear = colorFromBytes(uint8_t(f * 3), 0x30, 0x40);
      if (f == 30) keeps->redrawWhole();
      const Drawn kept = frame(*keeps, scene, clear), drawn = frame(*whole, scene, clear);
      if (differing(kept, drawn) && std::getenv("DQ_DUMP")) {
        dumpDrawn(kept, "kept");
        dumpDrawn(drawn, "drawn");
        size_t k = 0;
        while (kept.argb[k] == drawn.argb[k]) ++k;
        std::printf("first at %zu,%zu\n", k % size_t(kept.w), k / size_t(kept.w));
      }
      ASSERT_EQ(differing(kept, drawn), 0u);
      if (f % 7 == 4) {
        EXPECT_FALSE(kept.presented);
      }
      partial += kept.presented && kept.stats.drawCalls < drawn.stats.drawCalls;
      still += !kept.presented;
      const Drawn bare = frame(*plain, scene, clear);
      ASSERT_EQ(bare.argb.size(), drawn.argb.size());
      size_t apart = 0;
      int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
      for (size_t k = 0; k < bare.argb.size(); ++k)
        for (int shift = 0; shift < 32; shift += 8)
          if (std::abs(int(bare.argb[k] >> shift & 0xFF) - int(drawn.argb[k] >> shift & 0xFF)) > 2) {
            ++apart;
            const int x = int(k % size_t(bare.w)), y = int(k / size_t(bare.w));
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            break;
          }
      if (apart && std::getenv("DQ_DUMP")) {
        dumpDrawn(bare, "bare");
        dumpDrawn(drawn, "drawn");
      }
      ASSERT_EQ(apart, 0u) << "pixels more than two levels from the drawing without shortcuts, within " << x0
                           << "," << y0 << " to " << x1 << "," << y1;
    }
    EXPECT_GT(partial, 20);
    EXPECT_GE(still, 8);
  }
}

// A popup's opaque board over a scene that keeps moving: what moves wholly
// under the board changes no pixel, so the kept frame is not redrawn; what
// moves partly under it is redrawn, and when the board moves, goes away or
// comes back, what it uncovers or covers is drawn: the whole redraw's pixels.
TEST_F(DrawQueue, AKeptFrameLeavesWhatMovesUnderAnOpaqueCoverAndDrawsWhatTheCoverUncovers) {
  for (const auto& [width, height] : {std::pair{389, 691}, std::pair{600, 912}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    auto keeps = window("software", width, height), whole = window("software", width, height);
    ASSERT_TRUE(keeps && whole);
    whole->setKeptFrame(false);
    ASSERT_TRUE(keeps->keptFrame());
    RectF board{160, 300, 400, 500};
    bool boardShown = true;
    float under = 0, across = 0;  // the motion wholly under the board, and across its edge
    const Scene scene = [&](Renderer& r) {
      r.drawRect({0, 0, 720, 1280}, colorFromBytes(0x30, 0x60, 0x30));
      picture(r, "glass", {200 + under, 350 + under, 100, 80});
      r.drawRect({260 - under, 500, 120, 60}, Color{0.8f, 0.2f, 0.2f, 1});
      r.drawText("战斗 42", style(30), {220 + under, 650, 200, 40});
      ImageDrawOptions turned;
      turned.angleDeg = 10 * under;
      r.drawImage("Images/other.png", {380, 400 + under, 90, 90}, turned);
      r.drawRect({120 + across, 420, 90, 70}, Color{0.2f, 0.3f, 0.9f, 1});
      picture(r, "other", {100 + across, 700, 120, 90});
      if (boardShown) picture(r, "opaque", board);
    };
    for (int f = 0; f < 26; ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      under += 3;
      if (f >= 7 && f < 11) across += 4;
      if (f >= 11 && f < 15) board.x -= 7, board.y += 5;
      if (f == 15) boardShown = false;
      if (f == 20) boardShown = true;
      const Drawn kept = frame(*keeps, scene), drawn = frame(*whole, scene);
      ASSERT_EQ(differing(kept, drawn), 0u);
      // Only what lies wholly under the board moves: nothing to redraw (the
      // board's kept scaling is made at its second frame, and kept after).
      if ((f >= 3 && f < 7) || f >= 21) {
        EXPECT_FALSE(kept.presented);
      } else if (f >= 7) {
        EXPECT_TRUE(kept.presented);
      }
    }
  }
}

}  // namespace
