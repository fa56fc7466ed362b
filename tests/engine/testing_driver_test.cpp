/*
 * Drives a small game inside the test process, as a player or a script would, and checks what the
 * driver reports back. On the first frame the boot scene's Opener builds a counter panel from
 * JSON. The panel keeps its root in a static pointer, which the screenRoot hook hands to the
 * driver so that paths can start with "@Panel". The tests then press buttons through TestHost, or
 * feed commands to a ScriptRunner and compare its output. Hooks must be set before a host is made,
 * and a frame must run before panel paths resolve. The last test runs the game binary instead.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

#include "engine/app/run_loop.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/device_clock.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/resources/resources.hpp"
#include "engine/testing/script_runner.hpp"
#include "engine/testing/strict_lookups.hpp"
#include "engine/testing/test_host.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "glimmer_settings.hpp"
#include "support/game_process.hpp"
#include "testing_boot_scene.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A panel whose "Add" button counts presses into "Count" and whose "Close"
// button destroys the panel from inside its own click handler.
class CounterPanel : public Component {
 public:
  int count = 0;
  // The panel now open, or null: set in awake, cleared in onDestroy and read by the screenRoot
  // hook.
  static SceneObject* open;

 protected:
  // The child names looked up here are those in kPanel, and the two have to change together.
  void awake() override {
    open = sceneObject();
    text_ = sceneObject()->findComponent<Text>("Count");
    sceneObject()->findComponent<Button>("Add")->onClick.addListener([this] {
      ++count;
      text_->setText("次数 " + std::to_string(count));
      Log::info("added " + std::to_string(count));
    });
    sceneObject()->findComponent<Button>("Close")->onClick.addListener([this] {
      SceneObject::destroy(sceneObject());
      // Still safe to touch our own members for the rest of the handler.
      Log::info("closed after " + std::to_string(count));
    });
  }
  void onDestroy() override {
    // The check keeps a panel destroyed late from clearing the pointer of a newer one.
    if (open == sceneObject()) open = nullptr;
  }

 private:
  Text* text_ = nullptr;
};
SceneObject* CounterPanel::open = nullptr;

// Opens the panel from the boot scene's start, as a game's start-up would.
class Opener : public Component {
 protected:
  void start() override { Resources::get().instantiate("Prefabs/Panel", sceneObject()->find("Layer")); }
};

// Buy and Name share the spot at (0, -400), so the tests only read how Buy looks and do not press
// it. Hidden is there to be found while inactive.
const char* kPanel = R"({
  "name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "CounterPanel"}],
  "children": [
    {"name": "Count", "rect": {"anchoredPosition": [0, 200], "sizeDelta": [300, 80]},
     "components": [{"type": "Text", "text": "次数 0"}]},
    {"name": "Add", "rect": {"anchoredPosition": [0, 0], "sizeDelta": [200, 80]},
     "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Close", "rect": {"anchoredPosition": [0, -200], "sizeDelta": [200, 80]},
     "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Buy", "rect": {"anchoredPosition": [0, -400], "sizeDelta": [200, 80]},
     "components": [{"type": "Image"}, {"type": "Button", "disabledSprite": "Images/UI/button_disabled"}]},
    {"name": "Hidden", "active": false, "rect": {}},
    {"name": "Name", "rect": {"anchoredPosition": [0, -400], "sizeDelta": [300, 80]},
     "components": [{"type": "Image"}, {"type": "InputField", "characterLimit": 4}],
     "children": [{"name": "Text", "rect": {}, "components": [{"type": "Text"}]},
                  {"name": "Placeholder", "rect": {}, "components": [{"type": "Text", "text": "名字"}]}]}
  ]})";

using boot_scene::kScene;
using boot_scene::writeFile;

// The asset folder is written once and shared by the suite, while the hooks are replaced and
// restored around each test.
class DriverTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    assets_ = fs::temp_directory_path() / ("glimmer-driver-assets-" + std::to_string(::getpid()));
    writeFile(assets_ / "Scenes/SceneList.json", R"(["Boot"])");
    writeFile(assets_ / "Scenes/Boot.json", kScene);
    writeFile(assets_ / "Prefabs/Panel.json", kPanel);
  }
  static void TearDownTestSuite() { fs::remove_all(assets_); }
  void SetUp() override {
    saved_ = GameHooks::get();
    GameHooks::get() = {};
    // The boot scene and the panel name these types in their JSON, so they have to be registered
    // under exactly these strings.
    GameHooks::get().registerComponents = [] {
      ComponentRegistry::registerType<CounterPanel>("CounterPanel");
      ComponentRegistry::registerType<Opener>("Opener");
    };
    GameHooks::get().screenRoot = [](std::string_view name) {
      // Null for another name or while the panel is closed, so there is no screen for such a path
      // to start from.
      return name == "Panel" ? CounterPanel::open : nullptr;
    };
  }
  void TearDown() override { GameHooks::get() = saved_; }
  TestHostOptions opts() {
    TestHostOptions o;
    o.assetsDir = assets_.string();
    return o;
  }
  static fs::path assets_;
  GameHooks saved_;
};
fs::path DriverTest::assets_;

TEST_F(DriverTest, PressingAButtonRunsItsHandlerAndTheTextShowsIt) {
  TestHost host(opts());
  failOnLookupMisses(host);
  host.runFrames(1);  // the opener starts and builds the panel
  ASSERT_TRUE(host.exists("@Panel/Add"));
  EXPECT_EQ(host.text("@Panel/Count"), "次数 0");
  EXPECT_TRUE(host.press("@Panel/Add"));
  // The same button by its full path from the scene root; both forms press it, so the count
  // reaches 2.
  EXPECT_TRUE(host.press("UIRoot/Layer/Panel/Add"));
  EXPECT_EQ(host.text("@Panel/Count"), "次数 2");
  EXPECT_TRUE(host.logged("added 2"));
  // Inactive nodes are found but cannot be pressed.
  EXPECT_EQ(host.active("@Panel/Hidden"), false);
  EXPECT_FALSE(host.press("@Panel/Hidden"));
}

TEST_F(DriverTest, HandlerThatDestroysItsOwnScreenFinishesAndTheScreenIsGone) {
  TestHost host(opts());
  host.runFrames(1);
  // The handle turns false once its object is destroyed, which a raw pointer could not show.
  ObjHandle panel = host.find("@Panel");
  ASSERT_TRUE(panel);
  EXPECT_TRUE(host.press("@Panel/Close"));
  // The handler logs this after its destroy call, so the line proves that it ran to its end.
  EXPECT_TRUE(host.logged("closed after 0"));
  EXPECT_FALSE(panel);
  EXPECT_FALSE(host.exists("UIRoot/Layer/Panel"));
  // Runs on without the panel, to show that later frames no longer need it.
  host.runFrames(3);
}

TEST_F(DriverTest, StrictModeReportsEveryMissAndFramesMoveTheFakeClock) {
  TestHost host(opts());
  std::vector<LookupMiss> seen;
  host.setStrict([&](const LookupMiss& m) { seen.push_back(m); });
  int64_t t0 = DeviceClock::utcMillis();
  host.runSeconds(1.0f);  // 32 frames of 1/32 s
  // A frame lasts 31.25 ms, so the clock has to carry the fraction: cutting each frame to 31 ms
  // would give 992.
  EXPECT_EQ(DeviceClock::utcMillis() - t0, 1000);
  EXPECT_EQ(Engine::get().frameCount(), 32u);
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(host.exists("@Panel/Nope"));
  // A lookup that only asks whether a node exists counts as a miss too. The base is the screen's
  // real path in place of "@Panel", and the path is the rest that was not found.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].base, "UIRoot/Layer/Panel");
  EXPECT_EQ(seen[0].path, "Nope");
}

TEST_F(DriverTest, ScriptRunnerPrintsOneLinePerCommand) {
  TestHost host(opts());
  ScriptRunner runner(host);
  // The command writes its result without a line end; the runner adds it, as the expected output
  // shows.
  runner.registerCommand("open", [](TestHost&, auto& args, auto&, std::ostream& out) {
    out << "open " << (args.empty() ? "" : args[0]) << " = ok";
  });
  std::ostringstream out;
  runner.runText(R"(# comment
frames 2
text @Panel/Count
press @Panel/Add
text @Panel/Count
exists @Panel/Hidden
active @Panel/Hidden
exists @Panel/Nope
text @Panel/Nope
press UIRoot/Missing
active Gone/Away
frames x
frames 3000000000
jump 3
open UIStart
log
focus 0
quit
frames 5
)",
                 out);
  // The comment line prints nothing. An error takes one line and the script goes on; only after
  // quit are commands refused. 3000000000 is a whole number but above 2147483647, the largest
  // 32-bit int, and gets the same error as "x".
  EXPECT_EQ(out.str(),
            "frames 2 = ok\n"
            "text @Panel/Count = 次数 0\n"
            "press @Panel/Add = ok\n"
            "text @Panel/Count = 次数 1\n"
            "exists @Panel/Hidden = true\n"
            "active @Panel/Hidden = false\n"
            "exists @Panel/Nope = false\n"
            "error text @Panel/Nope: not found\n"
            "error press UIRoot/Missing: not found\n"
            "error active Gone/Away: not found\n"
            "error frames: expected a whole number of frames\n"
            "error frames: expected a whole number of frames\n"
            "error unknown command: jump\n"
            "open UIStart = ok\n"
            "log info added 1\n"
            "focus 0 = ok\n"
            "quit = ok\n"
            "error frames: the game has quit\n");
  EXPECT_TRUE(runner.stopped());
}

TEST_F(DriverTest, ScriptHoldsAndTypesAndReadsWidgets) {
  TestHost host(opts());
  ScriptRunner runner(host);
  std::ostringstream out;
  // At 1/32 s a frame, holding for 0.5 s takes 16 frames and still counts as one press. The text
  // to type runs to the end of the line, its space included, so five characters are sent to the
  // name field.
  runner.runText(
      "frames 1\nhold @Panel/Add 0.5\ntext @Panel/Count\ntype @Panel/Name 张三 李四\n"
      "text @Panel/Name\ntype @Panel/Count x\nhold @Panel/Add soon\n",
      out);
  EXPECT_EQ(out.str(),
            "frames 1 = ok\n"
            "hold @Panel/Add 0.5 = ok\n"
            "text @Panel/Count = 次数 1\n"
            "type @Panel/Name = ok\n"
            "text @Panel/Name = 张三 李\n"  // the field keeps its limit of 4 characters
            "type @Panel/Count = ok\n"      // a plain text takes typed text too
            "error hold: expected PATH SECONDS\n");
  // 1 + 16 frames held + 1 after release + 1 after each type
  EXPECT_EQ(Engine::get().frameCount(), 20u);
  EXPECT_EQ(host.interactable("@Panel/Add"), true);
  // A node without a slider gives nullopt, which can't be mistaken for a slider standing at 0.
  EXPECT_EQ(host.sliderValue("@Panel/Add"), std::nullopt);
}

TEST_F(DriverTest, ScriptReadsHowAButtonLooks) {
  TestHost host(opts());
  ScriptRunner runner(host);
  host.runFrames(1);
  // Valid while the panel is open, and nothing in this test closes it.
  auto* buy = host.find("@Panel/Buy")->getComponent<Button>();
  // The script asks for no frame between a change and the look, so each change has to show at
  // once.
  auto lookNow = [&] {
    std::ostringstream out;
    runner.runText("look @Panel/Buy\n", out);
    return out.str();
  };
  EXPECT_EQ(lookNow(), "look @Panel/Buy = bright none\n");
  buy->setDimmed(true);
  EXPECT_EQ(lookNow(), "look @Panel/Buy = dim Images/UI/button_disabled\n");
  // The button is still dimmed from the step before; the output names disabled ahead of dim.
  buy->setInteractable(false);
  EXPECT_EQ(lookNow(), "look @Panel/Buy = disabled Images/UI/button_disabled\n");
  // The sprite printed is the one the Image holds, so setting it directly replaces the disabled
  // sprite in the output while the button stays disabled.
  host.find("@Panel/Buy")->getComponent<Image>()->setSpritePath("Images/UI/button_dark");
  EXPECT_EQ(lookNow(), "look @Panel/Buy = disabled Images/UI/button_dark\n");
  std::ostringstream out;
  runner.runText("look @Panel/Add\nlook @Panel/Count\nlook @Panel/Nope\nlook\n", out);
  EXPECT_EQ(out.str(),
            "look @Panel/Add = bright none\n"
            "error look @Panel/Count: no button\n"
            "error look @Panel/Nope: not found\n"
            "error look: missing path\n");
}

TEST_F(DriverTest, BinaryRunsAScriptHeadless) {
  fs::path script = assets_ / "run.txt";
  // The hooks set in SetUp exist only in this process, so the script asks for Layer, which is part
  // of the boot scene itself, and for nothing from the panel.
  writeFile(script, "frames 1\nexists UIRoot/Layer\nbad\n");
  const test_game::GameRun run = test_game::runGame(
      {.args = {"--headless", "--assets", assets_.string(), "--data-dir", (assets_ / "data").string(),
                "--seed", "7", "--dt", "0.05", "--script", script.string()},
       .output = test_game::Output::Stdout});
  // A bad command shows in the output but does not fail the run. A script file that does not exist
  // does, with status 1.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "frames 1 = ok\nexists UIRoot/Layer = true\nerror unknown command: bad\n");
  EXPECT_EQ(test_game::runGame({.args = {"--script", "/no/such/file", "--headless", "--assets",
                                         assets_.string(), "--data-dir", (assets_ / "data").string()}})
                .status,
            1);
}

}  // namespace
