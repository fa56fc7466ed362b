// Texts drawn in a quality colour (bright green, cyan, purple, orange, red)
// read against what lies under them: on the drawn frame, every glyph has at
// least 3 : 1 against the mean of the pixels its box covers when the text
// itself is not drawn.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/sdl_images.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/ui/layout_check.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "support/screen_support.hpp"

using namespace screen_support;

namespace {

double channel(double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double luminance(double r, double g, double b) {
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The lowest contrast of the text's colour against the mean of what lies
// under each of its glyphs, with the text (and its outline) left out.
double lowestContrast(eng::Text* text) {
  const std::vector<eng::RectF> boxes = inkBoxes(text);
  const eng::Color ink = text->color();
  text->setColor({ink.r, ink.g, ink.b, 0});
  const std::string file =
      (std::filesystem::temp_directory_path() / ("glimmer-contrast-" + std::to_string(::getpid()) + ".png"))
          .string();
  const bool shot = eng::UiRuntime::screenshot(file);
  text->setColor(ink);
  if (!shot) return 0;
  SDL_Surface* raw = eng::loadImageFile(file);
  std::filesystem::remove(file);
  if (!raw) return 0;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  const double scaleX = double(s->w) / eng::kCanvasWidth, scaleY = double(s->h) / eng::kCanvasHeight;
  const double textLum = luminance(ink.r, ink.g, ink.b);
  double lowest = 1e9;
  for (const eng::RectF& b : boxes) {
    double sr = 0, sg = 0, sb = 0;
    int n = 0;
    for (int y = int(b.y * scaleY); y < int((b.y + b.h) * scaleY) && y < s->h; ++y)
      for (int x = int(b.x * scaleX); x < int((b.x + b.w) * scaleX) && x < s->w; ++x) {
        if (x < 0 || y < 0) continue;
        Uint8 pr, pg, pb, pa;
        SDL_GetRGBA(reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x], s->format,
                    &pr, &pg, &pb, &pa);
        sr += pr, sg += pg, sb += pb, ++n;
      }
    if (n == 0) continue;
    lowest = std::min(lowest, contrast(textLum, luminance(sr / n / 255, sg / n / 255, sb / n / 255)));
  }
  SDL_FreeSurface(s);
  return lowest;
}

std::vector<eng::Text*> textsNamed(eng::TestHost& host, const std::string& screen, const std::string& name) {
  std::vector<eng::Text*> out, all;
  if (eng::SceneObject* root = host.find("@" + screen)) root->getComponentsInChildren<eng::Text>(all);
  for (eng::Text* t : all)
    if (t->sceneObject()->name() == name && !t->text().empty()) out.push_back(t);
  return out;
}

}  // namespace

TEST(AllScreens, QualityColouredTextsStandOutFromWhatLiesUnderThem) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  auto host = bootToTitle();
  ASSERT_TRUE(enterLobby(*host, [](eng::TestHost&) { loadSave("mid_game.json"); }));
  struct Case {
    const char* screen;
    const char* text;  // the name of the text nodes drawn in a quality colour
    std::function<void(eng::TestHost&)> show;
  };
  const std::vector<Case> cases = {
      {"UIPropertyShop", "Value", {}},
      {"UIAncientCloth", "Quality", {}},
      {"UISkill", "Quality", {}},
      {"UIEquip", "EquipDetialQualityName",
       [](eng::TestHost& h) {
         h.press(
             "@UIEquip/ContentRoot/EquipPanel/EquipList/EquipListView/EquipListContent/EquipCell#1/ClickBtn");
         h.runFrames(2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.text);
    ASSERT_TRUE(open(*host, c.screen, 3));
    if (c.show) c.show(*host);
    const std::vector<eng::Text*> texts = textsNamed(*host, c.screen, c.text);
    EXPECT_FALSE(texts.empty());
    for (eng::Text* t : texts)
      EXPECT_GE(lowestContrast(t), 3.0) << host->pathOf(t->sceneObject()) << " \"" << t->text() << "\"";
    close(*host, c.screen);
  }
}
