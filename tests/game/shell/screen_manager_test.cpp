/*
 * Boots the game headless to the title screen and checks how UIManager opens, closes and finds
 * screens and layers. Each test starts from its own bootToTitle host, so "UIStart" is already open
 * and serves as the screen under test. The tests then call the manager directly and compare view
 * pointers, log lines or child counts before and after. The last test goes round OpenUI and drives
 * a view of its own by stepping the runtime with a chosen frame time.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/app/run_loop.hpp"
#include "engine/core/engine.hpp"
#include "shell_test_support.hpp"

using shell_test::bootToTitle;

namespace {

TEST(ScreenManager, RefusalsAreLoggedAndChangeNothing) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  auto& ui = UIManager::Instance();
  UIBaseView* title = ui.getUIView("UIStart");
  ASSERT_NE(title, nullptr);
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* line;
  };
  // The log text is compared whole, so the two spaces in "no  ui UIBag" count.
  const Case cases[] = {
      {"open twice", [&] { ui.OpenUI("UIStart"); }, "already open ui UIStart"},
      {"close a closed name", [&] { ui.CloseUI("UIBag"); }, "no  ui UIBag"},
      {"open an unknown name", [&] { ui.OpenUI("UINoSuchScreen"); },
       "GetUIPrefabPath uiName nil UINoSuchScreen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the capture first, so that the boot's lines or the previous case's are not counted
    // against this call.
    host->logs().take();
    c.call();
    auto lines = host->logs().take();
    // Must stop the test on failure, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, c.line);
  }
  EXPECT_EQ(ui.getUIView("UIStart"), title);
  EXPECT_EQ(ui.getUIView("UIBag"), nullptr);
  EXPECT_EQ(ui.getUIView("UINoSuchScreen"), nullptr);
}

TEST(ScreenManager, OpeningTwiceKeepsTheFirstScreenAndItsTimer) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  auto& ui = UIManager::Instance();
  // Lets the timer leave zero; at zero, a reset by the second OpenUI would go unnoticed.
  host->runSeconds(0.5f);
  UIBaseView* title = ui.getUIView("UIStart");
  float timer = title->secondTimer;
  ASSERT_GT(timer, 0.0f);
  ui.OpenUI("UIStart");
  EXPECT_EQ(ui.getUIView("UIStart"), title);
  EXPECT_EQ(title->secondTimer, timer);
}

TEST(ScreenManager, CloseAndReopenInOneFrameGivesANewScreenAtOnce) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  auto& ui = UIManager::Instance();
  UIBaseView* old = ui.getUIView("UIStart");
  // Taken while the old screen is still open, so its object can be looked up after the close
  // without touching the old pointer.
  eng::ObjHandle oldObject = old->sceneObject()->handle();
  ui.CloseUI("UIStart");
  EXPECT_EQ(ui.getUIView("UIStart"), nullptr);
  ui.OpenUI("UIStart");
  UIBaseView* fresh = ui.getUIView("UIStart");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old);
  EXPECT_EQ(fresh->viewName, "UIStart");
  EXPECT_FALSE(oldObject);  // the old object is gone for lookups at once
  host->runFrames(1);
  // One title on the layer, and it is the new one.
  eng::SceneObject* layer = ui.GetLayer("NormalLayer");
  int titles = 0;
  for (eng::SceneObject* child : layer->children()) titles += child == fresh->sceneObject() ? 1 : 0;
  EXPECT_EQ(titles, 1);
  // The loop counts only the new screen's object; this total is what catches an old title left
  // beside it.
  EXPECT_EQ(layer->childCount(), 1u);
}

TEST(ScreenManager, LayersAreFoundByTheirExactNames) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  auto& ui = UIManager::Instance();
  for (const char* name : UIManager::kLayerNames) {
    eng::SceneObject* layer = ui.GetLayer(name);
    ASSERT_NE(layer, nullptr) << name;
    EXPECT_EQ(layer->name(), name);
    EXPECT_EQ(layer->parent(), ui.uiRoot);
  }
  EXPECT_EQ(ui.GetLayer("BackgroundLayer"), nullptr);  // the layer is spelled "BackgroudLayer"
  EXPECT_EQ(ui.GetLayer("normallayer"), nullptr);
  EXPECT_NE(ui.cameraGo, nullptr);
  EXPECT_NE(ui.eventSystem, nullptr);
}

// A screen that counts its one-second ticks.
class CountingView : public UIBaseView {
 public:
  int ticks = 0;
  void onUpdateSecond() override { ++ticks; }
};

TEST(ScreenManager, AScreensOwnTickDropsTheExcess) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  eng::SceneObject* obj =
      eng::SceneObject::createUI("Counter", UIManager::Instance().GetLayer("NormalLayer"));
  auto* view = obj->addComponent<CountingView>();
  // 0.4 s frames: ticks at 1.2, 2.4 and 3.6 s.
  for (int frame = 1; frame <= 9; ++frame) {
    eng::Runtime::get().step(0.4f);
    // Integer division gives one tick per three frames. Were the 0.2 s left over at 1.2 s carried
    // on, the second tick would come at frame 5 (2.0 s), where 5 / 3 still expects 1.
    int expected = frame / 3;
    EXPECT_EQ(view->ticks, expected) << "after " << frame * 0.4 << " s";
  }
}

}  // namespace
