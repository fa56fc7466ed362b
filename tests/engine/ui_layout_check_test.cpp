// The layout check on a small game of four screens: a lobby-like screen
// ("Under") with a board, a banner, a button, a slot, a masked window, a
// scrolling list and a picture; a popup ("Over") with a half-dark mask, a
// board with a row on its own plate, a title banner and a close hint; two
// toasts ("Toast", "Toast2") with no mask. The clean fixture reads well; each case
// plants one fault, as a template or a player's data would, and names the
// lines the check must print.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>

#include "engine/app/run_loop.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/resources/resources.hpp"
#include "engine/testing/script_runner.hpp"
#include "engine/testing/test_host.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_check.hpp"
#include "engine/ui/shown_rects.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "testing_boot_scene.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Puts the four screens under the Layer node when the component starts. The list is also the order
// of the layer's children, Under at the bottom and Toast2 on top, and openScreens below reports
// them in that order. Under alone is active in its prefab; a test opens the others.
class Opener : public Component {
 protected:
  void start() override {
    SceneObject* layer = sceneObject()->find("Layer");
    for (const char* screen : {"Prefabs/Under", "Prefabs/Over", "Prefabs/Toast", "Prefabs/Toast2"})
      Resources::get().instantiate(screen, layer);
  }
};

// Texts are dark brown (#4A2A00) on cream boards (#F0E0C0) over a light
// grey-blue ground (#C8D0D8).
std::string label(const std::string& name, float x, float y, float w, float h, const std::string& text,
                  const std::string& extra = "") {
  // text is pasted into the JSON as it comes, so it may not hold an unescaped quote, and extra has
  // to be whole JSON members led by a comma. A key that extra repeats takes the place of the one
  // before it: the art caption's pale colour wins over the brown, as its expected contrast of 1.00
  // on the light stripes shows.
  return R"({"name": ")" + name + R"(", "rect": {"anchoredPosition": [)" + std::to_string(x) + ", " +
         std::to_string(y) + R"(], "sizeDelta": [)" + std::to_string(w) + ", " + std::to_string(h) +
         R"(]}, "components": [{"type": "Text", "text": ")" + text +
         R"(", "fontSize": 28, "color": "#4A2A00", "alignment": "MiddleCenter", "raycastTarget": false)" +
         extra + "}]}";
}

// The six cells share one name and are told apart in paths by #1 to #6. In a cell 400 px wide the
// label spans x 20..180 and the count x 240..360, so they stand clear of each other; the hidden
// badge lies on the middle of the label until a case shows it.
std::string cells() {
  std::string out;
  for (int i = 1; i <= 6; ++i) {
    if (i > 1) out += ",";
    out +=
        R"({"name": "Cell", "rect": {}, "components": [{"type": "Image", "color": "#E0D0B0"}], "children": [)" +
        label("Label", -100, 0, 160, 40, "第" + std::to_string(i) + "格") + "," +
        label("Count", 100, 0, 120, 40, "x" + std::to_string(i)) +
        R"(, {"name": "Badge", "active": false, "rect": {"anchoredPosition": [-100, 0], "sizeDelta": [40, 40]},
                 "components": [{"type": "Image", "color": "#802020"}]}]})";
  }
  return out;
}

