#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/render/rich_text.hpp"
#include "engine/ui/animator.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/grid_layout.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_check.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/trail_renderer.hpp"
#include "ui_test_util.hpp"

using namespace eng;
using namespace eng::uitest;

namespace {
std::string gridLayout(const std::string& gridFields, int cells) {
  std::string children;
  for (int i = 0; i < cells; ++i)
    children += std::string(i ? "," : "") + R"({"name": "C)" + std::to_string(i) + R"(", "rect": {}})";
  return R"({"name": "Grid", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [500, 500]},
    "components": [{"type": "GridLayoutGroup", )" +
         gridFields + R"(}], "children": [)" + children + "]}";
}

// Upper-left corner of a cell relative to the grid's upper-left corner, y down.
Vec2 cellCorner(SceneObject* grid, const std::string& name) {
  Rect g = grid->rectTransform()->worldRect();
  Rect c = grid->find(name)->rectTransform()->worldRect();
  return {c.x - g.x, (g.y + g.height) - (c.y + c.height)};
}
}  // namespace

TEST_F(UiFixture, GridPlacesCellsInSiblingOrderSkippingHiddenAndDestroyed) {
  const std::string cell = R"("cellSize": [100, 50], "spacing": [10, 20], "padding": {"left": 5, "top": 7})";
  struct Case {
    const char* name;
    std::string fields;
    std::vector<Vec2> corners;  // of C0..C4
  };
  const std::vector<Case> cases = {
      // Vertical list: three columns, rows below each other.
      {"columns",
       cell + R"(, "constraint": "FixedColumnCount", "constraintCount": 3)",
       {{5, 7}, {115, 7}, {225, 7}, {5, 77}, {115, 77}}},
      // Horizontal list: two rows, filled column by column.
      {"rows",
       cell + R"(, "constraint": "FixedRowCount", "constraintCount": 2)",
       {{5, 7}, {5, 77}, {115, 7}, {115, 77}, {225, 7}}},
      // Flexible: as many 100 px columns as fit 500 px with 10 px gaps.
      {"flexible", cell, {{5, 7}, {115, 7}, {225, 7}, {335, 7}, {5, 77}}},
  };
  for (const auto& c : cases) {
    SceneObject* grid = build(gridLayout(c.fields, 5));
    ASSERT_NE(grid, nullptr);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(cellCorner(grid, "C" + std::to_string(i)), c.corners[i]) << c.name << " C" << i;
    EXPECT_EQ(grid->find("C0")->rectTransform()->size(), (Vec2{100, 50}));
    SceneObject::destroy(grid);
    frame();
  }

  // Hidden and destroyed cells leave no hole; moving a cell first moves it to the front.
  SceneObject* grid =
      build(gridLayout(cell + R"(, "constraint": "FixedColumnCount", "constraintCount": 3)", 5));
  grid->find("C1")->setActive(false);
  SceneObject::destroy(grid->find("C2"));
  grid->find("C4")->setSiblingIndex(0);
  frame();
  EXPECT_EQ(cellCorner(grid, "C4"), (Vec2{5, 7}));
  EXPECT_EQ(cellCorner(grid, "C0"), (Vec2{115, 7}));
  EXPECT_EQ(cellCorner(grid, "C3"), (Vec2{225, 7}));
}

TEST_F(UiFixture, ACentredGridCentresItsBlockAndAnIncompleteLastLine) {
  // 100x50 cells, 10 px gaps, four columns in a 500x500 grid.
  const std::string fields =
      R"("cellSize": [100, 50], "spacing": [10, 10], "constraint": "FixedColumnCount", "constraintCount": 4)";
  struct Case {
    const char* alignment;
    int cells;
    std::vector<Vec2> corners;  // of C0.., the last line's last
  };
  const std::vector<Case> cases = {
      {"MiddleCenter", 1, {{200, 225}}},
      {"MiddleCenter", 4, {{35, 225}, {145, 225}, {255, 225}, {365, 225}}},
      {"MiddleCenter", 5, {{35, 195}, {145, 195}, {255, 195}, {365, 195}, {200, 255}}},
      {"MiddleCenter",
       10,
       {{35, 165},
        {145, 165},
        {255, 165},
        {365, 165},
        {35, 225},
        {145, 225},
        {255, 225},
        {365, 225},
        {145, 285},
        {255, 285}}},
      {"UpperCenter", 6, {{35, 0}, {145, 0}, {255, 0}, {365, 0}, {145, 60}, {255, 60}}},
      // Left-aligned grids keep a short last line at the left.
      {"UpperLeft", 6, {{0, 0}, {110, 0}, {220, 0}, {330, 0}, {0, 60}, {110, 60}}},
      {"LowerRight", 5, {{70, 390}, {180, 390}, {290, 390}, {400, 390}, {400, 450}}},
  };
  for (const auto& c : cases) {
    SceneObject* grid = build(gridLayout(fields + R"(, "childAlignment": ")" + c.alignment + "\"", c.cells));
    ASSERT_NE(grid, nullptr);
    for (int i = 0; i < c.cells; ++i)
      EXPECT_EQ(cellCorner(grid, "C" + std::to_string(i)), c.corners[i])
          << c.alignment << " " << c.cells << " C" << i;
    SceneObject::destroy(grid);
    frame();
  }
}

