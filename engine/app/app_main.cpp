#include "engine/app/app_main.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "engine/app/run_loop.hpp"
#include "engine/core/device_clock.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/folder_lock.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/process_start.hpp"
#include "engine/platform/reason_text.hpp"
#include "engine/platform/sdks.hpp"
#include "engine/render/display_check.hpp"
#include "engine/render/message_window.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/resources/assets_dir.hpp"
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

// What one phase hands on to the next.
struct AppRun {
  AppArgs args;
  bool scripted = false;
  // A player's start has no other way to hear of a refusal; a test run never
  // waits on a box.
  bool boxes = false;
  std::string dataDir;
  // A --script run's session on the loop.
  std::unique_ptr<ScriptSession> script;
};

// A phase's answer: nothing to go on, or the status the run ends with.
using Outcome = std::optional<int>;

// The one stderr line of a start that the data folder ends.
std::string folderRefusalLine(const std::string& dataDir, file_io::ProcessLock answer,
                              const std::string& reason) {
  if (answer == file_io::ProcessLock::Busy)
    return "glimmerfall: another game is running on the data folder " + dataDir +
           "; this one does not start\n";
  return "glimmerfall: the data folder " + dataDir + " cannot be read (" + reason +
         "); the game does not start over a save it cannot see; name another with --data-dir\n";
}

// Nothing at all at the folder's name, and every folder above it readable: a
// folder that cannot be made there hides no save.
bool nothingAt(const std::string& dataDir) {
  struct stat st;
  return ::lstat(dataDir.c_str(), &st) != 0 && errno == ENOENT;
}

std::string cannotBeMadeLine(const std::string& dataDir, const std::string& reason) {
  return "data folder: " + dataDir + " cannot be made (" + reason +
         "); nothing was there, and this run's progress is not saved";
}

// Where no box can be shown (no display) the line already written is all.
// False when a quit signal closed it.
bool showFolderBox(const std::string& text) {
  return showMessageWindow("微光之境", text) != MessageWindowEnd::QuitSignal;
}

// A window nobody can see would play on unseen and keep the folder's lock.
int noWindow(const std::string& why) {
  std::cerr << "glimmerfall: no window can be shown: " << why
            << "; start with --headless to run without one\n";
  return 1;
}

// Xlib would end the process in the middle of a frame, and the exit's
// handlers would tear down the scene under it: the game saves here and ends
// without them.
void endOnLostDisplay(const std::string& what) {
  Log::error(what + "; the game saves and ends");
  Engine::get().deliverQuitNow();
  endApp(1, EndPoint::MidFrame);
}

// Made and written on first use when there is none yet: that write waits on
// the disk on a thread of its own, not in the first frames. It starts once the
// platform state is reset and the data folder set, so that no reset drops its
// answer and leaves the first screens to make the identifier themselves.
class DeviceIdWarmUp {
 public:
  void start() {
    auto warmed = std::make_shared<std::promise<void>>();
    ready_ = warmed->get_future();
    Platform::expectDeviceIdWarmUp();
    thread_ = std::thread([warmed] {
      Platform::warmDeviceId();
      warmed->set_value();
    });
  }
  // The exit's handlers tear down what the warm-up may still be using (the
  // random source's locks): a short run waits for it, a disk that stays
  // frozen past the log's own wait leaves it be.
  void finish() {
    if (!thread_.joinable()) return;
    if (ready_.wait_for(std::chrono::duration<double>(kLogExitWaitSeconds)) == std::future_status::ready) {
      thread_.join();
    } else {
      thread_.detach();
    }
  }

 private:
  std::future<void> ready_;
  std::thread thread_;
};

DeviceIdWarmUp& deviceIdWarmUp() {
  static DeviceIdWarmUp warmUp;
  return warmUp;
}

// Set up the process: descriptors 0-2 exist, and a reader of the output
// that goes away ends nothing.
void setUpProcess() {
  process_start::ensureStandardDescriptors();
  process_start::ignoreBrokenPipes();
}

