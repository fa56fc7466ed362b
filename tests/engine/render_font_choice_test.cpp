// The font the game draws with is a scalable one that has its glyphs,
// whatever fontconfig would match first for Chinese: a machine whose
// configuration puts a bitmap font first for it (as a package of such fonts
// does) draws the same as one without.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/log.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/rich_text.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/render/sdl_text.hpp"
#include "engine/ui/layout_check.hpp"
#include "support/scoped_env.hpp"

namespace fs = std::filesystem;
using namespace eng;

namespace eng {
void PrintTo(const FontFace& f, std::ostream* os) { *os << "\"" << f.file << "\" face " << f.index; }
}  // namespace eng

namespace {

constexpr const char* kPackagedFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr std::u32string_view kTitle = U"微光之境";
constexpr int kTitleSize = 96;

// A 10-pixel bitmap font (BDF) with a filled cell for each glyph the game's
// font must have, and a fontconfig file that puts it first for Chinese
// text, beside the packaged font.
class BitmapFirst : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kPackagedFont)) GTEST_SKIP() << "needs the packaged font " << kPackagedFont;
    // A folder of each test's own: the font's file name in the log is new.
    static int tests = 0;
    dir_ = fs::temp_directory_path() /
           ("glimmer-font-choice-" + std::to_string(::getpid()) + "-" + std::to_string(++tests));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bitmap");
    fs::create_directories(dir_ / "scalable");
    fs::create_symlink(kPackagedFont, dir_ / "scalable" / fs::path(kPackagedFont).filename());
    std::u32string glyphs(kCjkFontProbe);
    glyphs += kTitle;
    std::sort(glyphs.begin(), glyphs.end());
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
    std::ofstream bdf(dir_ / "bitmap" / "testbitmapsong10.bdf");
    bdf << "STARTFONT 2.1\nFONT -test-Test Bitmap Song-medium-r-normal--10-100-75-75-c-100-iso10646-1\n"
           "SIZE 10 75 75\nFONTBOUNDINGBOX 10 10 0 -1\nSTARTPROPERTIES 5\nFAMILY_NAME \"Test Bitmap Song\"\n"
           "FONT_ASCENT 9\nFONT_DESCENT 1\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n"
           "ENDPROPERTIES\nCHARS "
        << glyphs.size() << "\n";
    for (char32_t cp : glyphs) {
      bdf << "STARTCHAR u" << std::hex << uint32_t(cp) << std::dec << "\nENCODING " << uint32_t(cp)
          << "\nSWIDTH 1000 0\nDWIDTH 10 0\nBBX 10 10 0 -1\nBITMAP\n";
      for (int row = 0; row < 10; ++row) bdf << "FFC0\n";
      bdf << "ENDCHAR\n";
    }
    bdf << "ENDFONT\n";
    bdf.close();
    std::ofstream conf(dir_ / "fonts.conf");
    conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
         << "  <dir>" << (dir_ / "bitmap").string() << "</dir>\n"
         << "  <dir>" << (dir_ / "scalable").string() << "</dir>\n"
         << "  <cachedir>" << (dir_ / "cache").string() << "</cachedir>\n"
         << "  <match target=\"pattern\">\n    <test name=\"lang\" "
            "compare=\"contains\"><string>zh</string></test>\n"
            "    <edit name=\"family\" mode=\"prepend\" binding=\"strong\"><string>Test Bitmap "
            "Song</string></edit>\n"
            "  </match>\n</fontconfig>\n";
    conf.close();
    config_.emplace("FONTCONFIG_FILE", (dir_ / "fonts.conf").c_str());
  }
  void TearDown() override {
    config_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // The inked width of the title drawn on a canvas with that font file
  // (empty: the one the game finds).
  static int drawnTitleWidth(const std::string& fontPath, std::string* opened = nullptr) {
    RendererConfig cfg;
    cfg.kind = RendererKind::Offscreen;
    cfg.fontPath = fontPath;
    SdlRenderer r(cfg);
    if (!r.ok()) return -1;
    if (opened) *opened = r.fontPath();
    const std::string title = encodeUtf8(kTitle);
    TextStyle style;
    style.fontSize = kTitleSize;
    style.color = kWhite;
    style.wrap = false;
    r.beginFrame(kBlack);
    r.drawText(title, style, {0, 100, float(kCanvasWidth), 200});
    const CanvasPixels px = r.pixels();
    int left = px.width, right = -1;
    for (int y = 0; y < px.height; ++y)
      for (int x = 0; x < px.width; ++x)
        if ((px.argb[size_t(y) * px.pitch + x] & 0xFF) > 0x80)
          left = std::min(left, x), right = std::max(right, x);
    return right < left ? 0 : right - left + 1;
  }

  fs::path dir_;
  std::optional<ScopedEnv> config_;
};

