// How the game binary ends when it is told to or cannot go on: a quit signal
// or a lost display make the quit save; a run that could show no window, or
// lacks its first screens, says so and ends with status 1; a start with
// closed standard descriptors writes its log lines nowhere but the log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/platform/platform.hpp"
#include "game/masterdata/game_const.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/game_clock.hpp"
#include "game/shell/singleton.hpp"
#include "shell_test_support.hpp"
#include "support/dejavu_only.hpp"
#include "support/game_process.hpp"
#include "support/xvfb.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// A scratch folder of its own for each test.
class Scratch {
 public:
  explicit Scratch(const std::string& name)
      : dir_(fs::temp_directory_path() / ("glimmer-run-end-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path operator/(const std::string& name) const { return dir_ / name; }
  std::string data() const { return (dir_ / "data").string(); }
  std::string log() const { return readAll(dir_ / "data" / "glimmerfall.log"); }
  // A script that enters the lobby and then plays on for a long while.
  std::string lobbyScript() const {
    const fs::path p = dir_ / "lobby.txt";
    std::ofstream(p) << "frames 60\npress @UIStart/ContentRoot/StartGameBtn\nseconds 100000\n";
    return p.string();
  }

 private:
  fs::path dir_;
};

// A data folder that cannot be made: under /sys for the superuser, who may
// make one anywhere else, otherwise under a folder without write rights
// (given them back at the end, so that the scratch folder goes).
struct UnmakeableFolder {
  explicit UnmakeableFolder(const Scratch& s)
      : root(::geteuid() == 0), parent(root ? fs::path("/sys") : s / "locked") {
    if (!root) {
      fs::create_directories(parent);
      fs::permissions(parent, fs::perms::owner_read | fs::perms::owner_exec);
    }
    data = (parent / ("glimmer-" + std::to_string(::getpid())) / "data").string();
  }
  ~UnmakeableFolder() {
    std::error_code ec;
    if (!root) fs::permissions(parent, fs::perms::owner_all, ec);
  }
  bool root;
  fs::path parent;
  std::string data;
};

using test_game::GameLaunch;
using Game = test_game::GameProcess;

// Waits until the game has entered the lobby and saved there.
bool waitForLobbySave(Game& game, const Scratch& s, double seconds) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  const fs::path slot = fs::path(s.data()) / GameConst::SavePath;
  while (game.running() && Clock::now() < until) {
    if (fs::exists(slot) && s.log().find("LobbyScene onEnter") != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// When the player the data folder's slot holds was saved, by the game's clock;
// none when the game cannot read the slot.
std::optional<int> savedAt(const std::string& data) {
  eng::Log::setStderrEnabled(false);
  eng::Platform::resetForTests();
  eng::Platform::setDataDir(data);
  ReleaseAllSingletons();
  gameClockState().reset();
  DataManager& dm = DataManager::Instance();
  dm.Init();
  std::optional<int> out;
  if (dm.lastLoadResult() == DataManager::LoadResult::Loaded) out = dm.player->last_save_time;
  ReleaseAllSingletons();
  eng::Platform::resetForTests();
  eng::Log::setStderrEnabled(true);
  return out;
}

// Now, as a file written now may be stamped: the kernel stamps files from a
// clock that moves a tick at a time, a few milliseconds behind.
fs::file_time_type fileClockNow() { return fs::file_time_type::clock::now() - std::chrono::milliseconds(50); }

// What a sanitized build prints when it finds a fault.
bool sanitizerSpoke(const std::string& text) {
  return text.find("Sanitizer") != std::string::npos || text.find("runtime error:") != std::string::npos;
}

// The line the save writer logs once the save that the quit asked for is on
// the disk.
constexpr const char* kQuitSaveWritten = "save data: the quit save is written";

// The log says the quit save was written, once, after `after` (the line that
// began the quit).
void expectQuitSaveAfter(const std::string& log, const std::string& after) {
  EXPECT_EQ(countOf(log, kQuitSaveWritten), 1) << log;
  const size_t began = log.find(after);
  ASSERT_NE(began, std::string::npos) << log;
  EXPECT_GT(log.find(kQuitSaveWritten), began) << log;
}

TEST(RunEnd, AQuitSignalMakesTheQuitSaveAndEndsWithStatusZero) {
  REQUIRE_GAME_DATA();
  const struct {
    int sig;
    const char* name;
  } cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s(std::string("signal-") + c.name);
    Game game({.args = {"--headless", "--data-dir", s.data(), "--script", s.lobbyScript()},
               .stderrFile = s / "stderr"});
    ASSERT_TRUE(waitForLobbySave(game, s, 60)) << s.log();
    const auto signalled = fileClockNow();
    ASSERT_TRUE(game.signal(c.sig));
    EXPECT_EQ(game.wait(30), 0);
    const std::string log = s.log();
    EXPECT_EQ(countOf(log, std::string(c.name) + ": the game saves and quits"), 1) << log;
    EXPECT_EQ(countOf(log, "OnApplicationQuit"), 1) << log;
    // A headless run saves every few milliseconds as it plays: only the
    // writer's word tells the quit's own save from those.
    expectQuitSaveAfter(log, std::string(c.name) + ": the game saves and quits");
    EXPECT_GT(fs::last_write_time(fs::path(s.data()) / GameConst::SavePath), signalled)
        << "the slot was written after the signal";
    EXPECT_TRUE(savedAt(s.data()).has_value()) << "and the game reads it";
    EXPECT_FALSE(sanitizerSpoke(readAll(s / "stderr")));
  }
}

// The X server of the game's window stops while the game plays in the lobby.
TEST(RunEnd, ALostDisplayMakesTheQuitSaveAndEndsWithStatusOne) {
  REQUIRE_GAME_DATA();
  if (!test_x::haveTools("Xvfb")) GTEST_SKIP() << "no Xvfb on this machine";
  Scratch s("display");
  test_x::Xvfb server("1280x1024x24");
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";

  Game game({.args = {"--data-dir", s.data(), "--script", s.lobbyScript()},
             .display = server.display(),
             .stderrFile = s / "stderr"});
  const bool inLobby = waitForLobbySave(game, s, 60);
  const auto stopped = fileClockNow();
  server.stop(SIGKILL);
  ASSERT_TRUE(inLobby) << s.log() << readAll(s / "stderr");
  EXPECT_EQ(game.wait(30), 1);
  const std::string err = readAll(s / "stderr"), log = s.log();
  const std::string line = "the connection to the display was lost; the game saves and ends";
  EXPECT_EQ(countOf(err, line), 1) << err;
  EXPECT_EQ(countOf(log, line), 1) << log;
  EXPECT_EQ(countOf(log, "OnApplicationQuit"), 1) << log;
  expectQuitSaveAfter(log, line);
  EXPECT_FALSE(sanitizerSpoke(err)) << err;
  EXPECT_GT(fs::last_write_time(fs::path(s.data()) / GameConst::SavePath), stopped)
      << "the slot was written after the display went";
  EXPECT_TRUE(savedAt(s.data()).has_value()) << "and the game reads it";
}

// Another X client destroys the game's window while it plays in the lobby:
// the game's next request on it fails with BadWindow or BadDrawable.
TEST(RunEnd, AWindowDestroyedByAnotherProgramMakesTheQuitSaveAndEndsWithStatusOne) {
  REQUIRE_GAME_DATA();
  if (!test_x::haveTools("Xvfb xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  Scratch s("destroyed");
  test_x::Xvfb server("1280x1024x24");
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  Game game({.args = {"--data-dir", s.data(), "--script", s.lobbyScript()},
             .display = server.display(),
             .stderrFile = s / "stderr"});
  ASSERT_TRUE(waitForLobbySave(game, s, 60)) << s.log() << readAll(s / "stderr");
  const std::string xdotool = "DISPLAY=" + server.display() + " xdotool ";
  std::istringstream ids(server.run("xdotool search --pid " + std::to_string(game.pid())));
  std::string window;
  ASSERT_TRUE(ids >> window) << "no window of the game on the display";
  const auto destroyed = fileClockNow();
  ASSERT_EQ(std::system((xdotool + "windowclose " + window + " >/dev/null 2>&1").c_str()), 0);
  EXPECT_EQ(game.wait(30), 1);
  const std::string err = readAll(s / "stderr"), log = s.log();
  const std::string line = "the game's window is gone from the display (";
  EXPECT_EQ(countOf(err, line), 1) << err;
  EXPECT_EQ(countOf(log, line), 1) << log;
  EXPECT_NE(log.find("); the game saves and ends"), std::string::npos) << log;
  EXPECT_EQ(countOf(log, "OnApplicationQuit"), 1) << log;
  expectQuitSaveAfter(log, line);
  EXPECT_FALSE(sanitizerSpoke(err)) << err;
  EXPECT_GT(fs::last_write_time(fs::path(s.data()) / GameConst::SavePath), destroyed)
      << "the slot was written after the window went";
  EXPECT_TRUE(savedAt(s.data()).has_value()) << "and the game reads it";
}

// A closing terminal sends SIGHUP twice with a SIGCONT between (bash forwards
// one, the kernel sends one); a session that stops sends SIGTERM, then
// SIGHUP. Each pair is one request to quit: one quit save, status 0.
TEST(RunEnd, SignalsSentTogetherAreOneRequestToQuit) {
  REQUIRE_GAME_DATA();
  const struct {
    const char* what;
    std::vector<int> signals;
  } cases[] = {
      {"HUP CONT HUP", {SIGHUP, SIGCONT, SIGHUP}},
      {"TERM HUP", {SIGTERM, SIGHUP}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch s("pair");
    // A window run (on the driver asked for by name, so that no display is
    // needed), paced as a player's.
    Game game(
        {.args = {"--data-dir", s.data(), "--script", s.lobbyScript()},
         .env = {{"DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}},
         .stderrFile = s / "stderr"});
    ASSERT_TRUE(waitForLobbySave(game, s, 60)) << s.log() << readAll(s / "stderr");
    for (size_t i = 0; i < c.signals.size(); ++i) {
      if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ASSERT_TRUE(game.signal(c.signals[i]));
    }
    EXPECT_EQ(game.wait(30), 0) << readAll(s / "stderr");
    const std::string log = s.log();
    // Both pending at once (a busy machine), the kernel hands over SIGHUP
    // first: whichever comes first begins the quit.
    const std::string began = ": the game saves and quits";
    EXPECT_EQ(countOf(log, began), 1) << log;
    EXPECT_EQ(countOf(log, "OnApplicationQuit"), 1) << log;
    expectQuitSaveAfter(log, began);
    EXPECT_TRUE(savedAt(s.data()).has_value());
  }
}

// The frame loop stuck in one frame (held 10 s by the script's stall): the
// first SIGINT is not taken up, the same one 2.5 s later ends the process at
// once, and the slot is the last save written before, whole.
TEST(RunEnd, TheSameSignalAgainEndsAGameWhoseFrameDoesNotReturn) {
  REQUIRE_GAME_DATA();
  Scratch s("stuck");
  const fs::path script = s / "stuck.txt";
  std::ofstream(script)
      << "frames 60\npress @UIStart/ContentRoot/StartGameBtn\nseconds 12\nstall 10\nseconds 100000\n";
  Game game({.args = {"--headless", "--data-dir", s.data(), "--script", script.string()},
             .stderrFile = s / "stderr"});
  const auto until = Clock::now() + std::chrono::seconds(60);
  while (game.running() && Clock::now() < until &&
         s.log().find("stall: this frame is held") == std::string::npos)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(game.running()) << readAll(s / "stderr");
  ASSERT_NE(s.log().find("LobbyScene onEnter"), std::string::npos) << s.log();
  // A save the writer had in hand as the frame stopped lands first.
  const fs::path slotPath = fs::path(s.data()) / GameConst::SavePath;
  std::string slot = readAll(slotPath);
  for (std::string now;; slot = now) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if ((now = readAll(slotPath)) == slot) break;
  }
  const std::optional<int> before = savedAt(s.data());
  ASSERT_TRUE(before.has_value()) << s.log();
  ASSERT_TRUE(game.signal(SIGINT));
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  ASSERT_TRUE(game.running()) << "one request waits for the frame loop for a while";
  const auto again = Clock::now();
  ASSERT_TRUE(game.signal(SIGINT));
  EXPECT_EQ(game.wait(5), 128 + SIGINT);
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - again).count(), 1.0) << "at once";
  const std::string log = s.log();
  EXPECT_EQ(log.find("the game saves and quits"), std::string::npos) << log;
  EXPECT_EQ(readAll(slotPath), slot) << "the slot as the last save left it";
  EXPECT_EQ(savedAt(s.data()), before);
  EXPECT_FALSE(sanitizerSpoke(readAll(s / "stderr")));
}

// A quit signal in a long frame (held 1.5 s by the script's stall), the
// process stopped in that frame (a job control stop, a debugger) and continued 4 s
// later: the time stopped is no time the frame loop had, so the request waits
// for the frame to end (the sleep that holds it, cut short by the stop, sleeps
// its rest after it), is taken up, and the quit saves.
TEST(RunEnd, AQuitSignalThenAStopOfFourSecondsStillMakesTheQuitSave) {
  REQUIRE_GAME_DATA();
  Scratch s("stopped");
  const fs::path script = s / "held.txt";
  std::ofstream(script)
      << "frames 60\npress @UIStart/ContentRoot/StartGameBtn\nseconds 12\nstall 1.5\nseconds 100000\n";
  Game game(
      {{"--headless", "--data-dir", s.data(), "--script", script.string()}, {}, {}, (s / "stderr").string()});
  const auto until = Clock::now() + std::chrono::seconds(60);
  while (game.running() && Clock::now() < until &&
         s.log().find("stall: this frame is held") == std::string::npos)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(game.running()) << readAll(s / "stderr");
  ASSERT_EQ(::kill(game.pid(), SIGTERM), 0);
  // Heard (a signal sent together with the stop is heard only after it).
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(::kill(game.pid(), SIGSTOP), 0);
  std::this_thread::sleep_for(std::chrono::seconds(4));
  ASSERT_EQ(::kill(game.pid(), SIGCONT), 0);
  EXPECT_EQ(game.wait(30), 0);
  const std::string err = readAll(s / "stderr");
  EXPECT_EQ(err.find("did not take up the request"), std::string::npos) << err;
  expectQuitSaveAfter(s.log(), "SIGTERM: the game saves and quits");
  EXPECT_TRUE(savedAt(s.data()).has_value());
  EXPECT_FALSE(sanitizerSpoke(err)) << err;
}

// `glimmerfall 2>&1 | head -1`: the reader takes one line and goes; the game
// plays on to its quit, saves and ends with status 0.
TEST(RunEnd, AReaderOfTheOutputThatGoesAwayEndsNothing) {
  REQUIRE_GAME_DATA();
  Scratch s("reader-gone");
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  GameLaunch launch{.args = {"--headless", "--data-dir", s.data(), "--script", s.lobbyScript()}};
  launch.outputFd = fds[1];
  // The game keeps no reading end of its own.
  launch.closed = {fds[0]};
  Game game(launch);
  ::close(fds[1]);
  std::string first;
  char ch;
  while (::read(fds[0], &ch, 1) == 1 && ch != '\n') first += ch;
  ::close(fds[0]);
  EXPECT_FALSE(first.empty());
  ASSERT_TRUE(waitForLobbySave(game, s, 60)) << s.log();
  ASSERT_TRUE(game.signal(SIGTERM));
  EXPECT_EQ(game.wait(30), 0);
  expectQuitSaveAfter(s.log(), "SIGTERM: the game saves and quits");
  EXPECT_TRUE(savedAt(s.data()).has_value());
}

TEST(RunEnd, AWindowRunWithNoWindowToShowSaysSoAndLeavesTheFolderFree) {
  REQUIRE_GAME_DATA();
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    std::string cause;
  } cases[] = {
      {"no display", {}, "SDL could only choose its offscreen video driver"},
      {"an SDL that lacks a function",
       {{"GLIMMER_SDL_LIBRARY", GLIMMER_TTF_STAND_IN}},
       "has no function SDL_"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch s("no-window");
    auto env = c.env;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
      env.emplace_back(name, std::nullopt);
    // As in a desktop session: without it the Wayland library prints a line of its own.
    env.emplace_back("XDG_RUNTIME_DIR", (s / "").string());
    Game game({.args = {"--data-dir", s.data(), "--frames", "600"}, .env = env, .stderrFile = s / "stderr"});
    EXPECT_EQ(game.wait(10), 1);
    EXPECT_LT(game.secondsTaken(), 2.0);
    const std::string err = readAll(s / "stderr");
    EXPECT_EQ(countOf(err, "\n"), 1) << err;
    EXPECT_NE(err.find(c.cause), std::string::npos) << err;
    EXPECT_NE(err.find("start with --headless"), std::string::npos) << err;
    Game headless({.args = {"--headless", "--data-dir", s.data(), "--frames", "5"}});
    EXPECT_EQ(headless.wait(30), 0) << "the folder is free for the next start";
  }
}

// A driver that shows nothing is what a run asked for by name still gets.
TEST(RunEnd, AWindowOnADriverAskedForByNameRuns) {
  REQUIRE_GAME_DATA();
  Scratch s("asked");
  Game game(
      {.args = {"--data-dir", s.data(), "--frames", "5"},
       .env = {{"DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}},
       .stderrFile = s / "stderr"});
  EXPECT_EQ(game.wait(60), 0) << readAll(s / "stderr");
}

// An assets folder a user names that holds no scenes would give a blank
// window: the start ends as when none is found, naming the folder.
TEST(RunEnd, AnAssetsFolderNamedWithoutScenesEndsTheStartNamingIt) {
  Scratch s("no-scenes");
  fs::create_directories(s / "assets" / "Images");
  const std::string assets = (s / "assets").string();
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    std::string line;
  } cases[] = {
      {"--assets",
       {"--headless", "--assets", assets, "--data-dir", s.data(), "--frames", "5"},
       {},
       "glimmerfall: the assets folder " + assets +
           " named by --assets has no Scenes/ folder; name the folder of the game's data\n"},
      {"GLIMMER_ASSETS",
       {"--headless", "--data-dir", s.data(), "--frames", "5"},
       {{"GLIMMER_ASSETS", assets}},
       "glimmerfall: no assets folder (with Scenes/) in " + assets + "; name one with --assets DIR\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Game game({.args = c.args, .env = c.env, .stderrFile = s / "stderr"});
    EXPECT_EQ(game.wait(30), 1);
    EXPECT_EQ(readAll(s / "stderr"), c.line);
    EXPECT_FALSE(fs::exists(s.data())) << "the data folder is not touched";
  }
}

// A data folder that does not exist and cannot be made hides no save (a HOME
// a guest may not write in): the run plays on unsaved and says so.
TEST(RunEnd, ADataFolderThatCannotBeMadeWhereNothingWasPlaysOnUnsaved) {
  REQUIRE_GAME_DATA();
  Scratch s("cannot-make");
  const UnmakeableFolder folder(s);
  const bool root = folder.root;
  const std::string& data = folder.data;
  Game game(
      {.args = {"--headless", "--data-dir", data, "--script", s.lobbyScript()}, .stderrFile = s / "stderr"});
  // The lobby reached, with its saves failing.
  const auto until = Clock::now() + std::chrono::seconds(60);
  while (game.running() && Clock::now() < until &&
         readAll(s / "stderr").find("LobbyScene onEnter") == std::string::npos)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(game.running()) << readAll(s / "stderr");
  game.signal(SIGTERM);
  EXPECT_EQ(game.wait(30), 0);
  const std::string err = readAll(s / "stderr");
  EXPECT_EQ(countOf(err, "data folder: " + data + " cannot be made (" +
                             (root ? "Operation not permitted" : "Permission denied") +
                             "); nothing was there, and this run's progress is not saved"),
            1)
      << err;
  EXPECT_EQ(err.find("cannot be read"), std::string::npos) << err;
  // The lock, the log file, the identifier and the saves, failing for the
  // same cause, say nothing that could contradict it.
  EXPECT_EQ(countOf(err, data), 1) << err;
  EXPECT_FALSE(fs::exists(data));
}

// Started from a desktop on a data folder that cannot be made, the game shows
// its box with the system's reason in Chinese; another program closing the
// box plays on as its OK would, in a window whose legacy names are UTF-8,
// and one line alone says that nothing is saved.
TEST(RunEnd, AfterABoxClosedByAnotherProgramTheGameWindowKeepsItsNamesWhole) {
  REQUIRE_GAME_DATA();
  if (!test_x::haveTools("Xvfb xdotool xprop")) GTEST_SKIP() << "needs Xvfb, xdotool and xprop";
  Scratch s("box-name");
  const UnmakeableFolder folder(s);
  const bool root = folder.root;
  const std::string& data = folder.data;
  test_x::Xvfb server("1280x1024x24");
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  Game game({.args = {"--data-dir", data},
             .env = {{"GLIMMER_BOX_DRAWN", (s / "box.txt").string()}},
             .display = server.display(),
             .stderrFile = s / "stderr"});
  const std::string pid = std::to_string(game.pid());
  auto windows = [&] { return server.run("xdotool search --pid " + pid); };
  std::string box;
  for (int i = 0; i < 2400 && game.running() && box.empty(); ++i) {
    if (fs::exists(s / "box.txt.png")) box = windows();
    if (box.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ASSERT_FALSE(box.empty()) << readAll(s / "stderr");
  box = box.substr(0, box.find('\n'));
  EXPECT_NE(readAll(s / "box.txt").find(root ? "（系统不允许此操作）" : "（没有访问权限）"),
            std::string::npos)
      << readAll(s / "box.txt");
  server.run("xdotool windowclose " + box);
  // The game's window, once its first scene has started (its renderer made).
  std::string window;
  for (int i = 0; i < 2400 && game.running() && window.empty(); ++i) {
    std::istringstream ids(readAll(s / "stderr").find("GameLaunch init") != std::string::npos ? windows()
                                                                                              : "");
    for (std::string id; ids >> id;)
      if (id != box) window = id;
    if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ASSERT_TRUE(game.running()) << "the game plays on once the box is gone\n" << readAll(s / "stderr");
  ASSERT_FALSE(window.empty()) << readAll(s / "stderr");
  const std::string name = server.run("xprop -id " + window + " WM_NAME WM_ICON_NAME");
  EXPECT_EQ(name, "WM_NAME(UTF8_STRING) = \"微光之境\"\nWM_ICON_NAME(UTF8_STRING) = \"微光之境\"\n");
  ASSERT_TRUE(game.signal(SIGTERM));
  EXPECT_EQ(game.wait(30), 0) << readAll(s / "stderr");
  const std::string err = readAll(s / "stderr");
  EXPECT_EQ(countOf(err, data), 1) << "one line for the one cause\n" << err;
  EXPECT_FALSE(sanitizerSpoke(err)) << err;
}

// A data folder that exists and cannot be written: without write rights, or
// for the superuser (who writes anywhere) marked immutable. Made writable
// again at the end, so that the scratch folder goes.
struct UnwritableFolder {
  explicit UnwritableFolder(const Scratch& s) : root(::geteuid() == 0), data(s.data()) {
    fs::create_directories(data);
    if (root) {
      made = test_x::haveTools("chattr") && std::system(("chattr +i " + data + " 2>/dev/null").c_str()) == 0;
    } else {
      fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
      made = true;
    }
  }
  ~UnwritableFolder() {
    std::error_code ec;
    if (root && made) {
      [[maybe_unused]] const int rc = std::system(("chattr -i " + data).c_str());
    }
    if (!root) fs::permissions(data, fs::perms::owner_all, ec);
  }
  bool root;
  bool made = false;
  std::string data;
};

// Fontconfig set up to find DejaVu Sans alone: no font for Chinese.
std::vector<std::pair<std::string, std::optional<std::string>>> onlyDejaVu(const Scratch& s) {
  return {{"FONTCONFIG_FILE", test_support::writeDejaVuOnlyFontconfig(s / "dejavu-only").string()}};
}

// Text of Xlib's own: its default handlers print it, and end the process.
bool xlibSpoke(const std::string& text) {
  return text.find("X Error") != std::string::npos || text.find("X_") != std::string::npos ||
         text.find("XIO") != std::string::npos || text.find("Xlib") != std::string::npos;
}

// On a desktop with a window manager, another program destroys a box the game
// plays on from (no font for Chinese; a data folder that cannot be written),
// and a logout's SIGTERM follows: the game ends with status 0, its windows
// closed without a word from Xlib, within a bound that only a hang passes.
TEST(RunEnd, AQuitAfterABoxClosedByAnotherProgramUnderAWindowManagerEndsClean) {
  REQUIRE_GAME_DATA();
  if (!test_x::haveTools("Xvfb xdotool xprop openbox"))
    GTEST_SKIP() << "needs Xvfb, xdotool, xprop and openbox";
  const bool haveDejaVu = fs::exists(test_support::kDejaVuSans);
  enum class BoxKind { NoChineseFont, CannotBeWritten };
  const struct {
    const char* what;
    BoxKind kind;
    const char* boxName;  // xdotool --name pattern
  } cases[] = {
      {"no font for Chinese", BoxKind::NoChineseFont, "^Glimmerfall$"},
      {"a data folder that cannot be written", BoxKind::CannotBeWritten, "^微光之境$"},
  };
  // The fault came in most runs, not all: a few runs each.
  constexpr int kRuns = 3;
  for (const auto& c : cases) {
    if (c.kind == BoxKind::NoChineseFont && !haveDejaVu) continue;
    for (int run = 0; run < kRuns; ++run) {
      SCOPED_TRACE(std::string(c.what) + ", run " + std::to_string(run + 1));
      Scratch s("box-closed");
      test_x::Xvfb server("1280x1024x24");
      ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
      test_x::WindowManager wm(server);
      ASSERT_TRUE(wm.running());
      std::vector<std::pair<std::string, std::optional<std::string>>> env = {
          {"GLIMMER_BOX_DRAWN", (s / "box.txt").string()}};
      std::optional<UnwritableFolder> folder;
      if (c.kind == BoxKind::NoChineseFont) {
        for (auto& e : onlyDejaVu(s)) env.push_back(e);
      } else {
        folder.emplace(s);
        if (!folder->made) GTEST_SKIP() << "no folder that cannot be written here (chattr +i refused)";
      }
      Game game({.args = {"--data-dir", s.data()},
                 .env = env,
                 .display = server.display(),
                 .stderrFile = s / "stderr"});
      const std::string pid = std::to_string(game.pid());
      std::string box;
      for (int i = 0; i < 2400 && game.running() && box.empty(); ++i) {
        if (fs::exists(s / "box.txt.png"))
          box = server.run("xdotool search --all --pid " + pid + " --name '" + c.boxName + "'");
        if (box.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
      ASSERT_FALSE(box.empty()) << readAll(s / "stderr");
      box = box.substr(0, box.find('\n'));
      server.run("xdotool windowclose " + box);
      // The game plays on in its own window once the box is gone.
      bool playsOn = false;
      for (int i = 0; i < 2400 && game.running() && !playsOn; ++i) {
        std::istringstream ids(server.run("xdotool search --onlyvisible --pid " + pid));
        for (std::string id; ids >> id;)
          if (id != box) playsOn = true;
        if (!playsOn) std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
      ASSERT_TRUE(playsOn) << readAll(s / "stderr");
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ASSERT_TRUE(game.running()) << readAll(s / "stderr");
      ASSERT_EQ(::kill(game.pid(), SIGTERM), 0);
      EXPECT_EQ(game.wait(10), 0) << readAll(s / "stderr");
      const std::string err = readAll(s / "stderr");
      EXPECT_FALSE(xlibSpoke(err)) << err;
      EXPECT_EQ(err.find("is gone from the display"), std::string::npos) << err;
      EXPECT_EQ(err.find("did not finish closing"), std::string::npos) << err;
      EXPECT_NE(err.find("SIGTERM: the game saves and quits"), std::string::npos) << err;
      EXPECT_FALSE(sanitizerSpoke(err)) << err;
    }
  }
}

TEST(RunEnd, AMissingTemplateOfTheFirstScreensEndsTheRunNamingTheFile) {
  REQUIRE_GAME_DATA();
  const struct {
    const char* file;
    int status;
    std::string line;
  } cases[] = {
      {"Prefabs/UI/UIStart.json", 1, "its template {assets}/Prefabs/UI/UIStart.json is missing"},
      {"Prefabs/UI/UILobby.json", 1, "its template {assets}/Prefabs/UI/UILobby.json is missing"},
      {"Prefabs/UI/NoticeCell.json", 0,
       "resources: the template Prefabs/UI/NoticeCell is missing from the assets"},
      {"Images/UI/panel.png", 0, "resources: the picture Images/UI/panel is missing from the assets"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Scratch s("template");
    const fs::path assets = s / "assets";
    fs::copy(fs::path(GLIMMER_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(assets / c.file));
    std::ofstream(s / "script.txt") << "frames 60\npress @UIStart/ContentRoot/StartGameBtn\nseconds 10\n";
    Game game({.args = {"--headless", "--assets", assets.string(), "--data-dir", s.data(), "--script",
                        (s / "script.txt").string()}});
    EXPECT_EQ(game.wait(120), c.status);
    std::string line = c.line;
    if (const size_t at = line.find("{assets}"); at != std::string::npos)
      line.replace(at, 8, assets.string());
    EXPECT_EQ(countOf(s.log(), line), 1) << s.log();
  }
}

// The game starts with descriptors closed, or with stderr a file it reads
// back.
TEST(RunEnd, LogLinesReachTheLogFileAndNoOtherFile) {
  REQUIRE_GAME_DATA();
  const struct {
    const char* what;
    std::vector<int> closed;
  } cases[] = {{"stderr closed", {2}}, {"all three closed", {0, 1, 2}}, {"stderr a file", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch s("descriptors");
    Game game({.args = {"--headless", "--data-dir", s.data(), "--script", s.lobbyScript()},
               .stderrFile = s / "stderr",
               .closed = c.closed});
    ASSERT_TRUE(waitForLobbySave(game, s, 60)) << s.log();
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(30), 0);
    const std::string log = s.log();
    for (const auto& e : fs::recursive_directory_iterator(s.data())) {
      if (!e.is_regular_file() || e.path().filename().string().rfind("glimmerfall.log", 0) == 0) continue;
      const std::string text = readAll(e.path());
      EXPECT_EQ(text.find("[info]"), std::string::npos) << e.path();
      EXPECT_EQ(text.find("[error]"), std::string::npos) << e.path();
    }
    if (!c.closed.empty()) continue;
    // Every line of the log on stderr is in the file too.
    std::istringstream err(readAll(s / "stderr"));
    int lines = 0;
    for (std::string l; std::getline(err, l);) {
      std::string asFiled;
      if (l.rfind("[info]  ", 0) == 0) asFiled = "I " + l.substr(8);
      if (l.rfind("[error] ", 0) == 0) asFiled = "E " + l.substr(8);
      if (asFiled.empty()) continue;
      ++lines;
      EXPECT_NE(log.find(asFiled + "\n"), std::string::npos) << l;
    }
    EXPECT_GT(lines, 10);
  }
}

}  // namespace
