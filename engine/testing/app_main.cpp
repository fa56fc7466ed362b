#include "engine/testing/app_main.hpp"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <thread>

#include "engine/core/device_clock.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/folder_lock.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/process_start.hpp"
#include "engine/render/display_check.hpp"
#include "engine/render/renderer.hpp"
#include "engine/testing/runtime.hpp"
#include "engine/testing/script_runner.hpp"
#include "engine/testing/test_host.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "glimmer_settings.hpp"

// Sanitized builds end the ordinary way: their leak check runs at exit.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define GLIMMER_EXIT_WITH_DESTRUCTORS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define GLIMMER_EXIT_WITH_DESTRUCTORS 1
#endif
#endif

namespace eng {
namespace {

// On a working disk the lock answers at once; a frozen one gets this long
// before the game starts without the answer.
constexpr double kFolderLockWaitSeconds = 0.5;

// Xlib would end the process in the middle of a frame, and the exit's
// handlers would tear down the scene under it: the game saves here and ends
// without them.
void saveAndEndOnLostDisplay() {
  Log::error("the connection to the display was lost; the game saves and ends");
  Engine::get().deliverQuitNow();
  if (GameHooks::get().finishWrites) GameHooks::get().finishWrites();
  Log::flush(kLogExitWaitSeconds);
  std::_Exit(1);
}

}  // namespace

const char* appUsage() {
  return "usage: glimmerfall [options]\n"
         "  --headless          run without a window\n"
         "  --script FILE       run a test script, one command a line, then exit\n"
         "  --data-dir DIR      data folder for saves, preferences and the log\n"
         "  --assets DIR        assets folder (default: found from the binary's place)\n"
         "  --seed N            seed of the random source\n"
         "  --dt SECONDS        fixed frame time of headless runs: 0.0001 to 1 (default 1/60)\n"
         "  --server URL        game server address\n"
         "  --seconds S         run S seconds, then exit\n"
         "  --frames N          run N frames, then exit\n"
         "  --screenshot FILE   write a PNG of the last frame before exiting\n"
         "  --version           the game's version\n"
         "  --help              this text\n"
         "A headless run without --script, --seconds or --frames runs one second.\n";
}

bool parseAppArgs(const std::vector<std::string>& args, AppArgs& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    auto number = [&](double& v, bool whole) {
      std::string s;
      if (!value(s)) return false;
      auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
      if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) || v < 0 ||
          (whole && v != std::floor(v))) {
        error = a + ": not a valid number: " + s;
        return false;
      }
      return true;
    };
    double d = 0;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--script") {
      if (!value(out.script)) return false;
    } else if (a == "--data-dir") {
      if (!value(out.dataDir)) return false;
    } else if (a == "--assets") {
      if (!value(out.assetsDir)) return false;
    } else if (a == "--server") {
      if (!value(out.server)) return false;
    } else if (a == "--screenshot") {
      if (!value(out.screenshot)) return false;
    } else if (a == "--seed") {
      if (!number(d, true)) return false;
      out.seed = static_cast<unsigned long long>(d);
    } else if (a == "--dt") {
      if (!number(d, false)) return false;
      // Below a tenth of a millisecond a second of frames never ends (a
      // value as small as 1e-50 is 0 as a float).
      if (d < kSmallestDt || d > kLargestDt) {
        error = "--dt must be 0.0001 to 1 second";
        return false;
      }
      out.dt = static_cast<float>(d);
    } else if (a == "--seconds") {
      if (!number(d, false)) return false;
      out.seconds = static_cast<float>(d);
    } else if (a == "--frames") {
      if (!number(d, true)) return false;
      out.frames = static_cast<long>(d);
    } else {
      error = "unknown option: " + a;
      return false;
    }
  }
  return true;
}