// Canvas places (x right, y down from the top-left): the board spans
// x 60..660, y 140..540, the banner crosses its top edge, the list shows
// y 690..990 with three of its six cells, and the footer at y 1040, on a
// thin rule, lies where the fourth cell would be if the list did not clip it.
std::string underPrefab() {
  // Positions are offsets from the middle of a 720x1280 canvas with y up: the panel at (0, 300),
  // 600x400, has its centre at canvas y 640 - 300 = 340 and so spans 140..540. A later child draws
  // over an earlier one, as the title does over its banner. Nodes that start inactive, such as
  // Cover, Piece, Stamp and HitMark, wait for a case to show them. The cases find nodes by path,
  // so a renamed node has to be renamed there too.
  return R"({"name": "Under", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "children": [
    {"name": "Bg", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image", "color": "#C8D0D8", "raycastTarget": false}]},
    {"name": "Picture", "rect": {"anchoredPosition": [-260, 580], "sizeDelta": [160, 60]},
     "components": [{"type": "Image", "sprite": "Images/Test/sand"}],
     "children": [)" +
         label("Caption", 0, 0, 150, 44, "沙地") + R"(]},
    {"name": "Art", "active": false, "rect": {"anchoredPosition": [260, 580], "sizeDelta": [160, 60]},
     "components": [{"type": "Image", "sprite": "Images/Test/stripes"}],
     "children": [)" +
         label("ArtCaption", 0, 0, 150, 44, "月夜", R"(, "color": "#F0F0F0")") + R"(]},
    {"name": "Panel", "rect": {"anchoredPosition": [0, 300], "sizeDelta": [600, 400]},
     "components": [{"type": "Image", "color": "#F0E0C0"}],
     "children": [
      {"name": "TitleBg", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -10], "sizeDelta": [400, 84]},
       "components": [{"type": "Image", "color": "#A03020"}]},
      {"name": "Title", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -10], "sizeDelta": [380, 72]},
       "components": [{"type": "Text", "text": "标题", "fontSize": 40, "color": "#FFF0C0", "alignment": "MiddleCenter"}]},
      )" +
         label("Name", -150, 60, 200, 44, "名称") +
         R"(,
      {"name": "Cover", "active": false, "rect": {"anchoredPosition": [-120, 60], "sizeDelta": [60, 60]},
       "components": [{"type": "Image", "color": "#805020"}]},
      )" +
         label("Value", 0, -20, 160, 44, "12345", R"(, "horizontalOverflow": "Overflow")") +
         R"(,
      {"name": "Btn", "rect": {"anchoredPosition": [150, 60], "sizeDelta": [160, 64]},
       "components": [{"type": "Image", "color": "#3A8A3A"}, {"type": "Button"}],
       "children": [{"name": "Text", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                     "components": [{"type": "Text", "text": "确定", "fontSize": 30, "color": "#FFFFFF",
                                     "alignment": "MiddleCenter", "outlineColor": "#203010", "raycastTarget": false}],
                     "children": [{"name": "Stamp", "active": false, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                   "components": [{"type": "Image", "color": "#805020", "raycastTarget": false}]}]}]},
      {"name": "Window", "rect": {"anchoredPosition": [-200, -120], "sizeDelta": [160, 50]},
       "components": [{"type": "RectMask2D"}],
       "children": [)" +
         label("WinLabel", 0, 0, 150, 44, "窗口") + R"(]},
      {"name": "Slot", "rect": {"anchoredPosition": [0, -120], "sizeDelta": [120, 80]},
       "components": [{"type": "Image", "color": "#E0D0B0"}],
       "children": [)" +
         label("SlotName", 0, 0, 110, 44, "武器") + R"(,
        {"name": "Piece", "active": false, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "Image", "color": "#405060"}]}]}]},
    {"name": "List", "rect": {"anchoredPosition": [0, -200], "sizeDelta": [400, 300]},
     "components": [{"type": "Image", "color": "#00000000"}, {"type": "ScrollRect", "inertia": false}],
     "children": [
      {"name": "Viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "components": [{"type": "RectMask2D"}],
       "children": [
        {"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 600]},
         "components": [{"type": "GridLayoutGroup", "cellSize": [400, 100], "constraint": "FixedColumnCount", "constraintCount": 1}],
         "children": [)" +
         cells() + R"(]}]}]},
    {"name": "Rule", "rect": {"anchoredPosition": [0, -400], "sizeDelta": [300, 3]},
     "components": [{"type": "Image", "color": "#8090A0", "raycastTarget": false}]},
    )" + label("Footer", 0, -400, 400, 40, "底部说明底部说明", R"(, "color": "#203040")") +
         R"(,
    {"name": "HitMark", "active": false, "rect": {"anchoredPosition": [150, 360], "sizeDelta": [96, 96]},
     "components": [{"type": "Image", "color": "#FFD040", "raycastTarget": false}]}]})";
}

