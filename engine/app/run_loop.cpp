/*
 * Boots the engine for a run, advances it frame by frame and takes it down again. boot() first
 * ends a run that is still up, then sets up the services, the asset root, the renderer and the
 * audio before it loads the scene. step() takes up signals and platform notices, runs one frame,
 * and then sees to what follows a frame: the mixer, the fake clock, the pacing and the quit check.
 * runFrames() and runSeconds() are loops over step(). What belongs to a single run sits in Impl,
 * and a null impl_ means that no run is up.
 */
#include "engine/app/run_loop.hpp"

#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/audio/audio.hpp"
#include "engine/core/device_clock.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/event_bus.hpp"
#include "engine/core/input.hpp"
#include "engine/core/lookup_misses.hpp"
#include "engine/core/random.hpp"
#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/platform/app_notices.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/process_start.hpp"
#include "engine/platform/sdks.hpp"
#include "engine/resources/assets_dir.hpp"
#include "engine/resources/resources.hpp"
#include "glimmer_settings.hpp"

#if __has_include("engine/ui/ui_runtime.hpp")
#include "engine/render/frame_pacer.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/ui_runtime.hpp"
// Set when the UI headers are in the build. Without it a run has no renderer and no pacer, and
// screenshot() fails with a log line.
#define GLIMMER_HAVE_UI 1
#endif

