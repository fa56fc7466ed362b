#pragma once
// The headless test driver: boots the real game (through GameHooks) with a
// fixed frame time, a seed, a fake device clock and a fresh data folder, runs
// frames, finds nodes, presses, reads widgets and collects logs and lookup
// misses.
//
//   eng::TestHost host;                     // boots; the launch scene is loaded
//   host.runSeconds(2);
//   host.press("@UIStart/ContentRoot/StartBtn");
//   EXPECT_EQ(host.text("@UILobby/ContentRoot/Coin"), "100");
//
// Paths: "Root/Child/..." starts at a scene root; "@Name/..." at the object of
// the open screen Name (GameHooks::screenRoot). A step "Name#N" is the N-th
// (from 1) of the same-named children: "@UIBag/.../Content/Cell#3".
// Presses are real pointer events at the centre of the node's rectangle, as
// on a phone. press, hold and type refuse (false, nothing pressed) a node a
// player could not reach there: inactive, scrolled out of its list's view,
// or under another open screen (unreachable() says which).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/run_loop.hpp"
#include "engine/core/lookup_misses.hpp"
#include "engine/core/math.hpp"
#include "engine/core/property_bag.hpp"
#include "engine/log/log.hpp"

namespace eng {

class SceneObject;
class ScriptedTransport;
class ScriptedRewardedVideo;
class SaveStore;

// The run's own options (RunOptions, the game binary's too) with a test's
// defaults, and what only a test run does.
struct TestHostOptions : RunOptions {
  TestHostOptions() {
    seed = 12345;
    dt = 0.03125f;                    // 1/32 s: exact in binary, so time sums stay exact
    fakeClockMillis = 1767196800000;  // 2026-01-01 00:00 at UTC+8
    zoneOffsetSeconds = 8 * 3600;
  }
  bool scriptedHttp = true;  // replace the network with a scripted transport
  bool scriptedAds = true;   // replace the rewarded-video provider with a scripted one
  bool boot = true;          // boot at construction
  // The game binary's script run drives the loop the binary has booted
  // (ScriptSession): the host neither boots it nor shuts it down.
  bool attached = false;
  bool tempDataDir = true;  // an empty dataDir means a fresh temporary folder
  bool quietStderr = true;
  bool captureLogs = true;  // keep every log line for logs() (a long window run does not)
};

class TestHost {
 public:
  explicit TestHost(TestHostOptions options = {});
  ~TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  // Boots (again): a fresh engine, the launch scene, the game's start-up.
  bool boot();
  const TestHostOptions& options() const { return options_; }
  const std::string& dataDir() const { return dataDir_; }

  // Stops early once a quit was requested or the window closed.
  void runFrames(int n);
  bool quitRequested() const;
  // Frames of the fixed frame time until at least s seconds have run.
  void runSeconds(float s);
  // Frames until pred() holds (checked after each frame), at most maxFrames.
  bool runUntil(const std::function<bool()>& pred, int maxFrames = 10000);

  // Lookups (a miss is recorded like every lookup).
  SceneObject* find(std::string_view path);
  bool exists(std::string_view path);
  // Active in the hierarchy; nullopt when the path finds nothing.
  std::optional<bool> active(std::string_view path);

  // Why a press at the middle of the node would not reach it: "not found",
  // "not active", "not a UI node", "scrolled out of view" (outside the
  // viewport of a list or a clipping mask above it) or "covered by PATH" (what
  // takes the press there belongs to another open screen); empty when it would.
  std::string unreachable(std::string_view path);

  // Input. False when the path finds nothing or the node is not active.
  bool pointerDown(std::string_view path);
  bool pointerUp(std::string_view path);
  // Down and up in one frame (a click), then that frame runs. press, hold
  // and type do nothing and return false where unreachable() gives a reason.
  bool press(std::string_view path);
  bool hold(std::string_view path, float seconds);
  // Replaces an input field's text as if typed (its "input" property, else
  // "text"), then runs a frame.
  bool type(std::string_view path, std::string_view text);
  void pointerAt(Vec2 canvasPoint, bool down);
  // A tap at a point of the 720x1280 canvas, in pixels from its top-left
  // corner (down and up in one frame, then two frames run: a screen closed by
  // it is gone afterwards).
  void tap(float x, float y);
  // Drags from the centre of the node by dx, dy pixels (right, down) over a
  // few frames and lets go without a glide: a scroll list under the node
  // moves its content. False when the path finds no active node.
  bool drag(std::string_view path, float dx, float dy);
  // The same drag from a point of the canvas, in pixels from its top-left
  // corner (as tap).
  void dragFrom(float x, float y, float dx, float dy);
  // Frames of the fixed frame time at real-time pace until no request is
  // queued or in flight, at most maxSeconds of wall time; true when idle.
  bool waitNet(float maxSeconds = 10);
  // Requests in flight in the HTTP client plus those the game still queues.
  size_t pendingRequests() const;

  // The layout check over what the current frame shows: "layout OVERFLOW
  // PATH", "layout MISSING PATH U+25C0" (characters no font has) and
  // "layout OVERLAP PATH1 PATH2" lines in drawing order.
  std::vector<std::string> layoutFaults();
  // The path that finds the object: "@Screen/..." under an open screen, else
  // from its scene root; "#N" where siblings share its name.
  std::string pathOf(const SceneObject* obj) const;
  // Focus and pause notices, delivered at the start of the next frame.
  void focus(bool focused);
  void pause(bool paused);

  // Widget reads: the first component of the node that answers the key.
  std::optional<PropertyValue> property(std::string_view path, std::string_view key);
  std::optional<std::string> text(std::string_view path);
  std::optional<Color> color(std::string_view path);
  std::optional<std::string> sprite(std::string_view path);
  std::optional<float> sliderValue(std::string_view path);
  std::optional<float> fillAmount(std::string_view path);
  std::optional<bool> interactable(std::string_view path);
  // How a button reads: "bright", "dim" (takes presses, drawn as refused) or
  // "disabled" (takes none), then the picture its image draws ("none"
  // without one). Nothing for a node without a button.
  std::optional<std::string> look(std::string_view path);

  // Logs since boot; take() gives the lines since the previous take().
  LogCapture& logs();
  bool logged(std::string_view text) const { return logs_ && logs_->contains(text); }
  // Stand-in pictures shown now count as missing sprites (see Image).
  std::vector<LookupMiss> lookupMisses() const;
  void clearLookupMisses() { LookupMisses::clear(); }
  // Strict mode: fn runs for every new miss (tests pass ADD_FAILURE here).
  void setStrict(std::function<void(const LookupMiss&)> fn);

  // The scripted network (when options().scriptedHttp).
  ScriptedTransport& http();
  // The scripted rewarded-video provider (when options().scriptedAds).
  ScriptedRewardedVideo& ads();
  // The save store of this run's data folder.
  SaveStore& saveStore();

  // Moves the fake device clock without running frames.
  void advanceClock(int64_t millis);

 private:
  void cleanup();
  // What a boot starts from: the data folder, the log capture, the scripted
  // network and rewarded video.
  void prepare();
  // A drag from a canvas point (y up) by dx, dy pixels (right, down).
  void stroke(Vec2 from, float dx, float dy);
  TestHostOptions options_;
  std::string dataDir_;
  bool ownDataDir_ = false;
  std::unique_ptr<LogCapture> logs_;
  int strictId_ = 0;
  ScriptedTransport* http_ = nullptr;
  ScriptedRewardedVideo* ads_ = nullptr;
};

}  // namespace eng