// --help's or --version's text on stdout. A text that did not get out (a
// full disk, a closed pipe) is a failure, said on stderr.
int printed(const std::string& text) {
  errno = 0;
  std::cout << text;
  std::cout.flush();
  const int cause = errno;
  if (std::cout) return 0;
  std::cerr << "glimmerfall: write error: " << std::strerror(cause != 0 ? cause : EIO) << "\n";
  return 1;
}

// Read the options, and what they leave to find (the assets folder, the data
// folder); --help and --version answer here.
Outcome readOptions(int argc, char** argv, AppRun& run) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  AppArgs& a = run.args;
  if (!parseAppArgs(args, a, error)) {
    std::cerr << "glimmerfall: " << error << "\nTry 'glimmerfall --help' for more information.\n";
    return 2;
  }
  if (a.help) return printed(appUsage());
  if (a.version) return printed(std::string("glimmerfall ") + glimmer_settings::kVersion + "\n");
  if (a.assetsDir.empty()) {
    a.assetsDir = findAssetsDir();
    if (a.assetsDir.empty()) {
      std::string looked;
      for (const std::string& dir : assetsDirCandidates()) looked += (looked.empty() ? "" : ", ") + dir;
      std::cerr << "glimmerfall: no assets folder (with Scenes/) in " << looked
                << "; name one with --assets DIR\n";
      return 1;
    }
  } else if (std::error_code ec;
             !std::filesystem::is_directory(std::filesystem::path(a.assetsDir) / "Scenes", ec)) {
    // Without its scenes the game would run on in a blank window.
    std::cerr << "glimmerfall: the assets folder " << a.assetsDir
              << " named by --assets has no Scenes/ folder; name the folder of the game's data\n";
    return 1;
  }
  run.scripted = !a.script.empty();
  run.boxes = !a.headless && !run.scripted;
  run.dataDir = a.dataDir.empty() ? Platform::defaultDataDir() : a.dataDir;
  while (run.dataDir.size() > 1 && run.dataDir.back() == '/') run.dataDir.pop_back();
  Log::setBuiltApp(!run.scripted);
  // The lock's lines come before the data folder's log file can open.
  Log::holdLinesForFile();
  process_start::catchQuitSignals();
  return std::nullopt;
}

// Open the display, or not: a headless run has none.
Outcome openDisplay(const AppRun& run) {
  if (run.args.headless) return std::nullopt;
  const std::string why = openWindowVideo();
  if (!why.empty()) return noWindow(why);
  onDisplayConnectionLost(endOnLostDisplay);
  return std::nullopt;
}

