// Text drawn from the glyph atlas looks exactly as text drawn one texture per
// glyph, on the offscreen canvas and in scaled windows, in far fewer copies.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/rich_text.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "support/scoped_env.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<Uint32> argb;
};

Picture readPng(const std::string& file) {
  Picture p;
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return p;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  p.w = s->w;
  p.h = s->h;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    p.argb.insert(p.argb.end(), row, row + s->w);
  }
  SDL_FreeSurface(s);
  return p;
}

struct Difference {
  int pixels = 0;   // pixels that differ at all
  int largest = 0;  // largest difference of one channel
};

Difference compare(const Picture& a, const Picture& b) {
  Difference d;
  for (size_t i = 0; i < a.argb.size() && i < b.argb.size(); ++i) {
    if (a.argb[i] == b.argb[i]) continue;
    ++d.pixels;
    for (int shift = 0; shift < 32; shift += 8) {
      int ca = int((a.argb[i] >> shift) & 0xFF), cb = int((b.argb[i] >> shift) & 0xFF);
      d.largest = std::max(d.largest, std::abs(ca - cb));
    }
  }
  return d;
}

int inkedPixels(const Picture& p, Uint32 background) {
  int n = 0;
  for (Uint32 px : p.argb) n += px != background;
  return n;
}

// What a canvas shows and how many glyph copies it took.
struct Drawn {
  Picture picture;
  int glyphCopies = 0;
  int glyphs = 0;
  bool opened = false;
  bool batched = false;
};

struct Target {
  const char* name;
  RendererKind kind;
  const char* renderDriver;  // SDL_RENDER_DRIVER for a window
};

const Color kPaper = colorFromBytes(0x30, 0x38, 0x48);

Drawn drawWith(const Target& t, bool atlas, const std::function<void(Renderer&)>& draw,
               const std::string& png) {
  Drawn out;
  {
    ScopedEnv atlasSwitch("GLIMMER_TEXT_ATLAS", atlas ? "1" : "0");
    std::optional<ScopedEnv> video, driver, batching;
    if (t.kind == RendererKind::Window) {
      video.emplace("SDL_VIDEODRIVER", "offscreen");
      driver.emplace("SDL_RENDER_DRIVER", t.renderDriver);
      // Naming a driver turns SDL's batching off; the game names none.
      batching.emplace("SDL_RENDER_BATCHING", "1");
    }
    RendererConfig cfg;
    cfg.kind = t.kind;
    cfg.fitToDisplay = false;
    cfg.vsync = false;
    SdlRenderer r(cfg);
    if (!r.ok() || r.kind() != t.kind || r.fontPath().empty()) return out;
    EXPECT_EQ(r.usesGlyphAtlas(), atlas);
    // A first frame loads the glyphs: what is compared is a frame drawn from what was kept.
    r.beginFrame(kPaper);
    draw(r);
    r.beginFrame(kPaper);
    draw(r);
    out.opened = r.screenshot(png);
    out.batched = r.batchesGlyphs();
    out.glyphCopies = r.stats().glyphCopies;
    out.glyphs = r.stats().glyphs;
    r.endFrame();
  }
  out.picture = readPng(png);
  return out;
}

TextStyle styleOf(int size, Color color, TextAnchor anchor = TextAnchor::UpperLeft) {
  TextStyle s;
  s.fontSize = size;
  s.color = color;
  s.alignment = anchor;
  return s;
}

// Every CJK ideograph from U+4E00 on, n of them, twenty to a line.
std::string ideographs(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    appendUtf8(out, char32_t(0x4E00 + i));
    if (i % 20 == 19) out += '\n';
  }
  return out;
}

struct Scene {
  const char* name;
  std::function<void(Renderer&)> draw;
  int textsWithGlyphs;  // calls that drew glyphs, in one frame
  int batchedCopies;    // copies where runs on one atlas page draw in one call
};

