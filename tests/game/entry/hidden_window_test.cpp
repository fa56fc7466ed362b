// A window nobody can see is neither drawn nor presented, and one without the
// input focus draws at its own lower rate, while the game goes on exactly as
// on screen: the same updates at the same pace, online time counting. The
// frame the window shows again, or gets the focus back, is drawn at once.
// What is drawn is counted where it reaches SDL, not by the engine's own
// counters.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/platform/sdl_libraries.hpp"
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

// Every call that puts pixels on the window or shows them.
constexpr const char* kDrawingCalls[] = {"SDL_RenderClear",   "SDL_RenderFillRectF", "SDL_RenderCopyF",
                                         "SDL_RenderCopyExF", "SDL_RenderGeometry",  "SDL_RenderPresent"};

uint64_t drawingCalls() {
  uint64_t n = 0;
  for (const char* f : kDrawingCalls) n += eng::sdlCalls(eng::SdlLibrary::Sdl, f);
  return n;
}

uint64_t presents() { return eng::sdlCalls(eng::SdlLibrary::Sdl, "SDL_RenderPresent"); }

// Updates keep the pace they have on a 60 Hz display; a pacer that stopped
// holding them would run four times as many (its floor is 1/240 s).
constexpr double kMostUpdatesPerSecond = 60 * 1.1;

// Runs the given seconds of the window's real time; the frames it took.
int runRealSeconds(eng::TestHost& host, double seconds) {
  const double until = eng::Engine::get().time() + seconds;
  int frames = 0;
  EXPECT_TRUE(host.runUntil([&] { return ++frames, eng::Engine::get().time() >= until; }, 2000));
  return frames;
}

std::unique_ptr<eng::TestHost> windowInLobby() {
  eng::TestHostOptions options;
  options.headless = false;
  auto host = bootToTitle([](eng::TestHost&) {}, options);
  EXPECT_TRUE(host->press("@UIStart/ContentRoot/StartGameBtn"));
  EXPECT_TRUE(host->runUntil([] { return UIManager::Instance().getUIView("UILobby") != nullptr; }, 300));
  host->runFrames(2);
  return host;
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
  auto host = windowInLobby();
  ASSERT_FALSE(HasFailure());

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
    host->runFrames(1);  // the event arrives at the start of this frame
    eng::countSdlCalls(true);
    // A window runs on real time: three seconds of it.
    const double start = eng::Engine::get().time();
    const int frames = 1 + runRealSeconds(*host, 3.0);
    const double seconds = eng::Engine::get().time() - start;
    EXPECT_EQ(drawingCalls(), 0u) << "an unseen window drew or presented";
    EXPECT_EQ(eng::UiRuntime::framesDrawn(), drawn) << "an unseen window drew";
    EXPECT_EQ(eng::UiRuntime::framesUndrawn(), undrawn + frames);
    EXPECT_FALSE(eng::UiRuntime::lastFrameDrawn());
    EXPECT_LE(frames - 1, seconds * kMostUpdatesPerSecond) << "unseen frames are not held to the update pace";
    EXPECT_GE(player().history_online_time, onlineBefore + 2) << "online time stopped while unseen";

    postWindowEvent(c.back, c.backW, c.backH);
    host->runFrames(1);
    EXPECT_EQ(presents(), 1u) << "the first frame back was not presented";
    EXPECT_GT(drawingCalls(), 1u);
    EXPECT_EQ(eng::UiRuntime::framesDrawn(), drawn + 1) << "the first frame back was not drawn";
    EXPECT_TRUE(eng::UiRuntime::lastFrameDrawn());
    eng::countSdlCalls(false);
  }
  // A screenshot asked for while unseen is still taken.
  postWindowEvent(SDL_WINDOWEVENT_HIDDEN);
  host->runFrames(1);
  const std::string shot = host->dataDir() + "/unseen.png";
  eng::UiRuntime::requestScreenshot(shot);
  host->runFrames(1);
  EXPECT_TRUE(std::filesystem::exists(shot));
}

// Without the focus the window presents at most kUnfocusedFramesPerSecond,
// updates go on at their pace, and the frame that gets the focus back is
// presented at once.
TEST(UnfocusedWindow, PresentsAtItsOwnRateAndAtOnceWhenFocusedAgain) {
  REQUIRE_GAME_DATA();
  ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  // Every frame drawn presents: no kept frame, which presents nothing when
  // nothing changed.
  ScopedEnv whole("GLIMMER_DRAW_SHORTCUTS", "0");
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  auto host = windowInLobby();
  ASSERT_FALSE(HasFailure());
  const int onlineBefore = player().history_online_time;
  postWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  host->runFrames(1);
  eng::countSdlCalls(true);
  const uint64_t drawn = eng::UiRuntime::framesDrawn();
  const double start = eng::Engine::get().time();
  const int frames = runRealSeconds(*host, 3.0);
  const double seconds = eng::Engine::get().time() - start;
  EXPECT_GE(presents(), 1u) << "an unfocused window stopped showing the game";
  // The first frame on or after each point of the rate's grid is drawn.
  EXPECT_LE(presents(), seconds * eng::kUnfocusedFramesPerSecond + 1);
  EXPECT_EQ(eng::UiRuntime::framesDrawn() - drawn, presents());
  EXPECT_LE(frames, seconds * kMostUpdatesPerSecond) << "unfocused frames are not held to the update pace";
  EXPECT_GE(player().history_online_time, onlineBefore + 2) << "online time stopped while unfocused";

  eng::countSdlCalls(true);
  postWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  host->runFrames(1);
  EXPECT_EQ(presents(), 1u) << "the first focused frame was not presented";
  eng::countSdlCalls(true);
  host->runFrames(3);
  EXPECT_EQ(presents(), 3u) << "a focused window left frames out";
  eng::countSdlCalls(false);
}

}  // namespace