// Take the data folder. Two games on one data folder would each overwrite the
// other's progress: the second one does not start. The lock goes with the
// process. It is taken on a thread of its own, since a frozen disk must not
// keep the first frame waiting; every write to the folder waits for its
// answer instead, and a game that learns late that the folder is taken ends
// there. A folder that cannot be made or read is no new game either: its save
// may be there, unseen, and the first save would go over it.
Outcome takeDataFolder(const AppRun& run) {
  const std::string& dataDir = run.dataDir;
  folder_lock::onLateRefusal([dataDir](file_io::ProcessLock answer) {
    if (answer == file_io::ProcessLock::Unreadable && nothingAt(dataDir)) {
      folder_lock::endSaving();
      Log::error(cannotBeMadeLine(dataDir, folder_lock::firstReason()));
      return;
    }
    const std::string line = folderRefusalLine(dataDir, answer, folder_lock::firstReason());
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(answer == file_io::ProcessLock::Busy ? 3 : 1);
  });
  folder_lock::start(dataDir);
  const auto answer = folder_lock::firstAnswer(kFolderLockWaitSeconds);
  const std::string reason = folder_lock::firstReason();
  const std::string reasonShown = reasonInChinese(folder_lock::firstError());
  const bool cannotBeMade = answer == file_io::ProcessLock::Unreadable && nothingAt(dataDir);
  if (answer == file_io::ProcessLock::Busy || (answer == file_io::ProcessLock::Unreadable && !cannotBeMade)) {
    std::cerr << folderRefusalLine(dataDir, *answer, reason);
    std::cerr.flush();
    if (run.boxes) {
      showFolderBox(answer == file_io::ProcessLock::Busy
                        ? "另一个游戏正在使用存档文件夹：\n" + dataDir + "\n请先关闭它，再启动本游戏。"
                        : "无法读取存档文件夹：\n" + dataDir + "\n（" + reasonShown +
                              "）\n看不到存档时游戏不会开始，以免新游戏覆盖原有进度。");
    }
    return answer == file_io::ProcessLock::Busy ? 3 : 1;
  }
  const bool writable = answer != file_io::ProcessLock::Held || ::access(dataDir.c_str(), W_OK) == 0;
  const int unwritableCause = errno;
  if (cannotBeMade || !writable) {
    // One line says it: the lock, the log file, the identifier and the saves
    // that fail for the same cause say nothing more.
    folder_lock::endSaving();
    Log::keepNoFile();
    // A logout while one of these boxes stands ends the run there.
    if (cannotBeMade) {
      Log::error(cannotBeMadeLine(dataDir, reason));
      if (run.boxes && !showFolderBox("无法创建存档文件夹：\n" + dataDir + "\n（" + reasonShown +
                                      "）\n本次游戏的进度将无法保存。"))
        return 0;
    } else {
      Log::error("data folder: " + dataDir + " cannot be written (" + std::strerror(unwritableCause) +
                 "); this run's progress is not saved");
      if (run.boxes && !showFolderBox("无法写入存档文件夹：\n" + dataDir + "\n（" +
                                      reasonInChinese(unwritableCause) + "）\n本次游戏的进度将无法保存。"))
        return 0;
    }
    return std::nullopt;
  }
  // Opened by the log's writer thread; the lines logged until it is open are
  // kept for it. It and its rotation are made in the folder locked.
  Log::openFileSink(
      dataDir + "/glimmerfall.log", kLogFileRotateBytes,
      std::string("glimmerfall ") + glimmer_settings::kVersion + " starts, data folder " + dataDir,
      folder_lock::heldFolderCopy());
  return std::nullopt;
}

RunOptions runOptions(const AppArgs& a) {
  RunOptions o;
  o.headless = a.headless;
  o.assetsDir = a.assetsDir;
  o.dataDir = a.dataDir;
  o.server = a.server;
  o.dt = a.dt;
  // A window given --dt steps by it, as a headless run does.
  o.fixedStep = !a.headless && a.dtGiven;
  // Without --seed the run still has one seed, taken from the clock once.
  o.seed = a.seed ? *a.seed : static_cast<uint64_t>(DeviceClock::utcMillis());
  // A replay (--start-time, which comes with --seed and --dt) keeps to its
  // own clock: the start given, moved only by the frames it runs, in a fixed
  // zone (UTC+8), so that neither when nor where it runs changes what it does,
  // headless or in a window. Any other run keeps the device's clock and zone.
  if (a.startTime) {
    o.fakeClockMillis = *a.startTime * 1000;
    o.zoneOffsetSeconds = 8 * 3600;
  }
  o.platformReady = [] { deviceIdWarmUp().start(); };
  return o;
}

// Where no font has Chinese the game's words are boxes: the player is told so
// in words the fonts there draw (English, and Chinese in pinyin), with the
// package that brings the game's font, and the game plays on.
constexpr const char* kNoChineseFontText =
    "No font for Chinese text is installed: the game's words show as boxes.\n"
    "Méiyǒu zhōngwén zìtǐ: yóuxì de wénzì xiǎnshì wéi fāngkuài.\n\n"
    "Install / ānzhuāng:\n"
    "sudo apt install fonts-wqy-microhei\n\n"
    "The game plays on; numbers and Latin letters still read.\n"
    "Yóuxì jìxù; shùzì hé lādīng zìmǔ zhàocháng xiǎnshì.";

