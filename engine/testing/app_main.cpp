#include "engine/testing/app_main.hpp"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "engine/render/message_window.hpp"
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

// The one stderr line of a start that the data folder ends.
std::string folderRefusalLine(const std::string& dataDir, file_io::ProcessLock answer,
                              const std::string& reason) {
  if (answer == file_io::ProcessLock::Busy)
    return "glimmerfall: another game is running on the data folder " + dataDir +
           "; this one does not start\n";
  return "glimmerfall: the data folder " + dataDir + " cannot be read (" + reason +
         "); the game does not start over a save it cannot see; name another with --data-dir\n";
}

// Where no box can be shown (no display) the line already written is all.
// False when a quit signal closed it.
bool showFolderBox(const std::string& text) {
  return showMessageWindow("微光之境", text) != MessageWindowEnd::QuitSignal;
}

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
  return "Usage: glimmerfall [OPTION]...\n"
         "The idle action RPG Glimmerfall (texts in Chinese). Without options it opens\n"
         "in a window; there F11 or Alt+Enter switches full screen on and off.\n"
         "\n"
         "      --headless          run without a window\n"
         "      --script=FILE       run a test script, one command a line, then exit\n"
         "      --data-dir=DIR      data folder for saves, preferences and the log\n"
         "      --assets=DIR        the game's data (default: found from the binary's\n"
         "                          place; an install's ../share/games/glimmerfall)\n"
         "      --seed=N            seed of the random source\n"
         "      --dt=SECONDS        fixed frame time of headless runs: 0.0001 to 1\n"
         "                          (default 1/60)\n"
         "      --server=URL        game server address\n"
         "      --seconds=S         run S seconds, then exit\n"
         "      --frames=N          run N frames, then exit\n"
         "      --screenshot=FILE   write a PNG of the last frame before exiting\n"
         "  -h, --help              print this text and exit\n"
         "  -V, --version           print the version and exit\n"
         "A value follows its option after '=' or as the next argument.\n"
         "A headless run without --script, --seconds or --frames runs one second.\n"
         "\n"
         "Data folder: $XDG_DATA_HOME/glimmerfall, or ~/.local/share/glimmerfall when\n"
         "XDG_DATA_HOME is not set: the save, its backup, the preferences, the log.\n"
         "\n"
         "Environment:\n"
         "  XDG_DATA_HOME, HOME     where the data folder is (see above)\n"
         "  GLIMMER_ASSETS          the game's data, as --assets\n"
         "  GLIMMER_FONT            the font file to draw text with (default: the\n"
         "                          scalable CJK font fontconfig finds)\n"
         "  GLIMMER_BOX_DRAWN       a file each drawn message box writes its texts to\n"
         "                          (and FILE.png its picture)\n"
         "  GLIMMER_DRAW_SHORTCUTS  0: draw every frame the long way (to compare)\n"
         "  GLIMMER_TEXT_ATLAS      0: draw text without the glyph atlas\n"
         "  GLIMMER_TEXT_LAYOUT_CACHE\n"
         "                          0: lay text out anew each frame\n"
         "  GLIMMER_SDL_LIBRARY, GLIMMER_TTF_LIBRARY, GLIMMER_IMAGE_LIBRARY,\n"
         "  GLIMMER_FONTCONFIG_LIBRARY, GLIMMER_MIXER_LIBRARY, GLIMMER_CURL_LIBRARY\n"
         "                          the library file to open instead of the system's\n"
         "  GLIMMER_LOCAL_AD_FAIL   load or play: the stand-in rewarded video fails so\n"
         "  no_proxy, NO_PROXY      hosts reached without the proxy, besides this machine\n"
         "\n"
         "Exit status:\n"
         "  0  the game ended normally\n"
         "  1  its data cannot be found or read, a script cannot be read, or there is\n"
         "     no usable display\n"
         "  2  bad options\n"
         "  3  another game already runs on the data folder\n";
}