namespace eng {

namespace {
// Written by each boot and left alone by shutdown(); empty before the first boot.
std::string g_server;
}

struct Runtime::Impl {
#ifdef GLIMMER_HAVE_UI
  // UiRuntime holds a raw pointer to this renderer, so shutdown() uninstalls it before Impl is
  // deleted.
  std::unique_ptr<Renderer> renderer;
  // Null in headless runs, which makes step() skip the pacing and leave nextDt as the boot set it.
  std::unique_ptr<FramePacer> pacer;
#endif
  float nextDt = 1.0f / 60.0f;
};

GameHooks& GameHooks::get() {
  static GameHooks h;
  return h;
}

Runtime& Runtime::get() {
  static Runtime r;
  return r;
}

const std::string& runServerUrl() { return g_server; }

bool Runtime::boot(const RunOptions& options) {
  // Must come before anything is changed below: the finishWrites hook of the earlier run is called
  // in here, while the data folder is still that run's.
  shutdown();
  options_ = options;
  impl_ = new Impl;
  clockRemainderMs_ = 0;
  quit_ = false;

  Engine::get().reset();
  EventBus::get().reset();
  LookupMisses::clear();
  Input::get().clear();
  AppNotices::get().clear();
  if (options.seed) Random::get().seed(*options.seed);
  Random::get().clearScript();
  if (options.fakeClockMillis) {
    DeviceClock::setFake(*options.fakeClockMillis);
  } else {
    DeviceClock::clearFake();
  }
  DeviceClock::setFixedZoneOffset(options.zoneOffsetSeconds);
  if (!options.dataDir.empty()) Platform::setDataDir(options.dataDir);
  if (options.platformReady) options.platformReady();
  g_server = options.server.empty() ? std::string(glimmer_settings::kServerHost) + ":" +
                                          std::to_string(glimmer_settings::kServerPort)
                                    : options.server;
  Resources::get().setSpriteLoader(nullptr);
  Resources::get().setAudioLoader(nullptr);
  std::string assets = options.assetsDir.empty() ? findAssetsDir() : options.assetsDir;
  // Test suites live in folders below the build folder, so they fall back to
  // the checkout's assets; with no scenes there either the boot logs it.
  Resources::get().setRoot(assets.empty() ? std::string(glimmer_settings::kSourceAssetsDir) : assets);

#ifdef GLIMMER_HAVE_UI
  RendererConfig cfg;
  cfg.kind = options.headless ? RendererKind::Null : RendererKind::Window;
  // Reads back the root set just above, so setRoot has to stay ahead of the renderer. The same
  // holds for the audio's folder further down.
  cfg.assetRoot = Resources::get().root().string();
  cfg.keepWindowPlace = !options.headless;
  impl_->renderer = makeRenderer(cfg);
  UiRuntime::install(impl_->renderer.get());
  if (!options.headless)
    impl_->pacer = std::make_unique<FramePacer>(impl_->renderer->hasVsync(), impl_->renderer->refreshRate());
#endif
  // Sound only in a window: headless runs and tests record what would play.
  // The mixer opens after the first frame, which need not wait for it.
  Audio::get().setAssetsDir(Resources::get().root().string());
  if (options.headless) {
    Audio::get().useNullBackend();
  } else {
    Audio::get().useSdlMixerAfterFirstFrame();
  }
  impl_->nextDt = options.dt;
  // HTTP completions and the SDKs' callbacks arrive in the step slot.
  Engine::get().addFramePoller([] {
    HttpClient::get().poll(Engine::get().deltaTime());
    Sdks::poll(Engine::get().deltaTime());
  });

  if (GameHooks::get().registerComponents) GameHooks::get().registerComponents();
  // When the scene fails to load, impl_ and the renderer stay up until shutdown() or the next
  // boot().
  booted_ = Engine::get().scenes().loadScene(options.sceneIndex);
  if (!booted_)
    Log::engineMessage(LogLevel::Error, "boot scene " + std::to_string(options.sceneIndex) + " missing");
  if (booted_ && GameHooks::get().afterBoot) GameHooks::get().afterBoot();
  return booted_;
}

// The frame time is the boot's dt at first; in a window run without fixedStep it is then what the
// pacer returned for the frame before. With no run up, step(float) returns false.
bool Runtime::step() { return step(impl_ ? impl_->nextDt : options_.dt); }

// quit_ stays set until the next boot, so later calls run no frames. step() itself does not set
// it: a caller that steps on its own has to act on the false it gets.
void Runtime::runFrames(int n) {
  for (int i = 0; i < n && !quit_; ++i)
    if (!step()) quit_ = true;
}

// Rounds the frame count up: at a dt of 1/32 s, 1.01 s is 32.32 frames and runs 33. Taking off
// 1e-6 first keeps a quotient a hair above a whole number from costing an extra frame. The count
// comes from options_.dt, even where the pacer then gives the frames other lengths.
void Runtime::runSeconds(float s) {
  if (s <= 0) return;
  // Count the frames in double so that 1.0 s at 1/32 s is exactly 32 frames.
  const double wanted = std::ceil(static_cast<double>(s) / options_.dt - 1e-6);
  // A count past the int range (a script's "seconds 1e30") runs as many as fit.
  runFrames(wanted >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(wanted));
}

bool Runtime::step(float dt) {
  if (!impl_) return false;
#ifdef GLIMMER_HAVE_UI
  if (!options_.headless) UiRuntime::pumpWindow();
#endif
  if (const int sig = process_start::takeQuitSignal()) {
    Log::info(std::string(sig == SIGTERM  ? "SIGTERM"
                          : sig == SIGINT ? "SIGINT"
                                          : "SIGHUP") +
              ": the game saves and quits");
    // Only asks for the quit: this step still runs its frame, and the check at its end picks the
    // request up.
    Platform::requestQuit();
  }
  // Posted ahead of runFrame, so that the engine has the notices before this step's frame begins.
  for (const AppNotice& n : AppNotices::get().drain()) {
    switch (n.kind) {
      case AppNoticeKind::Focus:
        Engine::get().postFocus(n.state);
        break;
      case AppNoticeKind::Pause:
        Engine::get().postPause(n.state);
        break;
      case AppNoticeKind::Quit:
        Engine::get().postQuit();
        break;
    }
  }
  Engine::get().runFrame(dt);
  Audio::get().openPendingMixer();
  if (DeviceClock::isFake()) {
    // Whole milliseconds move the clock; the fraction carries over.
    clockRemainderMs_ += static_cast<double>(dt) * 1000.0;
    // At a dt of 1/60 s three frames move the clock by 16, 17 and 17 ms, 50 ms in all; dropping
    // the fraction each time would give 48.
    double whole = std::floor(clockRemainderMs_);
    clockRemainderMs_ -= whole;
    if (whole > 0) DeviceClock::advanceFake(static_cast<int64_t>(whole));
  }
#ifdef GLIMMER_HAVE_UI
  if (impl_->pacer) {
    const float real = impl_->pacer->endFrame(UiRuntime::lastFrameDrawn());
    if (!options_.fixedStep) impl_->nextDt = real;
  }
#endif
  // Checked after the frame, so a quit requested during it ends the run in the same step.
  if (Engine::get().quitRequested() || Platform::quitRequested()) {
    process_start::quitBegun();
    return false;
  }
  return true;
}

bool Runtime::screenshot(const std::string& pngPath) {
#ifdef GLIMMER_HAVE_UI
  return UiRuntime::screenshot(pngPath);
#else
  Log::error("screenshot failed, no renderer: " + pngPath);
  return false;
#endif
}

void Runtime::shutdown() {
  // Makes a second call harmless: the hook below runs once for each boot that is shut down here.
  if (!impl_) return;
#ifdef GLIMMER_HAVE_UI
  UiRuntime::install(nullptr);
#endif
  Engine::get().reset();
  if (GameHooks::get().finishWrites) GameHooks::get().finishWrites();
  delete impl_;
  impl_ = nullptr;
  booted_ = false;
}

}  // namespace eng