void sayWhenNoChineseFont(const AppRun& run) {
  if (!run.boxes) return;
  const auto* window = dynamic_cast<const SdlRenderer*>(UiRuntime::renderer());
  if (!window || window->kind() != RendererKind::Window || !window->lacksChineseFont()) return;
  if (showMessageWindow("Glimmerfall", kNoChineseFontText) == MessageWindowEnd::QuitSignal)
    Platform::requestQuit(EXIT_SUCCESS);
}

// Boot: the engine and the game's first scene, with the identifier warming
// up beside it; a script's session hears the boot. A window run whose window
// did not open ends.
void boot(AppRun& run, const RunOptions& options) {
  // The platform's own stand-ins (the rewarded video reads GLIMMER_LOCAL_AD_FAIL).
  Sdks::reset();
  if (run.scripted && GameHooks::get().scriptSession) run.script = GameHooks::get().scriptSession(options);
  Runtime::get().boot(options);
  if (run.args.headless) return;
  const Renderer* renderer = UiRuntime::renderer();
  if (renderer && renderer->kind() == RendererKind::Window) {
    // Once more, should opening the window have put SDL's own in its place.
    onDisplayConnectionLost(endOnLostDisplay);
    sayWhenNoChineseFont(run);
  } else {
    noWindow("the window could not be opened on the display (the log says why)");
    Platform::requestQuit(EXIT_FAILURE);
  }
}

// Run: the script, the frames or seconds asked for, or play until the quit.
int play(const AppRun& run) {
  const AppArgs& a = run.args;
  Runtime& loop = Runtime::get();
  int rc = 0;
  if (run.scripted) {
    if (!run.script || !run.script->runFile(a.script, std::cout)) {
      std::cerr << "glimmerfall: cannot read script " << a.script << "\n";
      rc = 1;
    }
  }
  if (a.frames) loop.runFrames(static_cast<int>(*a.frames));
  if (a.seconds) loop.runSeconds(*a.seconds);
  if (!run.scripted && !a.frames && !a.seconds) {
    if (a.headless) {
      loop.runSeconds(1);
    } else {
      while (!loop.quitRequested()) loop.runFrames(1);
    }
  }
  if (!a.screenshot.empty() && !loop.screenshot(a.screenshot)) {
    std::cerr << "glimmerfall: screenshot not written: " << a.screenshot << "\n";
  }
  return rc;
}

// What the run leaves open closes; the status is the run's, or the game's
// own failure (a broken data set).
int closeRun(const AppRun& run, int rc) {
  deviceIdWarmUp().finish();
  Log::closeFileSink();
  if (!run.args.headless) releaseWindowVideo();
  return rc == 0 ? Platform::exitStatus() : rc;
}

// Shut down: the scene goes and the game finishes its writes.
void shutDown(AppRun& run) {
  run.script.reset();
  Runtime::get().shutdown();
}

}  // namespace

int runApp(int argc, char** argv) {
  setUpProcess();
  AppRun run;
  if (const Outcome end = readOptions(argc, argv, run)) return *end;
  if (const Outcome end = openDisplay(run)) return *end;
  if (const Outcome end = takeDataFolder(run)) return *end;
  boot(run, runOptions(run.args));
  const int rc = play(run);
  // From here the run only closes what it opened; should that hang (a display
  // that never answers), the watchdog ends the process.
  process_start::teardownBegins(rc == 0 ? Platform::exitStatus() : rc);
  const int status = closeRun(run, rc);
  shutDown(run);
  process_start::teardownEnded();
  return status;
}

[[noreturn]] void endApp(int status, EndPoint from) {
  // An identifier half written would leave its temporary file behind.
  deviceIdWarmUp().finish();
  if (GameHooks::get().finishWrites) GameHooks::get().finishWrites();
  Log::flush(kLogExitWaitSeconds);
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
#ifdef GLIMMER_EXIT_WITH_DESTRUCTORS
  if (from == EndPoint::AfterRun) std::exit(status);
#else
  (void)from;
#endif
  std::_Exit(status);
}

}  // namespace eng