bool parseAppArgs(const std::vector<std::string>& args, AppArgs& out, std::string& error) {
  enum class Kind { Flag, Text, Number, Whole };
  struct Option {
    const char* name;
    char shortName;
    Kind kind;
  };
  static constexpr Option kOptions[] = {
      {"headless", 0, Kind::Flag},    {"help", 'h', Kind::Flag},       {"version", 'V', Kind::Flag},
      {"script", 0, Kind::Text},      {"data-dir", 0, Kind::Text},     {"assets", 0, Kind::Text},
      {"server", 0, Kind::Text},      {"screenshot", 0, Kind::Text},   {"seed", 0, Kind::Whole},
      {"dt", 0, Kind::Number},        {"seconds", 0, Kind::Number},    {"frames", 0, Kind::Whole},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const Option* opt = nullptr;
    std::optional<std::string> inlineValue;
    std::string shown;
    if (a.size() > 2 && a.starts_with("--")) {
      const size_t eq = a.find('=');
      const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      if (eq != std::string::npos) inlineValue = a.substr(eq + 1);
      for (const Option& o : kOptions)
        if (name == o.name) opt = &o;
      shown = "--" + name;
      if (!opt) {
        error = "unrecognized option '" + shown + "'";
        return false;
      }
    } else if (a.size() == 2 && a[0] == '-' && a[1] != '-') {
      for (const Option& o : kOptions)
        if (o.shortName == a[1]) opt = &o;
      shown = a;
      if (!opt) {
        error = "invalid option -- '" + a.substr(1) + "'";
        return false;
      }
    } else {
      error = (a.starts_with("-") ? "unrecognized option '" : "unexpected argument '") + a + "'";
      return false;
    }
    if (opt->kind == Kind::Flag) {
      if (inlineValue) {
        error = "option '" + shown + "' doesn't allow an argument";
        return false;
      }
      const std::string_view n = opt->name;
      if (n == "headless") out.headless = true;
      if (n == "help") out.help = true;
      if (n == "version") out.version = true;
      continue;
    }
    std::string v;
    if (inlineValue) {
      v = *inlineValue;
    } else if (i + 1 < args.size()) {
      v = args[++i];
    } else {
      error = "option '" + shown + "' requires an argument";
      return false;
    }
    const std::string_view n = opt->name;
    if (opt->kind == Kind::Text) {
      if (n == "script") out.script = v;
      if (n == "data-dir") out.dataDir = v;
      if (n == "assets") out.assetsDir = v;
      if (n == "server") out.server = v;
      if (n == "screenshot") out.screenshot = v;
      continue;
    }
    double d = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(d) || d < 0 ||
        (opt->kind == Kind::Whole && d != std::floor(d))) {
      error = shown + ": not a valid number: " + v;
      return false;
    }
    if (n == "seed") {
      out.seed = static_cast<unsigned long long>(d);
    } else if (n == "dt") {
      // Below a tenth of a millisecond a second of frames never ends (a
      // value as small as 1e-50 is 0 as a float).
      if (d < kSmallestDt || d > kLargestDt) {
        error = "--dt must be 0.0001 to 1 second";
        return false;
      }
      out.dt = static_cast<float>(d);
    } else if (n == "seconds") {
      out.seconds = static_cast<float>(d);
    } else if (n == "frames") {
      out.frames = static_cast<long>(d);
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
    std::cerr << "glimmerfall: " << error << "\nTry 'glimmerfall --help' for more information.\n";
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
  // and a game that learns late that the folder is taken ends there. A folder
  // that cannot be made or read is no new game either: its save may be there,
  // unseen, and the first save would go over it.
  std::string dataDir = a.dataDir.empty() ? Platform::defaultDataDir() : a.dataDir;
  while (dataDir.size() > 1 && dataDir.back() == '/') dataDir.pop_back();
  // A player's start has no other way to hear of it; a test run never waits
  // on a box.
  const bool boxes = !a.headless && !scripted;
  folder_lock::onLateRefusal([dataDir](file_io::ProcessLock answer) {
    const std::string line = folderRefusalLine(dataDir, answer, folder_lock::firstReason());
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(answer == file_io::ProcessLock::Busy ? 3 : 1);
  });
  folder_lock::start(dataDir);
  const auto answer = folder_lock::firstAnswer(kFolderLockWaitSeconds);
  if (answer == file_io::ProcessLock::Busy || answer == file_io::ProcessLock::Unreadable) {
    const std::string reason = folder_lock::firstReason();
    std::cerr << folderRefusalLine(dataDir, *answer, reason);
    std::cerr.flush();
    if (boxes) {
      showFolderBox(answer == file_io::ProcessLock::Busy
                        ? "另一个游戏正在使用存档文件夹：\n" + dataDir + "\n请先关闭它，再启动本游戏。"
                        : "无法读取存档文件夹：\n" + dataDir + "\n（" + reason +
                              "）\n看不到存档时游戏不会开始，以免新游戏覆盖原有进度。");
    }
    return answer == file_io::ProcessLock::Busy ? 3 : 1;
  }
  const bool writable = answer != file_io::ProcessLock::Held || ::access(dataDir.c_str(), W_OK) == 0;
  const int unwritableCause = errno;
  // Opened by the log's writer thread; the lines logged until it is open are
  // kept for it.
  Log::openFileSink(dataDir + "/glimmerfall.log");
  if (!writable) {
    Log::error("data folder: " + dataDir + " cannot be written (" + std::strerror(unwritableCause) +
               "); this run's progress is not saved");
    // A logout while the box stands ends the run there.
    if (boxes && !showFolderBox("无法写入存档文件夹：\n" + dataDir + "\n本次游戏的进度将无法保存。")) {
      Log::closeFileSink();
      releaseWindowVideo();
      return 0;
    }
  }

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
  Platform::expectDeviceIdWarmUp();
  std::thread deviceIdWarmUp([warmed] {
    Platform::warmDeviceId();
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
  if (deviceIdReady.wait_for(std::chrono::duration<double>(kLogExitWaitSeconds)) ==
      std::future_status::ready) {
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