TEST_F(UiFixture, TemplateFieldsReachTheWidgets) {
  SceneObject* root = build(R"({"name": "R", "rect": {"sizeDelta": [400, 200]}, "children": [
    {"name": "Label", "rect": {}, "components": [{"type": "Text", "text": "攻击力 +10", "fontSize": 36,
      "color": "#FFF17A80", "alignment": "MiddleRight", "raycastTarget": false}]},
    {"name": "Bar", "rect": {}, "components": [{"type": "Image", "sprite": "Images/UI/missing_bar",
      "fillMethod": "Horizontal", "fillAmount": 1.5, "color": [1, 0, 0, 0.5]}]},
    {"name": "Volume", "rect": {}, "components": [{"type": "Slider", "minValue": 10, "maxValue": 20,
      "value": 99, "wholeNumbers": true}]}]})");
  ASSERT_NE(root, nullptr);
  auto* t = root->findComponent<Text>("Label");
  EXPECT_EQ(t->text(), "攻击力 +10");
  EXPECT_EQ(t->fontSize(), 36);
  EXPECT_EQ(t->alignment(), TextAnchor::MiddleRight);
  EXPECT_EQ(t->color(), colorFromBytes(0xFF, 0xF1, 0x7A, 0x80));
  EXPECT_FALSE(t->raycastTarget());
  auto* img = root->findComponent<Image>("Bar");
  EXPECT_EQ(img->spritePath(), "Images/UI/missing_bar");
  EXPECT_EQ(img->sprite(), nullptr);  // no such picture: drawn as the placeholder
  EXPECT_EQ(img->fillAmount(), 1);
  EXPECT_EQ(img->fillMethod(), FillMethod::Horizontal);
  EXPECT_EQ(img->color(), (Color{1, 0, 0, 0.5f}));
  img->setFillAmount(std::nanf(""));  // 0 / 0 from a skill whose cool-down is 0
  EXPECT_EQ(img->fillAmount(), 0);
  EXPECT_EQ(root->findComponent<Slider>("Volume")->value(), 20);
  PropertyValue v;
  ASSERT_TRUE(root->find("Label")->getComponentByName("Text")->getProperty("text", v));
  EXPECT_EQ(v.asString(), "攻击力 +10");
}