// The popup's board lies over the Under board's texts and hides them; its
// title lies on a banner across the board's top edge, a row on its own plate
// on the board, and the close hint on its own plate in the band under it.
const char* kOverPrefab = R"({"name": "Over", "active": false,
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "children": [
    {"name": "Mask", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image", "color": "#00000080"}, {"type": "Button"}]},
    {"name": "Board", "rect": {"anchoredPosition": [0, 300], "sizeDelta": [500, 300]},
     "components": [{"type": "Image", "color": "#F8F0E0"}],
     "children": [{"name": "Msg", "rect": {"anchoredPosition": [-100, 20], "sizeDelta": [200, 44]},
                   "components": [{"type": "Text", "text": "消息文字", "fontSize": 28, "color": "#4A2A00",
                                   "alignment": "MiddleCenter"}]},
                  {"name": "Row", "rect": {"anchoredPosition": [0, -90], "sizeDelta": [400, 50]},
                   "components": [{"type": "Image", "color": "#E0D0B0"}],
                   "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                 "components": [{"type": "Text", "text": "条目文字", "fontSize": 28,
                                                 "color": "#4A2A00", "alignment": "MiddleCenter"}]}]}]},
    {"name": "TitleBg", "rect": {"anchoredPosition": [0, 450], "sizeDelta": [300, 64]},
     "components": [{"type": "Image", "color": "#A03020"}]},
    {"name": "Title", "rect": {"anchoredPosition": [0, 450], "sizeDelta": [280, 56]},
     "components": [{"type": "Text", "text": "弹窗", "fontSize": 40, "color": "#FFF0C0", "alignment": "MiddleCenter"}]},
    {"name": "HintBg", "rect": {"anchoredPosition": [0, -590], "sizeDelta": [320, 48]},
     "components": [{"type": "Image", "color": "#10182080", "raycastTarget": false}]},
    {"name": "Hint", "rect": {"anchoredPosition": [0, -590], "sizeDelta": [600, 40]},
     "components": [{"type": "Text", "text": "点击空白处关闭", "fontSize": 24, "color": "#E0E6F0",
                     "alignment": "MiddleCenter", "outlineColor": "#000000"}]}]})";

// A toast: a see-through dark strip over the Under board's name.
const char* kToastPrefab = R"({"name": "Toast", "active": false,
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "children": [
    {"name": "Bg", "rect": {"anchoredPosition": [-150, 360], "sizeDelta": [300, 60]},
     "components": [{"type": "Image", "color": "#101820C8", "raycastTarget": false}]},
    {"name": "Text", "rect": {"anchoredPosition": [-150, 360], "sizeDelta": [280, 52]},
     "components": [{"type": "Text", "text": "提示文字", "fontSize": 28, "color": "#FFFFFF",
                     "alignment": "MiddleCenter", "horizontalOverflow": "Overflow"}]}]})";

// Writes a 16x16 opaque picture of one colour. It returns void because the ASSERT macros return
// from the function they stand in; a failure is recorded and ends this helper, not its caller.
void writeSolidPng(const fs::path& file, uint8_t r, uint8_t g, uint8_t b) {
  fs::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
  SDL_FreeSurface(s);
}

// Busy art: dark bands three times as tall as the light ones between them,
// each light band thicker than a rule.
void writeStripesPng(const fs::path& file) {
  fs::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < 16; ++y) {
    const SDL_Rect row{0, y, 16, 1};
    // Rows 6, 7, 14 and 15 are light and the rest dark. The 16 rows are stretched over the 60 px
    // tall Art node, 3.75 px a row, so two light rows make 7.5 px and six dark ones 22.5 px.
    const uint8_t v = y % 8 >= 6 ? 0xF0 : 0x20;  // bands of 7.5 and 22.5 canvas px
    SDL_FillRect(s, &row, SDL_MapRGBA(s->format, v, v, v, 255));
  }
  ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
  SDL_FreeSurface(s);
}

using boot_scene::kScene;
using boot_scene::writeFile;

