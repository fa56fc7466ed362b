// The driver's reach into a screen: "Name#N" steps, taps at canvas points,
// drags of a scroll list, waiting for the network, and the layout check.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/run_loop.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/render/font_table_metrics.hpp"
#include "engine/resources/resources.hpp"
#include "engine/testing/script_runner.hpp"
#include "engine/testing/test_host.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "testing_boot_scene.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Logs "pressed <name>" for every button under it; the close button and a
// tap on the mask destroy the screen.
class ReachScreen : public Component {
 public:
  static SceneObject* open;

 protected:
  void awake() override {
    open = sceneObject();
    std::vector<Button*> buttons;
    sceneObject()->getComponentsInChildren<Button>(buttons, true);
    for (Button* b : buttons) {
      SceneObject* o = b->sceneObject();
      std::string label = o->name();
      label += "@" + std::to_string(o->siblingIndex());
      b->onClick.addListener([this, o, label] {
        if (o->name() == "Mask") {
          SceneObject::destroy(sceneObject());
          Log::info("closed");
        } else {
          Log::info("pressed " + label);
        }
      });
    }
  }
  void onDestroy() override {
    if (open == sceneObject()) open = nullptr;
  }
};
SceneObject* ReachScreen::open = nullptr;

class Opener : public Component {
 protected:
  void start() override { Resources::get().instantiate("Prefabs/Reach", sceneObject()->find("Layer")); }
};

std::string cells() {
  std::string out;
  for (int i = 1; i <= 8; ++i) {
    if (i > 1) out += ",";
    out += R"({"name": "Cell", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}],
               "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                             "components": [{"type": "Text", "text": "第)" +
           std::to_string(i) + R"(格", "raycastTarget": false}]}]})";
  }
  return out;
}