TEST_F(BitmapFirst, TheGameDrawsWithTheScalableFontAndTheTitleIsAsWide) {
  // The configuration is as hostile as that package's: asked the plain way,
  // fontconfig answers with the bitmap font.
  const std::string plain = [] {
    std::string out;
    if (FILE* p = ::popen("fc-match -f '%{file}' 'sans:lang=zh-cn' 2>/dev/null", "r")) {
      char buf[512];
      while (std::fgets(buf, sizeof buf, p)) out += buf;
      ::pclose(p);
    }
    return out;
  }();
  if (!plain.empty()) {
    EXPECT_NE(plain.find("testbitmapsong10.bdf"), std::string::npos) << plain;
  }

  const std::string found = findCjkFont().file;
  EXPECT_EQ(fs::path(found).filename(), fs::path(kPackagedFont).filename()) << found;

  std::string opened;
  LogCapture log;
  const int width = drawnTitleWidth("", &opened);
  EXPECT_EQ(fs::path(opened).filename(), fs::path(kPackagedFont).filename()) << opened;
  EXPECT_EQ(drawnTitleWidth(""), width) << "a second canvas";
  int named = 0;
  for (const LogCapture::Line& l : log.lines())
    named += l.text == "text: drawing with the font " + opened + ", face 0";
  EXPECT_EQ(named, 1) << "the log names the font once";
  const int packaged = drawnTitleWidth(kPackagedFont);
  ASSERT_GT(packaged, kTitleSize * 3) << "the packaged font draws the title " << packaged << " px wide";
  EXPECT_EQ(width, packaged);
}

// With only the bitmap font on offer, none is used (boxes, and a line that
// says why), rather than text one size whatever its size.
TEST_F(BitmapFirst, OnlyABitmapFontOnOfferIsRefusedWithALine) {
  fs::remove(dir_ / "scalable" / fs::path(kPackagedFont).filename());
  LogCapture log;
  EXPECT_EQ(findCjkFont().file, "");
  EXPECT_TRUE(log.contains("only bitmap fonts for Chinese text"));
}

// The layout check measures with the font the canvas draws with: with the
// packaged font that is the table's, so a headless run measures alike; a
// font unlike it is measured as it draws.
TEST_F(BitmapFirst, TheLayoutCheckMeasuresWithTheDrawnFont) {
  NullRenderer headless("");
  TextStyle style;
  style.fontSize = kTitleSize;
  style.wrap = false;
  const std::string title = encodeUtf8(kTitle);
  const float table = headless.layout(title, style, {0, 0, 720, 200}).width;
  headless.measureWithDrawnFont(true);
  EXPECT_EQ(fs::path(headless.drawnFontFile()).filename(), fs::path(kPackagedFont).filename());
  EXPECT_EQ(headless.layout(title, style, {0, 0, 720, 200}).width, table);
  headless.measureWithDrawnFont(false);
  EXPECT_EQ(headless.layout(title, style, {0, 0, 720, 200}).width, table);

  // A font drawn at another width is measured at that width.
  ScopedEnv font("GLIMMER_FONT", (dir_ / "bitmap" / "testbitmapsong10.bdf").c_str());
  NullRenderer other("");
  other.measureWithDrawnFont(true);
  EXPECT_EQ(other.layout(title, style, {0, 0, 720, 200}).width, 4 * 10.0f)
      << "the bitmap font's 10-pixel cells";
}

// The fonts a machine may have in place of the packaged one, each set through
// a configuration of its own: a collection's face is the one fontconfig names,
// a character the face lacks comes from the next font that has it, on the
// same baseline, and only one no font has is a box.
constexpr const char* kNotoCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kUming = "/usr/share/fonts/truetype/arphic/uming.ttc";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kGlyphSize = 64;

// A glyph's ink (alpha over half), cut to its bounds; x, y where they lie.
struct Ink {
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<bool> on;
  int count() const { return int(std::count(on.begin(), on.end(), true)); }
};