int runApp(int argc, char** argv) {
  process_start::ensureStandardDescriptors();
  std::vector<std::string> args(argv + 1, argv + argc);
  AppArgs a;
  std::string error;
  if (!parseAppArgs(args, a, error)) {
    std::cerr << "glimmerfall: " << error << "\n" << appUsage();
    return 2;
  }
  if (a.help) {
    std::cout << appUsage();
    return 0;
  }
  if (a.version) {
    std::cout << "glimmerfall " << glimmer_settings::kVersion << "\n";
    return 0;
  }
  if (a.assetsDir.empty()) {
    a.assetsDir = findAssetsDir();
    if (a.assetsDir.empty()) {
      std::string looked;
      for (const std::string& dir : assetsDirCandidates()) looked += (looked.empty() ? "" : ", ") + dir;
      std::cerr << "glimmerfall: no assets folder (with Scenes/) in " << looked
                << "; name one with --assets DIR\n";
      return 1;
    }
  }
  bool scripted = !a.script.empty();
  Log::setBuiltApp(!scripted);
  // The lock's lines come before the data folder's log file can open.
  Log::holdLinesForFile();
  process_start::catchQuitSignals();
  // A window nobody can see would play on unseen and keep the folder's lock.
  auto noWindow = [](const std::string& why) {
    std::cerr << "glimmerfall: no window can be shown: " << why
              << "; start with --headless to run without one\n";
    return 1;
  };
  if (!a.headless) {
    const std::string why = openWindowVideo();
    if (!why.empty()) return noWindow(why);
    onDisplayConnectionLost(saveAndEndOnLostDisplay);
  }

  // Two games on one data folder would each overwrite the other's progress:
  // the second one does not start. The lock goes with the process. It is
  // taken on a thread of its own, since a frozen disk must not keep the first
  // frame waiting; every write to the folder waits for its answer instead,
  // and a game that learns late that the folder is taken ends there.
  std::string dataDir = a.dataDir.empty() ? Platform::defaultDataDir() : a.dataDir;
  while (dataDir.size() > 1 && dataDir.back() == '/') dataDir.pop_back();
  const std::string busyLine =
      "glimmerfall: another game is running on the data folder " + dataDir + "; this one does not start\n";
  folder_lock::onLateBusy([busyLine] {
    std::fputs(busyLine.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(3);
  });
  folder_lock::start(dataDir + "/glimmerfall.lock");
  if (folder_lock::firstAnswer(kFolderLockWaitSeconds) == file_io::ProcessLock::Busy) {
    std::cerr << busyLine;
    return 3;
  }
  // Opened by the log's writer thread; the lines logged until it is open are
  // kept for it.
  Log::openFileSink(dataDir + "/glimmerfall.log");

  TestHostOptions o;
  o.headless = a.headless;
  o.assetsDir = a.assetsDir;
  o.dataDir = a.dataDir;
  o.tempDataDir = false;
  o.server = a.server;
  o.dt = a.dt;
  // Without --seed the run still has one seed, taken from the clock once.
  o.seed = a.seed ? *a.seed : static_cast<uint64_t>(DeviceClock::utcMillis());
  o.fakeClock = false;
  o.scriptedHttp = false;
  o.quietStderr = false;
  o.captureLogs = scripted;
  o.boot = false;
  TestHost host(o);
  // Made and written on first use when there is none yet: that write waits on
  // the disk here, not in the first frames.
  auto warmed = std::make_shared<std::promise<void>>();
  std::future<void> deviceIdReady = warmed->get_future();
  std::thread deviceIdWarmUp([warmed] {
    Platform::deviceId();
    warmed->set_value();
  });
  host.boot();
  if (!a.headless) {
    const Renderer* renderer = UiRuntime::renderer();
    if (renderer && renderer->kind() == RendererKind::Window) {
      // Once more, should opening the window have put SDL's own in its place.
      onDisplayConnectionLost(saveAndEndOnLostDisplay);
    } else {
      noWindow("the window could not be opened on the display (the log says why)");
      Platform::requestQuit(EXIT_FAILURE);
    }
  }

  int rc = 0;
  if (scripted) {
    ScriptRunner runner(host);
    if (!runner.runFile(a.script, std::cout)) {
      std::cerr << "glimmerfall: cannot read script " << a.script << "\n";
      rc = 1;
    }
  }
  if (a.frames) host.runFrames(static_cast<int>(*a.frames));
  if (a.seconds) host.runSeconds(*a.seconds);
  if (!scripted && !a.frames && !a.seconds) {
    if (a.headless) {
      host.runSeconds(1);
    } else {
      while (!host.quitRequested()) host.runFrames(1);
    }
  }
  if (!a.screenshot.empty() && !Runtime::get().screenshot(a.screenshot)) {
    std::cerr << "glimmerfall: screenshot not written: " << a.screenshot << "\n";
  }
  // The exit's handlers tear down what the warm-up may still be using (the
  // random source's locks): a short run waits for it, a disk that stays frozen
  // past the log's own wait leaves it be.
  if (deviceIdReady.wait_for(std::chrono::duration<double>(kLogExitWaitSeconds)) == std::future_status::ready) {
    deviceIdWarmUp.join();
  } else {
    deviceIdWarmUp.detach();
  }
  Log::closeFileSink();
  if (!a.headless) releaseWindowVideo();
  // A run that the game ended with a failure (a broken data set) says so.
  if (rc == 0) rc = Platform::exitStatus();
  return rc;
}

[[noreturn]] void endApp(int status) {
  if (GameHooks::get().finishWrites) GameHooks::get().finishWrites();
  Log::flush(kLogExitWaitSeconds);
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
#ifdef GLIMMER_EXIT_WITH_DESTRUCTORS
  std::exit(status);
#else
  std::_Exit(status);
#endif
}

}  // namespace eng