// Keeps what lives for the whole suite, the asset folder on disk, apart from what lives for one
// boot, the host with its scene. The hooks name the open screens, the toasts and the root of a
// screen; they are global, so they are set before the boot and put back after the host is gone.
// Booting again keeps hooks and files and gives a fresh scene.
class LayoutCheckTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    assets_ = fs::temp_directory_path() / ("glimmer-layout-assets-" + std::to_string(::getpid()));
    writeFile(assets_ / "Scenes/SceneList.json", R"(["Boot"])");
    writeFile(assets_ / "Scenes/Boot.json", kScene);
    writeFile(assets_ / "Prefabs/Under.json", underPrefab());
    writeFile(assets_ / "Prefabs/Over.json", kOverPrefab);
    writeFile(assets_ / "Prefabs/Toast.json", kToastPrefab);
    std::string second = kToastPrefab;
    // The quotes belong to the match: seven characters that first occur as the name of the root.
    // The rest of the prefab stays the same, so both toasts start in the same place and a case has
    // to move one.
    second.replace(second.find("\"Toast\""), 7, "\"Toast2\"");
    writeFile(assets_ / "Prefabs/Toast2.json", second);
    writeSolidPng(assets_ / "Images/Test/sand.png", 0xD8, 0xC8, 0xA0);
    writeStripesPng(assets_ / "Images/Test/stripes.png");
  }
  static void TearDownTestSuite() { fs::remove_all(assets_); }
  void SetUp() override {
    saved_ = GameHooks::get();
    GameHooks::get() = {};
    GameHooks::get().registerComponents = [] { ComponentRegistry::registerType<Opener>("Opener"); };
    // The active children of the layer are the open screens, bottom first.
    GameHooks::get().openScreens = [] {
      std::vector<std::pair<std::string, SceneObject*>> out;
      if (SceneObject* layer = Engine::get().scenes().findPath("UIRoot/Layer"))
        for (size_t i = 0; i < layer->childCount(); ++i)
          if (SceneObject* s = layer->child(i); s->activeInHierarchy()) out.emplace_back(s->name(), s);
      return out;
    };
    // Each toast screen's strip and words stand as one toast.
    GameHooks::get().toasts = [] {
      std::vector<SceneObject*> out;
      // In the cases the strips are 60 px tall. At y 360 and 400 they lie 40 px apart and overlap
      // by 20 px; with the second at 424 they are 64 px apart and leave a gap of 4, so the pair is
      // no longer reported.
      for (const char* path : {"UIRoot/Layer/Toast", "UIRoot/Layer/Toast2"})
        if (SceneObject* toast = Engine::get().scenes().findPath(path); toast && toast->activeInHierarchy())
          out.push_back(toast);
      return out;
    };
    GameHooks::get().screenRoot = [](std::string_view name) -> SceneObject* {
      // A closed screen has to be found as well, since a case reaches @Over through its path in
      // order to open it. With no layer the answer is null.
      SceneObject* layer = Engine::get().scenes().findPath("UIRoot/Layer");
      return layer ? layer->find(name) : nullptr;
    };
    boot();
  }
  void TearDown() override {
    // The host goes first, so the game shuts down while the hooks it was booted with are still
    // set.
    host_.reset();
    GameHooks::get() = saved_;
  }
  void boot() {
    // The old host must be gone before the new one is made. Assigning alone would build the second
    // while the first still stood, and the engine is reached through one global, Engine::get().
    host_.reset();
    TestHostOptions o;
    o.assetsDir = assets_.string();
    host_ = std::make_unique<TestHost>(o);
    // Gives the opener time to start and the new screens time to be laid out before a case changes
    // them.
    host_->runFrames(3);
  }

 public:
  // Runs the script command and returns what it printed: a line for each finding and a closing
  // count. The helpers from here on are public because a plant is a lambda that gets a
  // LayoutCheckTest&, and the body of a test, which is a derived class, cannot reach protected
  // members through a reference to the base.
  std::string layout() {
    ScriptRunner runner(*host_);
    std::ostringstream out;
    runner.runText("layout\n", out);
    return out.str();
  }
  SceneObject* at(const std::string& path) {
    SceneObject* o = host_->find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  void show(const std::string& path, bool on = true) { at(path)->setActive(on); }
  // Sets the offset from the anchor, with y up, and does not add to it. Moving the Name to x -300
  // puts its middle on the left edge of the 600 px wide panel; a footer at y -640 has its middle
  // on the bottom edge of the canvas.
  void move(const std::string& path, Vec2 to) { at(path)->rectTransform()->setAnchoredPosition(to); }
  void colour(const std::string& path, const char* hex) {
    at(path)->getComponent<Graphic>()->setColor(*parseHexColor(hex));
  }
  void text(const std::string& path, const std::string& t) { at(path)->getComponent<Text>()->setText(t); }
  // Moves the list's viewport edges in by canvas pixels (left, bottom) and (right, top).
  void viewport(Vec2 min, Vec2 max) {
    // The offsets are measured from the parent's corners, so a positive left value and a negative
    // right value both narrow the window: (-70, 0) as max takes 70 px off the right side.
    RectTransform* rt = at("@Under/List/Viewport")->rectTransform();
    rt->setOffsetMin(min);
    rt->setOffsetMax(max);
  }
  // Moves the list's content up (its later cells into view) and right by canvas pixels.
  void scroll(float up, float right = 0) {
    RectTransform* rt = at("@Under/List/Viewport/Content")->rectTransform();
    // Adds to the present place, so 0 leaves a direction as it is. With cells 100 px tall in a 300
    // px window, scroll(150) shows content y 150..450: the lower half of cell 2, cells 3 and 4,
    // and the upper half of cell 5.
    rt->setAnchoredPosition(rt->anchoredPosition() + Vec2{right, up});
  }

 protected:
  static fs::path assets_;
  GameHooks saved_;
  std::unique_ptr<TestHost> host_;
};
fs::path LayoutCheckTest::assets_;

