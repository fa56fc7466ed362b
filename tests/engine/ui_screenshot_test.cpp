/*
 * Renders UI and world scenes to PNG files on a renderer that draws no pixels of its own, then
 * reads the files back to check what is visible. Each test builds its nodes from template JSON,
 * runs frames so that layout and input take effect, and calls UiRuntime::screenshot. The rich-text
 * and sprite-kit tests judge a whole picture by its colour counts, while the world test samples
 * single pixels to establish drawing order. The pictures stay in the screenshots directory
 * afterwards.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <set>
#include <vector>

#include "engine/ui/ui_runtime.hpp"
#include "ui_test_util.hpp"

using namespace eng;
using namespace eng::uitest;

namespace {
// Colour statistics of one picture. All fields start at zero, so a file that fails to load falls
// short of every lower bound the tests set.
struct Pixels {
  int distinct = 0, red = 0, green = 0, w = 0, h = 0;
};

Pixels readPixels(const std::string& file) {
  Pixels out;
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return out;
  // Converting to 32 bits per pixel lets the loop read each pixel as one Uint32, whatever depth
  // the PNG was loaded with.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  out.w = s->w;
  out.h = s->h;
  std::set<Uint32> colours;
  for (int y = 0; y < s->h; ++y) {
    // The pitch is in bytes and may include padding, so the row offset is added to a byte pointer
    // before the cast to Uint32.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
      colours.insert(row[x]);
      // The limits fit the two markup colours: #FF2020 is (255, 32, 32) and #20E020 is (32, 224,
      // 32). Glyph edges blended far towards the background fall outside and are not counted.
      if (r > 200 && g < 80 && b < 80) ++out.red;
      if (g > 200 && r < 100 && b < 100) ++out.green;
    }
  }
  SDL_FreeSurface(s);
  out.distinct = static_cast<int>(colours.size());
  return out;
}
}  // namespace

TEST_F(UiFixture, HeadlessScreenshotShowsChineseRichTextInTwoColours) {
  // The title's base colour #303030 passes neither colour test, so its glyphs count only if the
  // markup is applied. One tag has six hex digits and the other eight, which exercises both forms.
  ASSERT_NE(
      build(
          R"({"name": "Screen", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "children": [
    {"name": "Panel", "rect": {"sizeDelta": [640, 400]},
     "components": [{"type": "Image", "sprite": "Images/UI/popup", "imageType": "Sliced"}],
     "children": [{"name": "Title", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]},
       "components": [{"type": "Text", "fontSize": 48, "alignment": "MiddleCenter", "color": "#303030",
         "text": "<color=#FF2020>暴击</color>造成<color=#20E020FF>双倍伤害</color>\n第二行文字会自动换行显示"}]}]},
    {"name": "Damage", "rect": {"anchoredPosition": [0, -320], "sizeDelta": [600, 80]},
     "components": [{"type": "Text", "text": "-12.5万", "fontSize": 50, "color": "#FFB300",
                     "alignment": "MiddleCenter", "outlineColor": "#000000", "outlineWidth": 3}]},
    {"name": "Code", "rect": {"anchoredPosition": [0, 400], "sizeDelta": [500, 72]},
     "components": [{"type": "Image", "sprite": "Images/UI/input_bg", "imageType": "Sliced"},
                    {"type": "InputField", "characterLimit": 12}],
     "children": [{"name": "Text", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-32, 0]},
                   "components": [{"type": "Text", "fontSize": 36, "color": "#F3E7C9", "alignment": "MiddleLeft"}]},
                  {"name": "Placeholder", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-32, 0]},
                   "components": [{"type": "Text", "text": "请输入兑换码", "fontSize": 36, "color": "#8A90A0",
                                   "alignment": "MiddleLeft"}]}]}]})"),
      nullptr);
  tap(360, 640 + 400);  // focus the code field and type into it
  // An unfocused field ignores typed text, so this has to follow the frame run by the tap. The
  // eight characters fit the limit of 12, and the next frame delivers them before the picture is
  // taken.
  Input::get().postText("GIFT2026");
  frame();
  std::filesystem::create_directories("screenshots");
  const std::string file = "screenshots/ui_rich_text.png";
  // Without this, a picture left by an earlier run could satisfy the checks below.
  std::filesystem::remove(file);
  ASSERT_FALSE(renderer_->drawsPixels());  // headless: an offscreen canvas stands in
  ASSERT_TRUE(UiRuntime::screenshot(file));
  Pixels px = readPixels(file);
  EXPECT_EQ(px.w, 720);
  EXPECT_EQ(px.h, 1280);
  EXPECT_GT(px.distinct, 50);
  EXPECT_GT(px.red, 300);
  EXPECT_GT(px.green, 300);
}

TEST_F(UiFixture, UiKitSpritesAreRealPicturesAndSliceCleanly) {
  const std::vector<std::string> kit = {
      "panel",        "popup",      "popup_title",     "button_normal", "button_pressed", "button_disabled",
      "button_green", "button_red", "button_bluegray", "button_dark",   "tab_on",         "tab_off",
      "input_bg",     "bar_bg",     "bar_fill",        "bar_fill_red",  "slider_handle",  "icon_coin",
      "icon_diamond", "icon_exp",   "icon_star",       "icon_close",    "icon_plus",      "icon_back",
      "icon_lock",    "icon_bag",   "placeholder",     "white",         "mask",           "quality/q1",
      "quality/q2",   "quality/q3", "quality/q4",      "quality/q5",    "quality/q6",     "quality/q7"};
  std::string children;
  for (size_t i = 0; i < kit.size(); ++i) {
    // EXPECT rather than ASSERT, so one run names every sprite that fell back to the placeholder.
    EXPECT_FALSE(renderer_->texture("Images/UI/" + kit[i]).placeholder) << kit[i];
    // Five columns 140 apart and rows 130 apart, measured from the upper-left corner with y
    // negative downwards. Index 7 gives x = 20 + 2 * 140 = 300 and y = -(170 + 130) = -300. The
    // first row starts below the title, which is 160 high.
    const int x = 20 + int(i % 5) * 140, y = -(170 + int(i / 5) * 130);
    // rfind with position 0 can match only at the start, so this is a prefix test: icon_coin is
    // drawn Simple, button_red Sliced.
    bool sliced = kit[i].rfind("icon", 0) != 0 && kit[i].rfind("quality", 0) != 0;
    children +=
        std::string(i ? "," : "") + R"({"name": "K)" + std::to_string(i) +
        R"(", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [)" +
        std::to_string(x) + "," + std::to_string(y) +
        R"(], "sizeDelta": [120, 90]}, "components": [{"type": "Image", "sprite": "Images/UI/)" + kit[i] +
        R"(", "imageType": ")" + (sliced ? "Sliced" : "Simple") + R"(", "preserveAspect": true}]})";
  }
  ASSERT_NE(
      build(
          R"({"name": "Kit", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "children": [
    {"name": "Title", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 160]},
     "components": [{"type": "Text", "text": "界面素材一览", "fontSize": 56, "color": "#F3E7C9",
                     "alignment": "MiddleCenter"}]},)" +
          children + "]}"),
      nullptr);
  std::filesystem::create_directories("screenshots");
  ASSERT_TRUE(UiRuntime::screenshot("screenshots/ui_kit.png"));
  EXPECT_GT(readPixels("screenshots/ui_kit.png").distinct, 500);
}

TEST_F(UiFixture, WorldSpritesDrawUnderTheUiInSortingOrder) {
  build(R"({"name": "Main Camera", "position": [1, 0, -10],
    "components": [{"type": "Camera", "backgroundColor": "#000000"}]})");
  // Front is listed before Back but has the higher sortingOrder, so drawing in sibling order would
  // put blue on top and fail the first sample below.
  build(R"({"name": "Map", "children": [
    {"name": "Front", "position": [1, 0, 0], "scale": [10, 10, 1],
     "components": [{"type": "SpriteRenderer", "sprite": "Images/UI/white", "color": "#FF0000", "sortingOrder": 2}]},
    {"name": "Back", "position": [1.6, 0, 0], "scale": [20, 10, 1],
     "components": [{"type": "SpriteRenderer", "sprite": "Images/UI/white", "color": "#0000FF", "sortingOrder": 1}]},
    {"name": "Sword", "position": [-2, 3, 0], "components": [{"type": "TrailRenderer", "width": 0.3}]}]})");
  build(R"({"name": "Hud", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
    "anchoredPosition": [400, 600], "sizeDelta": [40, 80]}, "components": [{"type": "Image", "color": "#00FF00"}]})");
  SceneObject* sword = Engine::get().scenes().findRoot("Map")->find("Sword");
  // Each move gets its own frame so that the trail can follow the path. Six steps of 0.3 take the
  // sword from x -2 to -0.2.
  for (int i = 1; i <= 6; ++i) {
    sword->setPosition({-2 + i * 0.3f, 3, 0});
    frame(0.02f);
  }
  const std::string file = "screenshots/ui_world.png";
  ASSERT_TRUE(UiRuntime::screenshot(file));
  SDL_Surface* raw = IMG_Load(file.c_str());
  ASSERT_NE(raw, nullptr);
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  // Canvas points, y down: the camera at x 1 puts world x 1 at the centre.
  auto rgb = [&](int x, int y) {
    // Packs a pixel into three bits, red 4, green 2 and blue 1, each set above 128. Pure red gives
    // 4 and black 0, so slight shading does not upset the comparisons.
    Uint8 c[4];
    SDL_GetRGBA(reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x], s->format, &c[0],
                &c[1], &c[2], &c[3]);
    return (c[0] > 128 ? 4 : 0) | (c[1] > 128 ? 2 : 0) | (c[2] > 128 ? 1 : 0);
  };
  EXPECT_EQ(rgb(340, 640), 4);  // red sprite over the blue one
  EXPECT_EQ(rgb(470, 640), 1);  // blue beyond the red
  EXPECT_EQ(rgb(420, 660), 2);  // the UI image over both (canvas y 600..680 from the bottom)
  EXPECT_EQ(rgb(600, 640), 0);  // background
  // At 100 pixels to a unit the head lies at x = 360 + (-0.2 - 1) * 100 = 240 and y = 640 - 300 =
  // 340. The sample is 15 pixels behind it, and only has to differ from the black background.
  EXPECT_NE(rgb(225, 340), 0);  // the trail's head end, at world (-0.2, 3)
  SDL_FreeSurface(s);
}