// A board of 400x700 in the middle of the canvas (x 160..560, y 290..990
// from the top) over a full-screen mask.
std::string reachPrefab() {
  return R"({
  "name": "Reach", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "ReachScreen"}],
  "children": [
    {"name": "Mask", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image", "color": "#00000080"}, {"type": "Button"}]},
    {"name": "Board", "rect": {"sizeDelta": [400, 700]}, "components": [{"type": "Image"}],
     "children": [
      {"name": "Title", "rect": {"anchoredPosition": [0, 300], "sizeDelta": [300, 40]},
       "components": [{"type": "Text", "text": "标题", "alignment": "MiddleCenter"}]},
      {"name": "Long", "rect": {"anchoredPosition": [130, 220], "sizeDelta": [100, 40]},
       "components": [{"type": "Text", "text": "一二三四五六七八九十"}]},
      {"name": "Wide", "rect": {"anchoredPosition": [-120, 160], "sizeDelta": [60, 40]},
       "components": [{"type": "Text", "text": "一二三四", "horizontalOverflow": "Overflow"}]},
      {"name": "Caption", "rect": {"anchoredPosition": [-40, 100], "sizeDelta": [60, 40]},
       "components": [{"type": "Text", "text": "今日次数", "horizontalOverflow": "Overflow"}]},
      {"name": "Value", "rect": {"anchoredPosition": [40, 100], "sizeDelta": [80, 40]},
       "components": [{"type": "Text", "text": "0/5"}]},
      {"name": "List", "rect": {"anchoredPosition": [0, -150], "sizeDelta": [300, 300]},
       "components": [{"type": "Image", "color": "#00000000"}, {"type": "ScrollRect", "inertia": true}],
       "children": [
        {"name": "Viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "RectMask2D"}],
         "children": [
          {"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 800]},
           "components": [{"type": "GridLayoutGroup", "cellSize": [300, 100], "constraint": "FixedColumnCount", "constraintCount": 1}],
           "children": [)" +
         cells() + R"(]}]}]}]},
    {"name": "Popup", "active": false, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "children": [
      {"name": "PopupMask", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "components": [{"type": "Image", "color": "#00000080"}]},
      {"name": "Caption", "rect": {"anchoredPosition": [-40, 100], "sizeDelta": [200, 40]},
       "components": [{"type": "Text", "text": "弹窗里的字"}]},
      {"name": "Value", "rect": {"anchoredPosition": [-40, 50], "sizeDelta": [200, 40]},
       "components": [{"type": "Text", "text": "弹窗第二行字", "lineSpacing": 1}]}]}]})";
}

// Another screen over the whole canvas: its mask takes every press.
const char* kOverPrefab =
    R"({"name": "Over", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "children": [{"name": "Mask", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                "components": [{"type": "Image", "color": "#00000080"}, {"type": "Button"}]}]})";

using boot_scene::kScene;
using boot_scene::writeFile;

class ReachTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    assets_ = fs::temp_directory_path() / ("glimmer-reach-assets-" + std::to_string(::getpid()));
    writeFile(assets_ / "Scenes/SceneList.json", R"(["Boot"])");
    writeFile(assets_ / "Scenes/Boot.json", kScene);
    writeFile(assets_ / "Prefabs/Reach.json", reachPrefab());
    writeFile(assets_ / "Prefabs/Over.json", kOverPrefab);
  }
  static void TearDownTestSuite() { fs::remove_all(assets_); }
  void SetUp() override {
    saved_ = GameHooks::get();
    GameHooks::get() = {};
    GameHooks::get().registerComponents = [] {
      ComponentRegistry::registerType<ReachScreen>("ReachScreen");
      ComponentRegistry::registerType<Opener>("Opener");
    };
    GameHooks::get().screenRoot = [](std::string_view name) {
      return name == "Reach" ? ReachScreen::open : nullptr;
    };
    GameHooks::get().openScreens = [] {
      std::vector<std::pair<std::string, SceneObject*>> out;
      if (ReachScreen::open) out.emplace_back("Reach", ReachScreen::open);
      if (SceneObject* over = Engine::get().scenes().findPath("UIRoot/Layer/Over"))
        out.emplace_back("Over", over);
      return out;
    };
    TestHostOptions o;
    o.assetsDir = assets_.string();
    host_ = std::make_unique<TestHost>(o);
    host_->runFrames(3);
    ASSERT_NE(ReachScreen::open, nullptr);
    host_->logs().take();
  }
  void TearDown() override {
    host_.reset();
    GameHooks::get() = saved_;
  }
  std::string run(const std::string& script) {
    ScriptRunner runner(*host_);
    std::ostringstream out;
    runner.runText(script, out);
    return out.str();
  }
  static constexpr const char* kContent = "@Reach/Board/List/Viewport/Content";
  static fs::path assets_;
  GameHooks saved_;
  std::unique_ptr<TestHost> host_;
};
fs::path ReachTest::assets_;

TEST_F(ReachTest, IndexedStepsPickTheNthOfSameNamedChildren) {
  const std::string c = kContent;
  EXPECT_EQ(host_->text(c + "/Cell#3/Label"), "第3格");
  EXPECT_EQ(host_->text(c + "/Cell#1/Label"), "第1格");
  EXPECT_EQ(host_->text(c + "/Cell/Label"), "第1格");
  EXPECT_EQ(host_->text("UIRoot/Layer/Reach/Board/List/Viewport/Content/Cell#8/Label"), "第8格");
  host_->clearLookupMisses();
  EXPECT_FALSE(host_->exists(c + "/Cell#9"));
  EXPECT_FALSE(host_->exists(c + "/Cell#0x"));
  ASSERT_EQ(host_->lookupMisses().size(), 2u);
  EXPECT_EQ(host_->lookupMisses()[0].path, "Board/List/Viewport/Content/Cell#9");
  // The driver names a node the way it finds it.
  EXPECT_EQ(host_->pathOf(host_->find(c + "/Cell#2/Label")), c + "/Cell#2/Label");
  EXPECT_EQ(host_->pathOf(host_->find("@Reach/Board/Title")), "@Reach/Board/Title");
  // The third cell is pressed by a real pointer at its middle.
  EXPECT_EQ(run("press " + c + "/Cell#2\nlog\n"), "press " + c + "/Cell#2 = ok\nlog info pressed Cell@1\n");
}

TEST_F(ReachTest, DragScrollsTheListSoThatCellsBeyondItsViewCanBePressed) {
  const std::string c = kContent;
  // The view shows three cells; the sixth lies below it, where the mask takes a press.
  EXPECT_EQ(host_->find(c + "/Cell#6")->rectTransform()->worldRect().center().y, 1280 - 1190);
  const std::string out = run("drag @Reach/Board/List 0 -300\npress " + c + "/Cell#6\nlog\n");
  EXPECT_EQ(out,
            "drag @Reach/Board/List 0 -300 = ok\npress " + c + "/Cell#6 = ok\nlog info pressed Cell@5\n");
  // Let go without a glide: the list stays where the finger left it.
  const float y = host_->find(c)->rectTransform()->anchoredPosition().y;
  EXPECT_NEAR(y, 300, 1);
  host_->runSeconds(1);
  EXPECT_NEAR(host_->find(c)->rectTransform()->anchoredPosition().y, y, 0.01f);
  EXPECT_EQ(run("drag @Reach/Board/Nothing 0 10\n"), "error drag @Reach/Board/Nothing: not found\n");
  EXPECT_EQ(run("drag @Reach/Board/List 0\n"), "error drag: expected PATH DX DY\n");
}

TEST_F(ReachTest, PressHoldAndTypeRefuseWhatAPlayerCannotReach) {
  const std::string c = kContent;
  // The sixth cell lies below the list's view, where the mask would take the
  // press and close the screen: nothing is pressed.
  EXPECT_EQ(run("press " + c + "/Cell#6\nhold " + c + "/Cell#6 0.5\ntype " + c + "/Cell#6/Label 字\nlog\n"),
            "error press " + c +
                "/Cell#6: scrolled out of view\n"
                "error hold " +
                c +
                "/Cell#6: scrolled out of view\n"
                "error type " +
                c + "/Cell#6/Label: scrolled out of view\n");
  EXPECT_EQ(host_->text(c + "/Cell#6/Label"), "第6格");
  EXPECT_EQ(run("press @Reach/Popup\ntype @Reach/Popup/Caption 字\nhold @Reach/Popup 1\n"),
            "error press @Reach/Popup: not active\n"
            "error type @Reach/Popup/Caption: not active\n"
            "error hold @Reach/Popup: not active\n");
  // Under a panel of its own screen drawn over it, neither.
  host_->find("@Reach/Popup")->setActive(true);
  host_->runFrames(1);
  EXPECT_EQ(run("press " + c + "/Cell#1\ntype @Reach/Board/Title 字\nlog\n"),
            "error press " + c +
                "/Cell#1: covered by @Reach/Popup/PopupMask\n"
                "error type @Reach/Board/Title: covered by @Reach/Popup/PopupMask\n");
  host_->find("@Reach/Popup")->setActive(false);
  host_->runFrames(1);
  EXPECT_EQ(run("press " + c + "/Cell#1\nlog\n"), "press " + c + "/Cell#1 = ok\nlog info pressed Cell@0\n");
  // Under another screen's mask, the board's cells take no press.
  ASSERT_NE(Resources::get().instantiate("Prefabs/Over", host_->find("UIRoot/Layer")), nullptr);
  host_->runFrames(1);
  EXPECT_EQ(run("press " + c + "/Cell#1\ntype @Reach/Board/Title 字\nlog\n"),
            "error press " + c +
                "/Cell#1: covered by @Over/Mask\n"
                "error type @Reach/Board/Title: covered by @Over/Mask\n");
  EXPECT_EQ(host_->text("@Reach/Board/Title"), "标题");
  ASSERT_NE(ReachScreen::open, nullptr);
  // Once the game has quit, no command runs.
  EXPECT_EQ(run("quit\nframes 1\nlayout\n"),
            "quit = ok\nerror frames: the game has quit\nerror layout: the game has quit\n");
}

TEST_F(ReachTest, TapHitsACanvasPointFromTheTopLeft) {
  // The board covers x 160..560, y 290..990 from the top: a tap on it reaches
  // no mask, a tap beside it closes the screen.
  EXPECT_EQ(run("tap 360 1100\nlog\n"), "tap 360 1100 = ok\nlog info closed\n");
  EXPECT_EQ(ReachScreen::open, nullptr);
}

TEST_F(ReachTest, TapOnTheBoardDoesNotReachTheMask) {
  // The first cell's middle: x 360, y 640 + 50 from the top of the canvas.
  EXPECT_EQ(run("tap 360 690\nlog\ntap 20 20\nlog\ntap 800 10\n"),
            "tap 360 690 = ok\nlog info pressed Cell@0\ntap 20 20 = ok\nlog info closed\n"
            "error tap 800 10: outside the 720x1280 canvas\n");
}

TEST_F(ReachTest, LayoutNamesOverflowsAndOverlapsOfDrawnTexts) {
  const std::string out = run("layout\n");
  // Long wraps to four lines in a box of one; Wide and the caption run past
  // their boxes on one line; the caption runs into its value.
  EXPECT_EQ(out,
            "layout OVERFLOW @Reach/Board/Long\n"
            "layout WIDE @Reach/Board/Wide\n"
            "layout WIDE @Reach/Board/Caption\n"
            "layout OVERLAP @Reach/Board/Caption @Reach/Board/Value\n"
            "layout = 4\n");
  // The popup's half-dark mask lets the board's texts show through: the
  // popup's texts run into them as well as into each other.
  host_->find("@Reach/Popup")->setActive(true);
  host_->find("@Reach/Popup/Value")->rectTransform()->setAnchoredPosition({-40, 80});
  host_->runFrames(1);
  const std::string mine =
      "layout OVERFLOW @Reach/Board/Long\n"
      "layout WIDE @Reach/Board/Wide\n"
      "layout WIDE @Reach/Board/Caption\n"
      "layout OVERLAP @Reach/Board/Caption @Reach/Board/Value\n";
  EXPECT_EQ(run("layout\n"), mine +
                                 "layout OVERLAP @Reach/Board/Caption @Reach/Popup/Caption\n"
                                 "layout OVERLAP @Reach/Board/Caption @Reach/Popup/Value\n"
                                 "layout OVERLAP @Reach/Board/Value @Reach/Popup/Value\n"
                                 "layout OVERLAP @Reach/Popup/Caption @Reach/Popup/Value\n"
                                 "layout = 8\n");
  // Under a mask dark enough to hide them, the popup's (white) texts only
  // meet each other.
  host_->find("@Reach/Popup/PopupMask")->getComponent<Image>()->setColor({0, 0, 0, 0.95f});
  for (const char* t : {"@Reach/Popup/Caption", "@Reach/Popup/Value"})
    host_->find(t)->getComponent<Text>()->setColor(kWhite);
  host_->runFrames(1);
  EXPECT_EQ(run("layout\n"), mine + "layout OVERLAP @Reach/Popup/Caption @Reach/Popup/Value\nlayout = 5\n");
  host_->find("@Reach/Popup")->setActive(false);
  // Moved off the canvas, away from their board, the caption and its value
  // are outside; their overlap there shows nowhere.
  host_->find("@Reach/Board/Caption")->rectTransform()->setAnchoredPosition({-2040, 100});
  host_->find("@Reach/Board/Value")->rectTransform()->setAnchoredPosition({-1960, 100});
  host_->runFrames(1);
  EXPECT_EQ(run("layout\n"),
            "layout OVERFLOW @Reach/Board/Long\n"
            "layout WIDE @Reach/Board/Wide\n"
            "layout WIDE @Reach/Board/Caption\n"
            "layout OUTSIDE @Reach/Board/Caption\n"
            "layout OUTSIDE @Reach/Board/Value\n"
            "layout = 5\n");
  // A text hidden by its node, or drawn fully transparent, is not checked.
  host_->find("@Reach/Board/Long")->setActive(false);
  host_->find("@Reach/Board/Value")->getComponent<Text>()->setColor({1, 1, 1, 0});
  host_->runFrames(1);
  EXPECT_EQ(run("layout\n"),
            "layout WIDE @Reach/Board/Wide\n"
            "layout WIDE @Reach/Board/Caption\n"
            "layout OUTSIDE @Reach/Board/Caption\n"
            "layout = 3\n");
  EXPECT_EQ(run("layout now\n"), "error layout: takes no arguments\n");
}

TEST_F(ReachTest, WaitNetRunsUntilTheClientIsIdle) {
  auto& http = host_->http();
  ScriptedTransport::Reply slow = ScriptedTransport::text("{}");
  slow.delaySeconds = 0.2;
  http.reply("/slow", slow);
  int done = 0;
  HttpClient::get().getUrl("http://test/slow", 5, [&](const HttpResult&) { ++done; });
  EXPECT_EQ(host_->pendingRequests(), 1u);
  EXPECT_EQ(run("wait-net 5\n"), "wait-net = ok\n");
  EXPECT_EQ(done, 1);
  http.reply("/never", ScriptedTransport::noAnswer());
  HttpClient::get().getUrl("http://test/never", 60, [&](const HttpResult&) { ++done; });
  EXPECT_EQ(run("wait-net 0.2\n"), "wait-net = timeout 1 pending\n");
  EXPECT_EQ(run("wait-net soon\n"), "error wait-net: expected nothing or a number of seconds\n");
}

// Headless layout measures with the window font's own table: every advance
// and line height matches what SDL_ttf reports for that font.
TEST(FontTableMetrics, MatchTheWindowFont) {
  const char* font = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  if (!fs::exists(font)) GTEST_SKIP() << "the font is not installed: " << font;
  ASSERT_EQ(TTF_Init(), 0);
  FontTableMetrics table;
  const std::u32string sample =
      U" 0123456789/:.%+-×·…→()abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ中文，。：！（）《》";
  int mismatches = 0;
  for (int size : {12, 16, 18, 20, 22, 24, 26, 28, 30, 32, 36, 40, 44, 48, 56, 64, 72}) {
    TTF_Font* f = TTF_OpenFont(font, size);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(table.lineHeight(size), float(TTF_FontLineSkip(f))) << size;
    for (char32_t cp : sample) {
      int minx, maxx, miny, maxy, adv = 0;
      ASSERT_EQ(TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv), 0);
      if (table.advance(cp, size) != float(adv)) {
        ++mismatches;
        ADD_FAILURE() << "U+" << std::hex << uint32_t(cp) << std::dec << " at " << size << ": "
                      << table.advance(cp, size) << " vs " << adv;
      }
    }
    TTF_CloseFont(f);
  }
  TTF_Quit();
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