// A count that can grow without bound keeps to its cell: the font steps down
// until the text fits, never under the floor, and never grows.
TEST_F(UiFixture, BestFitShrinksTheFontUntilTheTextFitsDownToTheFloor) {
  struct Case {
    const char* what;
    const char* text;
    int width, height, fontSize;
    const char* fields;     // extra template fields
    int smallest, largest;  // the drawn size lies in [smallest, largest]
    bool fault;             // the layout check still finds the text too big
  };
  constexpr int kFloor = Text::kReadableFontSize;
  const std::vector<Case> cases = {
      {"a short count keeps its size", "1234", 136, 24, 18, R"("bestFit": true)", 18, 18, false},
      {"20 digits without the mode wrap out of the cell", "91234567890123456789", 240, 40, 28,
       R"("bestFit": false)", 28, 28, true},
      {"20 digits step down into the cell", "91234567890123456789", 240, 40, 28, R"("bestFit": true)", kFloor,
       27, false},
      {"one line that never wraps steps down as well", "91234567890123456789", 240, 40, 28,
       R"("bestFit": true, "horizontalOverflow": "Overflow")", kFloor, 27, false},
      {"a line no wider than its rectangle, not merely within a pixel of each edge", "978654321987654330/16",
       205, 26, 18, R"("bestFit": true, "horizontalOverflow": "Overflow", "minFontSize": 16)", 16, 17, false},
      {"a Chinese line too long for two lines", "灵石不足，无法继续升级这一件法宝的等级", 200, 70, 28,
       R"("bestFit": true)", kFloor, 27, false},
      {"too long even at the floor stops at it", "91234567890123456789", 120, 24, 28, R"("bestFit": true)",
       kFloor, kFloor, true},
      {"a floor of its own", "91234567890123456789", 120, 24, 28, R"("bestFit": true, "minFontSize": 20)", 20,
       20, true},
      {"a set size under the floor is never raised", "91234567890123456789", 120, 24, 12,
       R"("bestFit": true)", 12, 12, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* root =
        build(R"({"name": "R", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "children": [{"name": "Count", "rect": {"sizeDelta": [)" +
              std::to_string(c.width) + "," + std::to_string(c.height) +
              R"(]}, "components": [{"type": "Text", "text": ")" + c.text + R"(", "fontSize": )" +
              std::to_string(c.fontSize) + ", " + c.fields + "}]}]}");
    ASSERT_NE(root, nullptr);
    auto* t = root->findComponent<Text>("Count");
    const int drawn = t->drawnStyle(*renderer_).fontSize;
    EXPECT_GE(drawn, c.smallest);
    EXPECT_LE(drawn, c.largest);
    EXPECT_EQ(t->fontSize(), c.fontSize);  // the set size stays for the next text
    const TextLayout drawnLayout = t->layoutAsDrawn(*renderer_);
    EXPECT_EQ(drawnLayout.glyphs.size(), decodeUtf8(c.text).size());
    if (!c.fault) {
      EXPECT_LE(drawnLayout.width, float(c.width) + 1);
    }
    // Too big for its rectangle; colours are not looked at here (black on the bare clear colour).
    const auto faults = checkLayout(*renderer_, {root}, {.contrast = false, .toasts = {}});
    EXPECT_EQ(std::count_if(faults.begin(), faults.end(),
                            [](const LayoutFault& f) {
                              return f.kind == LayoutFault::Kind::Overflow ||
                                     f.kind == LayoutFault::Kind::Wide;
                            }),
              c.fault ? 1 : 0);
    SceneObject::destroy(root);
    frame();
  }
}

// A stand-in picture (the crossed box drawn where art is missing) counts as a
// missing sprite where it is shown: once per node, naming the node, whether a
// window draws it or a headless run asks what is shown.
TEST_F(UiFixture, AStandInPictureDrawnIsRecordedAsAMissingSprite) {
  Resources::get().addStandInPicture("Images/UI/placeholder");
  SceneObject* root = build(R"({"name": "R", "rect": {"sizeDelta": [400, 200]}, "children": [
    {"name": "Shown", "rect": {"sizeDelta": [80, 80]}, "components": [{"type": "Image", "sprite": "Images/UI/placeholder"}]},
    {"name": "Hidden", "active": false, "rect": {"sizeDelta": [80, 80]},
     "components": [{"type": "Image", "sprite": "Images/UI/placeholder"}]},
    {"name": "Art", "rect": {"sizeDelta": [80, 80]}, "components": [{"type": "Image", "sprite": "Images/UI/panel"}]}]})");
  ASSERT_NE(root, nullptr);
  renderer_->setDrawsFrames(true);
  frame();
  frame();
  renderer_->setDrawsFrames(false);
  Image::recordShownStandIns();
  auto sprites = [] {
    std::vector<std::string> out;
    for (const LookupMiss& m : LookupMisses::list())
      if (m.wantedType == "Sprite") out.push_back(m.base + " " + m.path);
    return out;
  };
  EXPECT_EQ(sprites(), std::vector<std::string>{"R/Shown Images/UI/placeholder"});
  // Given its art, the node records nothing more.
  root->findComponent<Image>("Shown")->setSpritePath("Images/UI/panel");
  LookupMisses::clear();
  Image::recordShownStandIns();
  EXPECT_TRUE(sprites().empty());
  // Another node showing it headless is recorded all the same.
  root->find("Hidden")->setActive(true);
  frame();
  Image::recordShownStandIns();
  EXPECT_EQ(sprites(), std::vector<std::string>{"R/Hidden Images/UI/placeholder"});
}