const std::vector<Scene>& scenes() {
  static const std::vector<Scene> list = {
      {"rich text in three colours",
       [](Renderer& r) {
         r.drawText("<color=#E02020>攻击力</color>提升<color=#2040E0FF>百分之十</color> Lv.99 +1,234",
                    styleOf(40, kWhite, TextAnchor::MiddleCenter), {10, 300, 700, 200});
       },
       1, 1},
      {"an outline drawn from one layout",
       [](Renderer& r) {
         TextStyle s = styleOf(36, colorFromBytes(0xFF, 0xE0, 0x40), TextAnchor::MiddleCenter);
         TextLayout l = r.layout("暴击 <color=#FF4040>-98,765</color> 金币", s, {0.5f, 500.25f, 719, 120});
         static constexpr float kDirs[8][2] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                               {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
         for (const auto& d : kDirs) r.drawGlyphs(l, {d[0] * 2, d[1] * 2}, kBlack);
         r.drawGlyphs(l, {}, std::nullopt);
       },
       9, 1},
      {"translucent and tinted texts",
       [](Renderer& r) {
         r.drawText("半透明的字 Alpha", styleOf(48, Color{1, 1, 1, 0.5f}), {20, 100, 680, 80});
         r.drawText("<color=#40FF40>绿色</color>与<color=#FF00FF80>紫色</color>",
                    styleOf(48, Color{0.5f, 0.8f, 1, 0.75f}), {20, 200, 680, 80});
       },
       2, 1},
      {"sizes from tiny to huge",
       [](Renderer& r) {
         float y = 10;
         for (int size : {8, 13, 22, 28, 57, 120, 300}) {
           r.drawText("字号Ag,.", styleOf(size, kWhite), {10, y, 710, float(size) * 1.4f});
           y += size * 1.4f;
         }
       },
       // Where runs are calls the pages are large: all of them on one.
       7, 1},
      // The box lies over the first text and under the second, which shares
      // its atlas page: the second run starts after the box.
      {"a box between two texts on one page",
       [](Renderer& r) {
         r.drawText("上下两行字 Box", styleOf(44, kWhite), {20, 400, 680, 60});
         r.drawRect({40, 405, 300, 40}, colorFromBytes(0x20, 0x80, 0x40));
         r.drawText("上下两行字 Box", styleOf(44, colorFromBytes(0xFF, 0x60, 0x60)), {36, 410, 680, 60});
       },
       2, 2},
      {"more glyphs than one page holds",
       [](Renderer& r) {
         r.drawText(ideographs(1100), styleOf(60, kWhite), {0, 0, 720, 1280});
         r.drawText(ideographs(400), styleOf(9, colorFromBytes(0xFF, 0x80, 0x20)), {0, 0, 720, 1280});
       },
       2, 2},
  };
  return list;
}

}  // namespace

TEST(GlyphAtlas, TextLooksTheSameAsOneTexturePerGlyphInFewCopies) {
  const std::vector<Target> targets = {
      {"offscreen", RendererKind::Offscreen, ""},
      {"window_software", RendererKind::Window, "software"},
      {"window_opengl", RendererKind::Window, "opengl"},
  };
  fs::create_directories("screenshots");
  // A run that names its renderer (the sanitizer build keeps Mesa out) tests that one window alone.
  const char* forced = std::getenv("SDL_RENDER_DRIVER");
  for (const Target& t : targets) {
    if (t.kind == RendererKind::Window && forced && *forced && std::string(forced) != t.renderDriver) {
      std::printf("SDL_RENDER_DRIVER=%s: no %s window\n", forced, t.renderDriver);
      continue;
    }
    for (const Scene& sc : scenes()) {
      SCOPED_TRACE(std::string(t.name) + ": " + sc.name);
      std::string stem =
          "screenshots/atlas_" + std::string(t.name) + "_" + std::to_string(&sc - &scenes()[0]);
      Drawn perGlyph = drawWith(t, false, sc.draw, stem + "_per_glyph.png");
      Drawn atlas = drawWith(t, true, sc.draw, stem + "_atlas.png");
      if (!perGlyph.opened && t.kind == RendererKind::Window) {
        std::printf("no %s window here, skipped\n", t.renderDriver);
        break;
      }
      ASSERT_TRUE(perGlyph.opened);
      ASSERT_TRUE(atlas.opened);
      ASSERT_EQ(perGlyph.picture.w, atlas.picture.w);
      ASSERT_EQ(perGlyph.picture.h, atlas.picture.h);
      EXPECT_GT(inkedPixels(atlas.picture, perGlyph.picture.argb.empty() ? 0 : perGlyph.picture.argb[0]),
                500);
      Difference d = compare(perGlyph.picture, atlas.picture);
      EXPECT_EQ(d.pixels, 0) << "largest channel difference " << d.largest;
      EXPECT_EQ(atlas.glyphs, perGlyph.glyphs);
      // One copy per glyph drawn the old way (and on the software renderer);
      // where the renderer batches, one per run of glyphs on one atlas page,
      // texts drawn one after another included.
      EXPECT_GT(perGlyph.glyphCopies, 4 * sc.textsWithGlyphs);
      EXPECT_EQ(atlas.batched, t.kind == RendererKind::Window && std::string(t.renderDriver) == "opengl");
      if (atlas.batched) {
        EXPECT_EQ(atlas.glyphCopies, sc.batchedCopies);
      } else {
        EXPECT_EQ(atlas.glyphCopies, perGlyph.glyphCopies);
      }
    }
  }
}
