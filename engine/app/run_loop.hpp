#pragma once
// The game's run loop: booting the engine, the frame step (the window's
// events, a quit signal taken up as the quit, the platform's notices, the
// frame) and the shutdown. The game binary runs it (app_main.cpp), and the
// headless test driver (engine/testing) drives the same loop: the same frames
// run with a window or without.
//
// A game plugs in through GameHooks (no game code lives in the engine):
//   eng::GameHooks::get().registerComponents = [] { ...ComponentRegistry::registerType... };
//   eng::GameHooks::get().screenRoot = [](std::string_view name) { ...open screen's object... };
//   eng::GameHooks::get().registerCommands = [](eng::ScriptRunner& r) { r.registerCommand(...); };
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class SceneObject;
class ScriptRunner;
struct RunOptions;

// A --script run of the game binary: the script's commands, driven on the
// booted loop (engine/testing provides it).
class ScriptSession {
 public:
  virtual ~ScriptSession() = default;
  // The answers go to `out`; false when the file cannot be read.
  virtual bool runFile(const std::string& path, std::ostream& out) = 0;
};

struct GameHooks {
  static GameHooks& get();
  // Before the launch scene loads, after the engine's own components are
  // registered: the game registers its component classes.
  std::function<void()> registerComponents;
  // After the launch scene has loaded (its components are awake).
  std::function<void()> afterBoot;
  // The object of the open screen of that name, for "@Name/..." paths.
  std::function<SceneObject*(std::string_view screenName)> screenRoot;
  // Extra script commands ("open", "close", "player", ...).
  std::function<void(ScriptRunner&)> registerCommands;
  // The open screens with their objects, bottom first: each counts as one
  // screen of its own for the layout check and names paths "@Name/...".
  std::function<std::vector<std::pair<std::string, SceneObject*>>()> openScreens;
  // The toasts standing now, each over every screen for the layout check.
  std::function<std::vector<SceneObject*>()> toasts;
  // Requests the game holds back in a queue of its own (not yet handed to
  // the HTTP client).
  std::function<size_t()> queuedRequests;
  // When a run ends, after its objects are gone: the game finishes what its
  // own threads still write into the data folder (saves), so that nothing is
  // written there once the run's owner has removed it. The game binary
  // calls it too before it ends (endApp).
  std::function<void()> finishWrites;
  // Makes the game binary's script session; made before the boot, so that it
  // hears the boot's log lines.
  std::function<std::unique_ptr<ScriptSession>(const RunOptions&)> scriptSession;
};

// The host's options: what a run boots with, the game binary's and a test's.
struct RunOptions {
  bool headless = true;
  std::string assetsDir;  // empty: findAssetsDir()
  std::string dataDir;    // empty: the platform's default data folder
  std::string server;     // empty: the build's server setting
  std::optional<uint64_t> seed;
  float dt = 1.0f / 60.0f;  // fixed frame time of headless runs
  // A window run steps by dt too (a replay in a window): its frames are still
  // drawn, presented and held to the display's rate, but the game sees dt.
  bool fixedStep = false;
  // Fake device clock (UTC ms) and zone offset (s); unset: the real ones.
  std::optional<int64_t> fakeClockMillis;
  std::optional<int64_t> zoneOffsetSeconds;
  int sceneIndex = 0;  // the scene to boot into
  // Runs once the platform state is reset and the data folder set, before the
  // scene loads: what may start on that folder from then on (a warm-up).
  std::function<void()> platformReady;
};

class Runtime {
 public:
  static Runtime& get();
  // Resets the engine and every engine service, installs the renderer (null
  // when headless) and the game hooks, and loads the boot scene. False when
  // the scene could not be read.
  bool boot(const RunOptions& options);
  // One frame: window events (windowed runs), platform notices, the frame;
  // the fake device clock moves on by the frame time. False once a quit was
  // requested or the window closed.
  bool step();
  bool step(float dt);
  // Frames until n have run or a quit was requested (or the window closed).
  void runFrames(int n);
  // Frames of the fixed frame time until at least s seconds have run.
  void runSeconds(float s);
  // A quit was requested or the window closed since the boot.
  bool quitRequested() const { return quit_; }
  void shutdown();
  bool booted() const { return booted_; }
  bool windowed() const { return !options_.headless; }
  const RunOptions& options() const { return options_; }
  // Writes a PNG of what the current frame shows (offscreen when headless).
  bool screenshot(const std::string& pngPath);

 private:
  RunOptions options_;
  bool booted_ = false;
  bool quit_ = false;
  double clockRemainderMs_ = 0;
  struct Impl;
  Impl* impl_ = nullptr;
};

// The server setting for this run (--server, or the build's default).
const std::string& runServerUrl();

}  // namespace eng