TEST_F(UiFixture, SliderValueStaysInItsRange) {
  SceneObject* o = build(R"({"name": "S", "rect": {"sizeDelta": [400, 40]}, "components": [
      {"type": "Image"}, {"type": "Slider", "minValue": -1, "maxValue": 3}],
    "children": [{"name": "Fill Area", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
      "children": [{"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}}]}]})");
  auto* s = o->getComponent<Slider>();
  std::vector<float> seen;
  s->onValueChanged.addListener([&](float v) { seen.push_back(v); });
  struct Case {
    float set, expected;
  };
  for (const Case c : {Case{2, 2}, Case{7, 3}, Case{-5, -1}, Case{std::nanf(""), -1}, Case{0, 0}}) {
    s->setValue(c.set);
    EXPECT_EQ(s->value(), c.expected) << c.set;
  }
  EXPECT_EQ(seen, (std::vector<float>{2, 3, -1, 0}));
  EXPECT_FLOAT_EQ(o->find("Fill Area/Fill")->rectTransform()->anchorMax().x, 0.25f);
  // Pressing three quarters along sets the value there; dragging past the end stops at the top.
  tap(160 + 300, 640);
  EXPECT_FLOAT_EQ(s->value(), 2);
  down(360, 640);
  move(700, 640);
  up(700, 640);
  EXPECT_FLOAT_EQ(s->value(), 3);
}

TEST_F(UiFixture, InputFieldTakesTypedTextWithMaskAndLimit) {
  SceneObject* o = build(R"({"name": "Pwd", "rect": {"sizeDelta": [400, 80]},
    "components": [{"type": "Image"}, {"type": "InputField", "contentType": "Password", "characterLimit": 4}],
    "children": [{"name": "Text", "rect": {}, "components": [{"type": "Text"}]},
                 {"name": "Placeholder", "rect": {}, "components": [{"type": "Text", "text": "请输入密码"}]}]})");
  auto* f = o->getComponent<InputField>();
  auto* shown = o->findComponent<Text>("Text");
  EXPECT_TRUE(o->find("Placeholder")->activeSelf());
  Input::get().postText("ab");
  frame();
  EXPECT_EQ(f->text(), "");  // not focused: typing goes nowhere
  tap(360, 640);
  EXPECT_TRUE(f->isFocused());
  Input::get().postText("密码");
  Input::get().postText("x\n<y");
  frame();
  EXPECT_EQ(f->text(), "密码x<");
  EXPECT_EQ(shown->text(), "****");
  EXPECT_FALSE(o->find("Placeholder")->activeSelf());
  EventSystem::get().postBackspace();
  frame();
  EXPECT_EQ(f->text(), "密码x");
  f->setPasswordMode(false);
  EXPECT_EQ(shown->text(), "密码x");
  std::string ended;
  f->onEndEdit.addListener([&](const std::string& s) { ended = s; });
  tap(10, 10);  // a press elsewhere ends the edit
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ended, "密码x");
}

TEST_F(UiFixture, AnimatorPlaysFramesAndTheAttackTrigger) {
  SceneObject* o = build(R"({"name": "Img", "components": [{"type": "SpriteRenderer"},
    {"type": "Animator", "states": {
       "idle": {"frames": ["Images/A/idle0", "Images/A/idle1"], "fps": 4, "loop": true},
       "attack": {"frames": ["Images/A/atk0", "Images/A/atk1", "Images/A/atk2"], "fps": 10, "loop": false}}}]})");
  auto* anim = o->getComponent<Animator>();
  auto* sr = o->getComponent<SpriteRenderer>();
  EXPECT_EQ(anim->currentState(), "idle");
  EXPECT_EQ(sr->spritePath(), "Images/A/idle0");
  for (int i = 0; i < 4; ++i) frame(0.0625f);  // 0.25 s + the build frame
  EXPECT_EQ(sr->spritePath(), "Images/A/idle1");
  EXPECT_TRUE(anim->setTrigger("attack"));
  EXPECT_EQ(sr->spritePath(), "Images/A/atk0");
  frame(0.1f);
  EXPECT_EQ(sr->spritePath(), "Images/A/atk1");
  frame(0.1f);
  frame(0.1f);  // past the last frame: back to idle
  EXPECT_EQ(anim->currentState(), "idle");
  EXPECT_FALSE(anim->setTrigger("jump"));
  EXPECT_EQ(anim->currentState(), "idle");
  // The five missing frames were reported once each, however often they showed.
  for (int i = 0; i < 40; ++i) frame(0.1f);
  EXPECT_EQ(LookupMisses::count(), 5u);
}