// A path to one cell adds # and its number, counted from 1: #1 to #3 are in view at first, #4 to
// #6 lie below the window.
constexpr const char* kCells = "@Under/List/Viewport/Content/Cell";

// plant changes the freshly booted screens through the fixture's helpers, and lines is the exact
// text the check must print for it, in order. An empty text stands for a change that comes close
// to a fault and must not be reported.
struct Case {
  const char* what;
  std::function<void(LayoutCheckTest&)> plant;
  std::string lines;  // without the closing "layout = N"
};

// Each case starts from a fresh boot of the clean fixture.
#define PLANT(body) [](LayoutCheckTest& t) { body; }

TEST_F(LayoutCheckTest, CleanScreensReadWell) {
  // The base for the cases below: with nothing reported here, a line in a case comes from what
  // that case planted.
  EXPECT_EQ(layout(), "layout = 0\n");
  // Open over it, the popup's board hides the board under it, the hint lies
  // in the band where nothing shows through its mask.
  show("@Over");
  host_->runFrames(1);
  EXPECT_EQ(layout(), "layout = 0\n");
}

// Gives each plant a boot of its own, so one fault cannot hide or add to another, and compares the
// whole output, which catches an extra line as well as a missing one. Several cases stand in pairs
// around a limit: 17 px is small and 18 px is not; a footer under a half-dark mask clashes with
// the hint, and under a nearly opaque one it does not; a number too long for its line is split,
// and with best fit on it is not.
TEST_F(LayoutCheckTest, EachPlantedFaultIsNamed) {
  // The Name's two 28 px characters take about 56 px around x -150, that is -178..-122, and the
  // cover starts at -150, so it hides the right half. The window is 50 px tall, so its label moved
  // up by 120 is cut away whole, which is not reported. Commas in a PLANT body must stand inside
  // parentheses, as in a call, or the preprocessor takes what follows for a second argument.
  const std::vector<Case> cases = {
      {"a picture drawn over half of a label", PLANT(t.show("@Under/Panel/Cover")),
       "layout COVERED @Under/Panel/Name @Under/Panel/Cover\n"},
      {"a hit mark from another branch over a button's label",
       PLANT(t.show("@Under/HitMark"); t.move("@Under/HitMark", {150, 360})),
       "layout COVERED @Under/Panel/Btn/Text @Under/HitMark\n"},
      {"a slot's name under the piece its own slot draws over it", PLANT(t.show("@Under/Panel/Slot/Piece")),
       ""},
      {"a label half past its board's edge", PLANT(t.move("@Under/Panel/Name", {-300, 60})),
       "layout OUTSIDE @Under/Panel/Name\n"},
      {"a footer half off the canvas", PLANT(t.move("@Under/Footer", {0, -640})),
       "layout OUTSIDE @Under/Footer\n"},
      {"the board parked out of sight with its texts", PLANT(t.move("@Under/Panel", {-3000, 300})), ""},
      {"a count too long for its single line", PLANT(t.text("@Under/Panel/Value", "123456789012")),
       "layout WIDE @Under/Panel/Value\n"},
      {"a 12 px font", PLANT(t.at("@Under/Panel/Name")->getComponent<Text>()->setFontSize(12)),
       "layout SMALL @Under/Panel/Name\n"},
      // 17 px draws under 12 screen px in the window of a 1920x1080 display.
      {"a 17 px font", PLANT(t.at("@Under/Panel/Name")->getComponent<Text>()->setFontSize(17)),
       "layout SMALL @Under/Panel/Name\n"},
      {"an 18 px font", PLANT(t.at("@Under/Panel/Name")->getComponent<Text>()->setFontSize(18)), ""},
      {"a label scaled to half its 28 px", PLANT(t.at("@Under/Panel/Name")->setLocalScale({0.5f, 0.5f, 1})),
       "layout SMALL @Under/Panel/Name\n"},
      {"a label in its board's own colour", PLANT(t.colour("@Under/Panel/Name", "#F0E0C0")),
       "layout CONTRAST @Under/Panel/Name 1.00\n"},
      {"a quality green on the cream board", PLANT(t.colour("@Under/Panel/Name", "#8CD35A")),
       "layout CONTRAST @Under/Panel/Name 1.39\n"},
      // 3.41 against the picture's white tint: the sprite's own pixels count.
      {"a pale caption on the sand picture", PLANT(t.colour("@Under/Picture/Caption", "#A08858")),
       "layout CONTRAST @Under/Picture/Caption 2.06\n"},
      {"an outline keeps a pale label readable",
       PLANT(t.colour("@Under/Panel/Name", "#F0E0C0");
             t.at("@Under/Panel/Name")->getComponent<Text>()->setOutline(*parseHexColor("#4A2A00"))),
       ""},
      {"the close hint over the footer under a half-dark mask",
       PLANT(t.show("@Over"); t.move("@Over/Hint", {0, -400}); t.move("@Over/HintBg", {0, -400})),
       "layout OVERLAP @Under/Footer @Over/Hint\n"},
      {"the close hint over the footer under a mask that hides it",
       PLANT(t.show("@Over"); t.move("@Over/Hint", {0, -400}); t.move("@Over/HintBg", {0, -400});
             t.colour("@Over/Mask", "#000000F4")),
       ""},
      {"the close hint over the same hint of the screen under it",
       PLANT(t.show("@Over"); t.text("@Under/Footer", "点击空白处关闭");
             t.at("@Under/Footer")->getComponent<Text>()->setFontSize(24);
             t.move("@Under/Footer", {0, -590})),
       ""},
      {"a toast over the board's name", PLANT(t.show("@Toast")),
       "layout OVERLAP @Under/Panel/Name @Toast/Text\n"},
      {"an opaque toast over the board's name", PLANT(t.show("@Toast"); t.colour("@Toast/Bg", "#101820")),
       "layout OVERLAP @Under/Panel/Name @Toast/Text\n"},
      {"a toast over another toast's words",
       PLANT(t.show("@Toast"); t.show("@Toast2"); t.move("@Toast2/Bg", {-150, 400}); t.move("@Toast2/Text", {-150, 400})),
       "layout OVERLAP @Under/Panel/Name @Toast/Text\n"
       "layout OVERLAP @Under/Panel/Name @Toast2/Text\n"
       "layout OVERLAP @Toast/Text @Toast2/Text\n"},
      {"two toasts one above the other",
       PLANT(t.show("@Toast"); t.show("@Toast2"); t.move("@Toast2/Bg", {-150, 424}); t.move("@Toast2/Text", {-150, 424})),
       "layout OVERLAP @Under/Panel/Name @Toast/Text\n"},
      {"two texts of a cell scrolled out of view", PLANT(t.move(std::string(kCells) + "#6/Count", {-90, 0})),
       "layout OVERLAP @Under/List/Viewport/Content/Cell#6/Label "
       "@Under/List/Viewport/Content/Cell#6/Count\n"},
      {"a badge over a label in a cell scrolled out of view", PLANT(t.show(std::string(kCells) + "#6/Badge")),
       "layout COVERED @Under/List/Viewport/Content/Cell#6/Label "
       "@Under/List/Viewport/Content/Cell#6/Badge\n"},
      {"a label past its cell's frame out of view",
       PLANT(t.move(std::string(kCells) + "#6/Label", {-230, 0})),
       "layout OUTSIDE @Under/List/Viewport/Content/Cell#6/Label\n"
       "layout CLIPPED @Under/List/Viewport/Content/Cell#6/Label\n"},
      {"a number cut by its list's clip", PLANT(t.text(std::string(kCells) + "#2/Count", "345687");
                                                t.viewport({0, 0}, {-70, 0})),
       "layout CLIPPED @Under/List/Viewport/Content/Cell#2/Count\n"},
      {"a list narrowed so that every cell's label loses its first characters",
       PLANT(t.viewport({70, 0}, {0, 0}); t.scroll(0, -70)), [] {
         // The content is tied to the viewport's left edge, so taking 70 px off that side shifts
         // the cells right by 70, and the scroll of -70 puts them back. A label then spans x
         // 20..180 under a window that starts at 70. Cells 4 to 6 are out of view below, and the
         // check names them too, so six lines are due.
         std::string out;
         for (int i = 1; i <= 6; ++i)
           out += "layout CLIPPED @Under/List/Viewport/Content/Cell#" + std::to_string(i) + "/Label\n";
         return out;
       }()},
      {"a label cut by a mask narrowed under it",
       PLANT(t.at("@Under/Panel/Window")->rectTransform()->setSizeDelta({40, 50})),
       "layout CLIPPED @Under/Panel/Window/WinLabel\n"},
      {"a label a mask hides whole", PLANT(t.move("@Under/Panel/Window/WinLabel", {0, 120})), ""},
      {"cells scrolled part way out of view", PLANT(t.scroll(150)), ""},
      {"a long number in a cell scrolled part way out of view",
       PLANT(t.text(std::string(kCells) + "#4/Count", "345687"); t.scroll(50)), ""},
      {"a label in its cell's colour, scrolled out of view",
       PLANT(t.colour(std::string(kCells) + "#6/Label", "#E0D0B0")),
       "layout CONTRAST @Under/List/Viewport/Content/Cell#6/Label 1.00\n"},
      {"a dark frame behind a cell's texts half scrolled out of view",
       PLANT(t.scroll(250); t.colour(std::string(kCells) + "#6", "#503418")),
       "layout CONTRAST @Under/List/Viewport/Content/Cell#6/Label 1.13\n"
       "layout CONTRAST @Under/List/Viewport/Content/Cell#6/Count 1.13\n"},
      {"a popup's title pushed off its banner and board, over the mask only",
       PLANT(t.show("@Over"); t.move("@Over/Title", {0, 560})), "layout OUTSIDE @Over/Title\n"},
      {"a row moved off the board together with its own plate",
       PLANT(t.show("@Over"); t.move("@Over/Board/Row", {0, 250})), "layout OUTSIDE @Over/Board/Row/Label\n"},
      {"a count longer than its label's line, cut inside its digits",
       PLANT(t.at("@Under/Panel/Name")->rectTransform()->setSizeDelta({200, 90});
             t.text("@Under/Panel/Name", "获得1234567890123456")),
       "layout SPLIT @Under/Panel/Name\n"},
      {"a count and its unit that fit a line go down whole",
       PLANT(t.at("@Under/Panel/Name")->rectTransform()->setSizeDelta({200, 90});
             t.text("@Under/Panel/Name", "获得灵石12345万")),
       ""},
      {"a count that fits at a smaller size, fitted",
       PLANT(t.at("@Under/Panel/Name")->rectTransform()->setSizeDelta({200, 90});
             t.text("@Under/Panel/Name", "获得1234567890123456");
             t.at("@Under/Panel/Name")->getComponent<Text>()->setBestFit(true)),
       ""},
      {"a stamp under a button's label drawn over it", PLANT(t.show("@Under/Panel/Btn/Text/Stamp")),
       "layout COVERED @Under/Panel/Btn/Text @Under/Panel/Btn/Text/Stamp\n"},
      {"pale ink on busy dark art with light stripes", PLANT(t.show("@Under/Art")),
       "layout CONTRAST @Under/Art/ArtCaption 1.00\n"},
      {"the same art under dark-outlined ink",
       PLANT(t.show("@Under/Art");
             t.at("@Under/Art/ArtCaption")->getComponent<Text>()->setOutline(*parseHexColor("#000000"))),
       ""},
      // A character no font has (one of Unicode's private planes): drawn as a box.
      {"a name with a character no font has", PLANT(t.text("@Under/Panel/Name", "名\U0010FFFD")),
       "layout MISSING @Under/Panel/Name U+10FFFD\n"},
      // The step arrows: the Chinese font has them, or a fallback does.
      {"a name with step arrows", PLANT(t.text("@Under/Panel/Name", "◀名▶")), ""},
      {"a title over a mask that is the screen's opaque background",
       PLANT(t.show("@Over"); t.move("@Over/Title", {0, 560}); t.colour("@Over/Mask", "#203040")), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boot();
    c.plant(*this);
    host_->runFrames(1);
    // A finding takes one line, so the line breaks give the number for the closing count; an empty
    // text gives 0.
    const size_t n = size_t(std::count(c.lines.begin(), c.lines.end(), '\n'));
    EXPECT_EQ(layout(), c.lines + "layout = " + std::to_string(n) + "\n");
  }
}

}  // namespace

