// The font the game draws with is a scalable one that has its glyphs,
// whatever fontconfig would match first for Chinese: a machine whose
// configuration puts a bitmap font first for it (as a package of such fonts
// does) draws the same as one without.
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
#include "support/scoped_env.hpp"

namespace fs = std::filesystem;
using namespace eng;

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

  const std::string found = findCjkFont();
  EXPECT_EQ(fs::path(found).filename(), fs::path(kPackagedFont).filename()) << found;

  std::string opened;
  LogCapture log;
  const int width = drawnTitleWidth("", &opened);
  EXPECT_EQ(fs::path(opened).filename(), fs::path(kPackagedFont).filename()) << opened;
  EXPECT_EQ(drawnTitleWidth(""), width) << "a second canvas";
  int named = 0;
  for (const LogCapture::Line& l : log.lines()) named += l.text == "text: drawing with the font " + opened;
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
  EXPECT_EQ(findCjkFont(), "");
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

}  // namespace