// A monster's animator: its resting state has no frames, so it sits out of the
// update pass until a trigger plays frames, and goes back out after them.
TEST_F(UiFixture, AnimatorWithoutFramesWakesForATriggeredState) {
  SceneObject* o =
      build(R"({"name": "Img", "components": [{"type": "SpriteRenderer", "sprite": "Images/A/body"},
    {"type": "Animator", "states": {"idle": {"frames": []},
       "attack": {"frames": ["Images/A/atk0", "Images/A/atk1"], "fps": 10, "loop": false, "next": "idle"}}}]})");
  auto* anim = o->getComponent<Animator>();
  auto* sr = o->getComponent<SpriteRenderer>();
  for (int i = 0; i < 3; ++i) frame(0.1f);
  EXPECT_EQ(anim->currentState(), "idle");
  EXPECT_EQ(sr->spritePath(), "Images/A/body");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_TRUE(anim->setTrigger("attack"));
    EXPECT_EQ(sr->spritePath(), "Images/A/atk0");
    frame(0.1f);
    EXPECT_EQ(anim->currentFrame(), 1);
    EXPECT_EQ(sr->spritePath(), "Images/A/atk1");
    frame(0.1f);  // past the last frame: the resting state keeps the last picture
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_EQ(sr->spritePath(), "Images/A/atk1");
    frame(0.1f);
    EXPECT_EQ(anim->currentFrame(), 0);
  }
}

TEST_F(UiFixture, WorldCameraMapsAHundredPixelsToAUnit) {
  SceneObject* cam = build(R"({"name": "Main Camera", "position": [1, 2, -10],
    "components": [{"type": "Camera", "tag": "MainCamera"}]})");
  build(
      R"({"name": "UIRoot", "rect": {}, "children": [{"name": "UICamera", "components": [{"type": "Camera"}]}]})");
  Camera* main = Camera::main();
  ASSERT_EQ(main, cam->getComponent<Camera>());
  EXPECT_FALSE(main->isUi());
  EXPECT_TRUE(Camera::uiCamera()->isUi());
  EXPECT_EQ(main->worldToScreenPoint({-3, 1.71f, 0}).x, 360 - 400);
  EXPECT_NEAR(main->worldToScreenPoint({-3, 1.71f, 0}).y, 640 - 29, 1e-3);
  EXPECT_EQ(main->worldToViewportPoint({1, 2, 0}), (Vec3{0.5f, 0.5f, 0}));
}

TEST_F(UiFixture, TrailKeepsOnlyItsRecentPoints) {
  SceneObject* o = build(R"({"name": "Sword", "children": [{"name": "Trail",
    "components": [{"type": "TrailRenderer", "time": 0.25, "minVertexDistance": 0.01}]}]})");
  auto* trail = o->find("Trail")->getComponent<TrailRenderer>();
  for (int i = 0; i < 10; ++i) {
    o->setPosition({i * 0.5f, 0, 0});
    frame(0.1f);
  }
  EXPECT_EQ(trail->pointCount(), 3u);  // ages 0, 0.1, 0.2
  trail->clear();
  EXPECT_EQ(trail->pointCount(), 0u);
}