// What the UI shows, as a notice placed over every screen reads it without
// decoding a picture: a text counts while it shows, under a half-dark mask
// too, and not under a later layer's opaque board or mask.
TEST_F(LayoutCheckTest, ShownRectsCountTheTextsThatShow) {
  // counted and hidden are paths of texts whose glyphs must be in the answer, or must not be;
  // overMask tells whether the answer's list of that name should hold something. A text may be
  // active and still belong under hidden.
  struct Step {
    const char* what;
    std::function<void(LayoutCheckTest&)> plant;
    std::vector<std::string> counted, hidden;
    bool overMask;
  };
  // With the popup open its board spans x 110..610 and y 190..490. The Name, centred at (210,
  // 280), lies under it and is hidden, while the footer at y 1040 is under the mask alone: it
  // counts at alpha 0x80, about half, and not at 0xF4, about 96 percent. In the last step the
  // toast is not counted because it is the notice itself, not because something covers it. The
  // first step plants nothing; (void)t marks the parameter as used.
  const Step steps[] = {
      {"the lobby-like screen alone", PLANT((void)t), {"@Under/Panel/Title", "@Under/Footer"}, {}, false},
      {"a popup over a half-dark mask",
       PLANT(t.show("@Over")),
       {"@Under/Footer", "@Under/Panel/Title", "@Over/Hint", "@Over/Board/Msg"},
       {"@Under/Panel/Name"},
       true},
      {"a popup over a mask that hides what lies under it",
       PLANT(t.show("@Over"); t.colour("@Over/Mask", "#000000F4")),
       {"@Over/Hint", "@Over/Board/Msg"},
       {"@Under/Footer", "@Under/Panel/Name"},
       true},
      {"a notice left out of what it keeps clear of",
       PLANT(t.show("@Toast"); t.move("@Toast/Text", {0, 560})),
       {"@Under/Footer"},
       {"@Toast/Text"},
       false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    boot();
    step.plant(*this);
    host_->runFrames(1);
    SceneObject* toast = host_->find("@Toast");
    const ShownRects shown = shownRects(*UiRuntime::renderer(), {toast});
    // Whether the query holds the text's own glyph boxes.
    const auto counted = [&](const std::string& path) {
      // Lays the text out again with the style it is drawn in and the rectangle it has on the
      // canvas, so that its boxes come out where the query's do. One shared glyph is enough for a
      // text to count, so a text listed as hidden must have none of its glyphs in the answer.
      Renderer& r = *UiRuntime::renderer();
      const Text* text = at(path)->getComponent<Text>();
      const TextStyle style = text->drawnStyle(r);
      for (const PlacedGlyph& g : r.layout(text->text(), style, text->canvasRect()).glyphs) {
        if (std::any_of(shown.glyphs.begin(), shown.glyphs.end(), [&](const RectF& b) {
              // Boxes match when the differences in x, y, width and height add up to less than
              // 0.01 px; comparing floats for equality could miss the same box.
              const RectF own = glyphBox(g, style.fontSize);
              return std::fabs(b.x - own.x) + std::fabs(b.y - own.y) + std::fabs(b.w - own.w) +
                         std::fabs(b.h - own.h) <
                     0.01f;
            }))
          return true;
      }
      return false;
    };
    for (const std::string& path : step.counted) EXPECT_TRUE(counted(path)) << path;
    for (const std::string& path : step.hidden) EXPECT_FALSE(counted(path)) << path;
    EXPECT_EQ(!shown.overMask.empty(), step.overMask);
  }
}