template <typename Alpha>
Ink inkOf(int width, int height, Alpha alpha) {
  Ink ink;
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (alpha(x, y) > 0x80)
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
        bottom = std::max(bottom, y);
  if (right < left) return ink;
  ink = {left, top, right - left + 1, bottom - top + 1, {}};
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) ink.on.push_back(alpha(x, y) > 0x80);
  return ink;
}

// Pixels where two inks differ, laid over each other at their corners.
int inkDifference(const Ink& a, const Ink& b) {
  int differ = 0;
  for (int y = 0; y < std::max(a.h, b.h); ++y)
    for (int x = 0; x < std::max(a.w, b.w); ++x) {
      const bool ia = x < a.w && y < a.h && a.on[size_t(y * a.w + x)];
      const bool ib = x < b.w && y < b.h && b.on[size_t(y * b.w + x)];
      differ += ia != ib;
    }
  return differ;
}

// The face's own rendering of the glyph, as SDL_ttf draws it alone; ascent
// its ascent at that size.
Ink faceInk(const FontFace& face, char32_t cp, int* ascent = nullptr) {
  TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), kGlyphSize, face.index);
  if (!f) return {};
  if (ascent) *ascent = TTF_FontAscent(f);
  SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
  TTF_CloseFont(f);
  if (!s) return {};
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  const auto* px = static_cast<const uint32_t*>(argb->pixels);
  const int pitch = argb->pitch / 4;
  Ink ink = inkOf(argb->w, argb->h, [&](int x, int y) { return px[y * pitch + x] >> 24; });
  SDL_FreeSurface(argb);
  return ink;
}

struct FontSetup {
  const char* name;
  std::vector<const char*> files;  // linked into the configuration's one folder; none: no folder
  FontFace chinese;                // findCjkFont()'s (the file's name)
  FontFace drawn;                  // the face texts are drawn with (the file's name)
  // Characters drawn alone, each from the face of that file's name (its own
  // glyph, where it puts it), or a box where none.
  std::vector<std::pair<char32_t, FontFace>> glyphs;
  // A face whose glyph of the first character differs from the one drawn.
  FontFace notDrawn;
};

void PrintTo(const FontSetup& setup, std::ostream* os) { *os << setup.name; }

