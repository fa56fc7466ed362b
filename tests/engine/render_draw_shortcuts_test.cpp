// The drawing shortcuts of the software canvas (a picture wholly under a
// later opaque picture left out, opaque pictures copied without blending)
// change no pixel, in the cases where a cover is easy to get wrong: a cover
// turned, flipped or scaled, a picture reaching into the margin a cover keeps
// from its edges, and random scenes of pictures, boxes and clips; each drawn
// with the shortcuts on and off, pixel for pixel.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/render/sdl_images.hpp"
#include "engine/render/sdl_renderer.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// 64x64 pictures: an opaque one in stripes and rings (every edge and turn
// shows), and a see-through one.
void writePictures(const fs::path& dir) {
  fs::create_directories(dir / "Images");
  struct Art {
    const char* name;
    uint8_t alpha;
  };
  for (const Art& a : {Art{"opaque", 255}, Art{"glass", 140}}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_LockSurface(s);
    for (int y = 0; y < 64; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < 64; ++x) {
        const int ring = int(std::hypot(x - 31.5, y - 31.5)) / 6;
        const uint8_t r = uint8_t(x * 4), g = uint8_t((ring & 1) ? 230 : 40),
                      b = uint8_t(((x + y) & 8) ? 200 : 60);
        row[x] = SDL_MapRGBA(s->format, r, g, b, a.alpha);
      }
    }
    SDL_UnlockSurface(s);
    ASSERT_TRUE(savePngFile(s, (dir / "Images" / (std::string(a.name) + ".png")).string()));
    SDL_FreeSurface(s);
  }
}

struct Frame {
  std::vector<uint32_t> argb;
  int hidden = 0;
};

using Scene = std::function<void(SdlRenderer&)>;

Frame draw(SdlRenderer& r, bool shortcuts, const Scene& scene) {
  r.setDrawShortcuts(shortcuts);
  r.beginFrame(colorFromBytes(0x20, 0x30, 0x40));
  scene(r);
  const CanvasPixels px = r.pixels();
  Frame f;
  f.hidden = r.stats().picturesHidden;
  for (int y = 0; y < px.height; ++y)
    f.argb.insert(f.argb.end(), px.argb + size_t(y) * size_t(px.pitch),
                  px.argb + size_t(y) * size_t(px.pitch) + px.width);
  return f;
}

// Pixels that differ with the shortcuts on; how many pictures they left out.
struct Outcome {
  size_t differing = 0;
  int hidden = 0;
};

Outcome compare(SdlRenderer& r, const Scene& scene) {
  const Frame on = draw(r, true, scene), off = draw(r, false, scene);
  Outcome o;
  EXPECT_EQ(on.argb.size(), off.argb.size());
  EXPECT_FALSE(on.argb.empty());
  for (size_t i = 0; i < on.argb.size() && i < off.argb.size(); ++i) o.differing += on.argb[i] != off.argb[i];
  EXPECT_EQ(off.hidden, 0);
  o.hidden = on.hidden;
  return o;
}

