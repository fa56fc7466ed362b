// A window nobody can see is neither drawn nor presented, while the game goes
// on exactly as on screen: the same updates, online time counting. The frame
// the window shows again is drawn at once.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "entry_test_support.hpp"
#include "support/scoped_env.hpp"

using namespace entry_test;

namespace {

void postWindowEvent(Uint8 what, int w = 0, int h = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = w;
  e.window.data2 = h;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

struct Case {
  const char* name;
  Uint8 away;
  Uint8 back;
  int awayW, awayH;  // a size for the size events
  int backW, backH;
};

TEST(HiddenWindow, DrawsNothingWhileUnseenAndAtOnceWhenShownAgain) {
  REQUIRE_GAME_DATA();
  ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  eng::TestHostOptions options;
  options.headless = false;
  auto host = bootToTitle([](eng::TestHost&) {}, options);
  ASSERT_TRUE(host->press("@UIStart/ContentRoot/StartGameBtn"));
  ASSERT_TRUE(host->runUntil([] { return UIManager::Instance().getUIView("UILobby") != nullptr; }, 300));
  host->runFrames(2);

  const Case cases[] = {
      {"hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, 0, 0, 0, 0},
      {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, 0, 0, 0, 0},
      {"no area", SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0, 450, 800},
      {"hidden, then exposed", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_EXPOSED, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int onlineBefore = player().history_online_time;
    const uint64_t drawn = eng::UiRuntime::framesDrawn();
    const uint64_t undrawn = eng::UiRuntime::framesUndrawn();
    postWindowEvent(c.away, c.awayW, c.awayH);
    // A window runs on real time: three seconds of it.
    const double until = eng::Engine::get().time() + 3.0;
    int frames = 0;
    ASSERT_TRUE(host->runUntil([&] { return ++frames, eng::Engine::get().time() >= until; }, 2000));
    EXPECT_EQ(eng::UiRuntime::framesDrawn(), drawn) << "an unseen window drew";
    EXPECT_EQ(eng::UiRuntime::framesUndrawn(), undrawn + frames);
    EXPECT_FALSE(eng::UiRuntime::lastFrameDrawn());
    EXPECT_GE(player().history_online_time, onlineBefore + 2) << "online time stopped while unseen";

    postWindowEvent(c.back, c.backW, c.backH);
    host->runFrames(1);
    EXPECT_EQ(eng::UiRuntime::framesDrawn(), drawn + 1) << "the first frame back was not drawn";
    EXPECT_TRUE(eng::UiRuntime::lastFrameDrawn());
  }
  // A screenshot asked for while unseen is still taken.
  postWindowEvent(SDL_WINDOWEVENT_HIDDEN);
  host->runFrames(1);
  const std::string shot = host->dataDir() + "/unseen.png";
  eng::UiRuntime::requestScreenshot(shot);
  host->runFrames(1);
  EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