class FontSetups : public ::testing::TestWithParam<FontSetup> {
 protected:
  void SetUp() override {
    for (const char* file : GetParam().files)
      if (!fs::exists(file)) GTEST_SKIP() << "needs the font " << file;
    dir_ = fs::temp_directory_path() /
           ("glimmer-font-setup-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "fonts");
    std::ofstream conf(dir_ / "fonts.conf");
    conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
    // Each file linked alone: fontconfig reads what it lists, a collection's
    // every face, and no more.
    for (const char* file : GetParam().files)
      fs::create_symlink(file, dir_ / "fonts" / fs::path(file).filename());
    if (!GetParam().files.empty()) conf << "  <dir>" << (dir_ / "fonts").string() << "</dir>\n";
    conf << "  <cachedir>" << (dir_ / "cache").string() << "</cachedir>\n</fontconfig>\n";
    conf.close();
    config_.emplace("FONTCONFIG_FILE", (dir_ / "fonts.conf").c_str());
  }
  void TearDown() override {
    config_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  FontFace linked(const FontFace& named) const {
    return named.file.empty() ? named : FontFace{(dir_ / "fonts" / named.file).string(), named.index};
  }

  fs::path dir_;
  std::optional<ScopedEnv> config_;
};

TEST_P(FontSetups, EachGlyphIsDrawnFromTheFaceThatHasIt) {
  const FontSetup& setup = GetParam();
  LogCapture log;
  EXPECT_EQ(findCjkFont(), linked(setup.chinese));
  if (setup.chinese.file.empty()) {
    // The line says what still reads, and what to install.
    EXPECT_TRUE(log.contains("text: fontconfig offers no scalable font for Chinese text"));
    EXPECT_EQ(log.contains("fonts-wqy-microhei"), !setup.files.empty());
  }
  RendererConfig cfg;
  cfg.kind = RendererKind::Offscreen;
  SdlRenderer r(cfg);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ((FontFace{r.fontPath(), r.fontFaceIndex()}), linked(setup.drawn));
  EXPECT_EQ(r.lacksChineseFont(), setup.chinese.file.empty());
  // The layout check measures with the same face.
  NullRenderer headless("");
  headless.measureWithDrawnFont(true);
  EXPECT_EQ(headless.drawnFontFace(), linked(setup.drawn));

  TextStyle style;
  style.fontSize = kGlyphSize;
  style.color = kWhite;
  style.wrap = false;
  style.richText = false;
  int ownAscent = 0;
  if (!setup.drawn.file.empty()) faceInk(linked(setup.drawn), U'0', &ownAscent);
  for (const auto& [cp, from] : setup.glyphs) {
    SCOPED_TRACE("U+" + std::to_string(uint32_t(cp)));
    std::u32string one(1, cp);
    const RectF box{100, 100, 400, 200};
    const TextLayout l = r.layout(encodeUtf8(one), style, box);
    ASSERT_EQ(l.glyphs.size(), 1u);
    r.beginFrame(kBlack);
    r.drawGlyphs(l, {}, std::nullopt);
    const CanvasPixels px = r.pixels();
    const Ink drawn =
        inkOf(px.width, px.height, [&](int x, int y) { return px.argb[size_t(y) * px.pitch + x] & 0xFF; });
    ASSERT_GT(drawn.count(), 0);
    EXPECT_EQ(headless.drawsGlyph(cp), !from.file.empty());
    EXPECT_EQ(r.drawsGlyph(cp), !from.file.empty());
    if (from.file.empty()) {
      EXPECT_EQ(drawn.count(), drawn.w * drawn.h) << "a box";
      continue;
    }
    int ascent = 0;
    const Ink own = faceInk(linked(from), cp, &ascent);
    EXPECT_LE(inkDifference(drawn, own), own.count() / 50)
        << "the face's own glyph, " << own.count() << " px";
    // On the text's baseline: another face's glyph moves by the ascents' difference.
    const int dy = from == setup.drawn ? 0 : ownAscent - ascent;
    EXPECT_NEAR(drawn.x, std::round(l.glyphs[0].x) + own.x, 1);
    EXPECT_NEAR(drawn.y, std::round(l.glyphs[0].y) + dy + own.y, 1);
    if (!setup.notDrawn.file.empty() && cp == setup.glyphs.front().first) {
      EXPECT_GT(inkDifference(drawn, faceInk(linked(setup.notDrawn), cp)), own.count() / 20)
          << "another face draws it otherwise";
    }
  }
  if (!setup.drawn.file.empty()) {
    EXPECT_TRUE(log.contains("text: drawing with the font " + linked(setup.drawn).file + ", face " +
                             std::to_string(setup.drawn.index)));
  }
}

const FontSetup kFontSetups[] = {
    // The collection's faces are JP, KR, SC, TC, HK: 直 is written otherwise in
    // the Japanese face than in the Chinese one.
    {"NotoCjk",
     {kNotoCjk},
     {"NotoSansCJK-Regular.ttc", 2},
     {"NotoSansCJK-Regular.ttc", 2},
     {{U'直', {"NotoSansCJK-Regular.ttc", 2}}, {U'7', {"NotoSansCJK-Regular.ttc", 2}}},
     {"NotoSansCJK-Regular.ttc", 0}},
    // UMing has no step arrows; DejaVu has.
    {"UmingAndDejaVu",
     {kUming, kDejaVu},
     {"uming.ttc", 0},
     {"uming.ttc", 0},
     {{U'◀', {"DejaVuSans.ttf", 0}}, {U'▶', {"DejaVuSans.ttf", 0}}, {U'升', {"uming.ttc", 0}}},
     {}},
    // Alone, nothing has them: boxes.
    {"UmingOnly", {kUming}, {"uming.ttc", 0}, {"uming.ttc", 0}, {{U'◀', {}}, {U'升', {"uming.ttc", 0}}}, {}},
    // No Chinese: digits and letters from DejaVu, Chinese as boxes.
    {"DejaVuOnly",
     {kDejaVu},
     {},
     {"DejaVuSans.ttf", 0},
     {{U'7', {"DejaVuSans.ttf", 0}}, {U'L', {"DejaVuSans.ttf", 0}}, {U'微', {}}},
     {}},
    {"NoFonts", {}, {}, {}, {{U'7', {}}, {U'微', {}}}, {}},
};

INSTANTIATE_TEST_SUITE_P(Machines, FontSetups, ::testing::ValuesIn(kFontSetups),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