class DrawShortcuts : public testing::Test {
 protected:
  void SetUp() override {
    // One folder a process: other test runs may draw at the same time.
    root_ = fs::path(testing::TempDir()) / ("glimmer_draw_shortcuts-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    for (float scale : {1.0f, 0.5f}) {
      RendererConfig cfg;
      cfg.kind = RendererKind::Offscreen;
      cfg.assetRoot = root_.string();
      cfg.offscreenScale = scale;
      renderers_.push_back(std::make_unique<SdlRenderer>(cfg));
      ASSERT_TRUE(renderers_.back()->ok());
    }
    // Written once a renderer has the image library open; read at the first draw.
    writePictures(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
  std::vector<std::unique_ptr<SdlRenderer>> renderers_;
};

void picture(Renderer& r, const char* name, RectF at, float angle = 0, bool flipX = false) {
  ImageDrawOptions o;
  o.angleDeg = angle;
  o.flipX = flipX;
  r.drawImage(std::string("Images/") + name, at, o);
}

TEST_F(DrawShortcuts, ACoverHidesOnlyWhatItsDrawnPixelsCover) {
  struct Case {
    const char* what;
    float scale;  // of the canvas
    Scene scene;
    bool hides;  // the shortcut leaves the picture under the cover out
  };
  const RectF cover{100, 100, 100, 100};
  const Case cases[] = {
      {"a plain cover", 1,
       [&](Renderer& r) {
         picture(r, "glass", {110, 110, 80, 80});
         picture(r, "opaque", cover);
       },
       true},
      // Turned, its corners leave the rectangle's corners bare.
      {"a turned cover", 1,
       [&](Renderer& r) {
         picture(r, "glass", {103, 103, 24, 24});
         picture(r, "opaque", cover, 30);
       },
       false},
      // Flipped, it draws its rectangle, not the circle it could turn in.
      {"a flipped cover", 1,
       [&](Renderer& r) {
         picture(r, "glass", {84, 84, 14, 14});
         picture(r, "glass", {110, 110, 80, 80});
         picture(r, "opaque", cover, 0, true);
       },
       false},
      // Scaled from 64 px to an uneven size at uneven places.
      {"a scaled cover", 1,
       [&](Renderer& r) {
         picture(r, "glass", {104.6f, 103.9f, 142.1f, 81.3f});
         picture(r, "opaque", {100.4f, 100.7f, 150.3f, 90.7f});
       },
       true},
      {"a scaled cover on a half-size canvas", 0.5f,
       [&](Renderer& r) {
         picture(r, "glass", {106.6f, 106.9f, 138.1f, 77.3f});
         picture(r, "opaque", {100.4f, 100.7f, 150.3f, 90.7f});
       },
       true},
      // Its right edge 1 px inside the cover's, within the 2 px the cover keeps
      // from its edges for where they land.
      {"a picture 1 px inside the cover's margin", 1,
       [&](Renderer& r) {
         picture(r, "glass", {110.2f, 110, 101.5f, 80});
         picture(r, "opaque", {100.9f, 100, 111.8f, 100});
       },
       false},
      {"a picture 1 px inside the margin on a half-size canvas", 0.5f,
       [&](Renderer& r) {
         picture(r, "glass", {20, 100, 2.6f, 40});
         picture(r, "opaque", {1.8f, 96, 21.8f, 50});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SdlRenderer& r = *renderers_[c.scale == 1 ? 0 : 1];
    const Outcome o = compare(r, [&](SdlRenderer& s) { c.scene(s); });
    EXPECT_EQ(o.differing, 0u);
    EXPECT_EQ(o.hidden > 0, c.hides);
  }
}

// Pictures turned, flipped, scaled, see-through or tinted, boxes and clips,
// at uneven places, heaped on a small part of the canvas.
TEST_F(DrawShortcuts, RandomScenesDrawTheSamePixels) {
  std::mt19937 random(45);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto chance = [&](float p) { return uniform(0, 1) < p; };
  int hidden = 0;
  for (int n = 0; n < 160; ++n) {
    struct Draw {
      int kind;  // 0 picture, 1 sliced picture, 2 box, 3 clip on, 4 clip off
      bool opaque;
      RectF at;
      float angle;
      bool flipX, flipY;
      Color tint;
    };
    std::vector<Draw> draws;
    for (int i = 0, count = 4 + int(uniform(0, 10)); i < count; ++i) {
      Draw d{};
      const float k = uniform(0, 1);
      d.kind = k < 0.6f ? 0 : k < 0.75f ? 1 : k < 0.85f ? 2 : k < 0.93f ? 3 : 4;
      d.opaque = chance(0.7f);
      d.at = {uniform(0, 200), uniform(0, 200), uniform(2, 220), uniform(2, 220)};
      d.angle = chance(0.2f) ? uniform(-90, 90) : 0;
      d.flipX = chance(0.15f);
      d.flipY = chance(0.1f);
      d.tint =
          chance(0.8f) ? kWhite : Color{uniform(0, 1), uniform(0, 1), uniform(0, 1), chance(0.5f) ? 1 : 0.5f};
      draws.push_back(d);
    }
    const Scene scene = [&](SdlRenderer& r) {
      int clips = 0;
      for (const Draw& d : draws) {
        const std::string path = d.opaque ? "Images/opaque" : "Images/glass";
        if (d.kind == 0) {
          ImageDrawOptions o;
          o.angleDeg = d.angle;
          o.flipX = d.flipX;
          o.flipY = d.flipY;
          o.tint = d.tint;
          r.drawImage(path, d.at, o);
        } else if (d.kind == 1) {
          r.drawImageSliced(path, d.at, {12, 9, 15, 11}, d.tint);
        } else if (d.kind == 2) {
          r.drawRect(d.at, d.tint);
        } else if (d.kind == 3) {
          r.pushClip(d.at);
          ++clips;
        } else if (clips > 0) {
          r.popClip();
          --clips;
        }
      }
      while (clips-- > 0) r.popClip();
    };
    SdlRenderer& r = *renderers_[n % 2];
    SCOPED_TRACE("scene " + std::to_string(n));
    const Outcome o = compare(r, scene);
    ASSERT_EQ(o.differing, 0u);
    hidden += o.hidden;
  }
  // The scenes put the shortcut to work.
  EXPECT_GT(hidden, 100);
}

}  // namespace

namespace {

// A picture all of one colour (a popup's mask) blends on the software canvas
// as a box of its colour in its tint: what lies under it shows through as a
// copy of it would let it, a level or two of SDL's rounding apart.
TEST_F(DrawShortcuts, AOneColourPictureBlendsAsItsColourWould) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 20, 40, 200, 200));
  ASSERT_TRUE(savePngFile(s, (root_ / "Images" / "mask.png").string()));
  SDL_FreeSurface(s);
  const Color tint{1, 0.5f, 1, 0.7f};
  for (auto& r : renderers_) {
    SCOPED_TRACE(r->pixels().scale);
    const Scene under = [](SdlRenderer& sdl) { picture(sdl, "opaque", {10, 10, 300, 260}); };
    const Frame bare = draw(*r, true, under);
    const Frame masked = draw(*r, true, [&](SdlRenderer& sdl) {
      under(sdl);
      sdl.drawImageSliced("Images/mask", {0, 0, 400, 300}, {2, 2, 2, 2}, tint);
    });
    ASSERT_EQ(bare.argb.size(), masked.argb.size());
    const double a = 200.0 / 255 * 0.7;
    const double colour[3] = {200, 40 * 0.5, 20};  // b, g, r as ARGB's low bytes
    int worst = 0;
    const CanvasPixels px = r->pixels();
    for (int y = 0; y < int(300 * px.scale) - 1; ++y)
      for (int x = 0; x < int(400 * px.scale) - 1; ++x) {
        const size_t i = size_t(y) * size_t(px.width) + size_t(x);
        for (int c = 0; c < 3; ++c) {
          const double below = double(bare.argb[i] >> (8 * c) & 0xFF);
          const double expected = colour[c] * a + below * (1 - a);
          worst = std::max(worst,
                           int(std::lround(std::fabs(double(masked.argb[i] >> (8 * c) & 0xFF) - expected))));
        }
      }
    EXPECT_LE(worst, 2);
  }
}

}  // namespace
