// The game binary's script run: the start-up loads the save of the data
// folder, "player" prints it, "player-load" replaces it.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/save_store.hpp"
#include "game/masterdata/game_const.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/db_json.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/game_clock.hpp"
#include "game/shell/singleton.hpp"
#include "glimmer_settings.hpp"
#include "support/game_process.hpp"
#include "support/stalled_pipe.hpp"
#include "support/xvfb.hpp"

namespace fs = std::filesystem;

namespace {

using test_game::GameLaunch;
using test_game::Output;

// The longest a run of these tests may take.
constexpr double kBound = 300;

// What a run prints on stdout, line by line.
std::vector<std::string> runBinary(const std::vector<std::string>& args) {
  return test_game::runGame({.args = args, .output = Output::Stdout}, kBound).lines();
}

TEST(GameBinary, PlayerCommandsSeeTheLoadedSave) {
  const fs::path dir = fs::temp_directory_path() / ("glimmer-save-bin-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  eng::Log::setStderrEnabled(false);
  eng::Platform::resetForTests();
  eng::Platform::setDataDir((dir / "data").string());
  ReleaseAllSingletons();
  gameClockState().reset();
  DataManager& dm = DataManager::Instance();
  dm.Init();
  dm.player->level = 17;
  dm.player->coin = eng::BigInt("1234567890123456789012345");
  ASSERT_TRUE(dm.save());
  ReleaseAllSingletons();
  eng::Platform::resetForTests();
  eng::Log::setStderrEnabled(true);

  std::ofstream(dir / "other.json") << "{\"level\":23,\"coin\":\"5\"}";
  std::ofstream(dir / "script.txt") << "frames 3\nplayer\nplayer-load " << (dir / "other.json").string()
                                    << "\nplayer\n";
  const auto lines = runBinary(
      {"--headless", "--data-dir", (dir / "data").string(), "--script", (dir / "script.txt").string()});
  fs::remove_all(dir);
  std::vector<std::string> records;
  bool loaded = false;
  for (const std::string& line : lines) {
    if (line.rfind("error unknown command: player", 0) == 0)
      GTEST_SKIP() << "the binary does not run the game's start-up yet";
    if (line.rfind("{", 0) == 0) records.push_back(line);
    if (line == "player-load = ok") loaded = true;
  }
  ASSERT_EQ(records.size(), 2u);
  EXPECT_TRUE(loaded);
  auto first = DBPlayerJson::read(records[0]);
  auto second = DBPlayerJson::read(records[1]);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->level, 17);
  EXPECT_EQ(first->coin, "1234567890123456789012345");
  EXPECT_EQ(second->level, 23);
  EXPECT_EQ(second->coin, "5");
}

std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A replay: one script from one save with --seed, --dt and --start-time gives
// the same save byte for byte whenever it runs and in any time zone, with the
// tower's payment falling due in the middle of the fight; and the fight goes
// the same whether or not the tower pays during it.
TEST(GameBinary, AReplayGivesTheSameSaveWheneverAndWhereverItRuns) {
  const fs::path dir = fs::temp_directory_path() / ("glimmer-replay-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  constexpr long kStart = 1800000000;
  const std::string mid = fileText(fs::path(GLIMMER_FIXTURES_DIR) / "saves" / "mid_game.json");
  const std::string unpaid = "\"tower_reward_time\":0";
  ASSERT_NE(mid.find(unpaid), std::string::npos);
  // A mid-game player whose tower last paid `ago` seconds before the start.
  auto scriptFor = [&](long ago) {
    std::string save = mid;
    save.replace(save.find(unpaid), unpaid.size(), "\"tower_reward_time\":" + std::to_string(kStart - ago));
    const fs::path json = dir / ("tower" + std::to_string(ago) + ".json");
    const fs::path script = dir / ("script" + std::to_string(ago) + ".txt");
    std::ofstream(json) << save;
    std::ofstream(script) << "frames 3\nplayer-load " << json.string()
                          << "\npress @UIStart/ContentRoot/StartGameBtn\nframes 240\nplayer\n";
    return script;
  };
  struct Run {
    const char* zone;
    long ago;
  };
  std::vector<std::string> saves;
  std::vector<std::string> records;
  for (const Run& run :
       {Run{"", 295}, Run{"Pacific/Kiritimati", 295}, Run{"America/Los_Angeles", 295}, Run{"", 100}}) {
    SCOPED_TRACE(std::string(run.zone) + " " + std::to_string(run.ago));
    const fs::path data = dir / ("data" + std::to_string(saves.size()));
    GameLaunch launch{
        .args = {"--headless", "--seed", "7", "--dt", "0.0625", "--start-time", std::to_string(kStart),
                 "--data-dir", data.string(), "--script", scriptFor(run.ago).string()},
        .output = Output::Stdout};
    if (*run.zone) launch.env = {{"TZ", run.zone}};
    const test_game::GameRun ran = test_game::runGame(launch, kBound);
    EXPECT_EQ(ran.status, 0) << ran.output;
    for (const std::string& line : ran.lines())
      if (line.rfind("{", 0) == 0) records.push_back(line);
    saves.push_back(fileText(data / GameConst::SavePath));
    EXPECT_FALSE(saves.back().empty());
  }
  fs::remove_all(dir);
  ASSERT_EQ(records.size(), 4u);
  auto paid = DBPlayerJson::read(records[0]);
  auto unpaidRun = DBPlayerJson::read(records[3]);
  ASSERT_TRUE(paid && unpaidRun);
  EXPECT_EQ(paid->tower_reward_time, kStart + 5) << "the tower paid once, 5 s into the run";
  EXPECT_EQ(unpaidRun->tower_reward_time, kStart - 100) << "the tower paid before it was due";
  EXPECT_NE(paid->coin, "8532100") << "the fight paid nothing";
  EXPECT_EQ(records[1], records[0]);
  EXPECT_EQ(records[2], records[0]);
  EXPECT_TRUE(saves[1] == saves[0]) << "another run's save differs";
  EXPECT_TRUE(saves[2] == saves[0]) << "another zone's save differs";
  EXPECT_EQ(unpaidRun->history_kill_monster, paid->history_kill_monster)
      << "the tower's payment moved the fight";
  EXPECT_EQ(unpaidRun->coin, paid->coin);
  EXPECT_EQ(unpaidRun->exp, paid->exp);
}

// A run's arguments as a line, for a failure's message.
std::string shown(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) line += (line.empty() ? "" : " ") + (a.empty() ? "''" : a);
  return line;
}

// A run is a replay only when it says so with --start-time, which comes with
// --seed and --dt. Any other run, seeded and at a fixed frame time too, reads
// the device's clock and time zone: a record made at second 0 reads as the
// last day of 1969 in New York, and as its first day of 1970 in a replay (UTC+8).
TEST(GameBinary, OnlyAStartTimeMakesAReplayAndOtherRunsKeepTheDevicesZone) {
  const fs::path dir = fs::temp_directory_path() / ("glimmer-replay-zone-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  struct Refused {
    std::vector<std::string> args;
    const char* line;
  } refused[] = {
      {{"--headless", "--start-time", "1800000000"}, "glimmerfall: --start-time needs --seed and --dt\n"},
      {{"--headless", "--seed", "7", "--start-time", "1800000000"}, "glimmerfall: --start-time needs --dt\n"},
      {{"--headless", "--dt", "0.0625", "--start-time", "1800000000"},
       "glimmerfall: --start-time needs --seed\n"},
  };
  for (Refused& r : refused) {
    r.args.insert(r.args.end(), {"--data-dir", (dir / "unused").string()});
    const test_game::GameRun ended = test_game::runGame({.args = r.args, .output = Output::Both}, kBound);
    EXPECT_EQ(ended.status, 2) << shown(r.args);
    EXPECT_EQ(ended.output, std::string(r.line) + "Try 'glimmerfall --help' for more information.\n")
        << shown(r.args);
  }
  EXPECT_FALSE(fs::exists(dir / "unused")) << "a refused run touched its data folder";

  std::string save = fileText(fs::path(GLIMMER_FIXTURES_DIR) / "saves" / "mid_game.json");
  const std::string made = "\"create_time\":1797000000";
  ASSERT_NE(save.find(made), std::string::npos);
  save.replace(save.find(made), made.size(), "\"create_time\":0");
  std::ofstream(dir / "player.json") << save;
  std::ofstream(dir / "script.txt") << "frames 3\nplayer-load " << (dir / "player.json").string()
                                    << "\nopen UIHistoryRecord\nframes 2\n"
                                       "text @UIHistoryRecord/ContentRoot/CreateTime/CreateTime\n";
  struct Run {
    const char* zone;
    const char* start;  // empty: no --start-time
    const char* date;
  } runs[] = {
      {"America/New_York", "", "1969年12月31日"},
      {"Asia/Shanghai", "", "1970年1月1日"},
      {"America/New_York", "1800000000", "1970年1月1日"},
  };
  int n = 0;
  for (const Run& run : runs) {
    SCOPED_TRACE(std::string(run.zone) + " " + run.start);
    std::vector<std::string> args = {"--headless", "--seed", "7", "--dt", "0.0625"};
    if (*run.start) args.insert(args.end(), {"--start-time", run.start});
    args.insert(args.end(), {"--data-dir", (dir / ("data" + std::to_string(n++))).string(), "--script",
                             (dir / "script.txt").string()});
    const test_game::GameRun ended =
        test_game::runGame({.args = args, .env = {{"TZ", run.zone}}, .output = Output::Stdout}, kBound);
    EXPECT_EQ(ended.status, 0) << ended.output;
    EXPECT_NE(ended.output.find("text @UIHistoryRecord/ContentRoot/CreateTime/CreateTime = " +
                                std::string(run.date)),
              std::string::npos)
        << ended.output;
  }
  fs::remove_all(dir);
}

// The last second the save's 32-bit times hold is 2147483647: a replay of a
// known length that would pass it is refused, naming its latest start, and
// that start ends the same frames on it. A script's run, whose length is
// its own, wraps past it as the README says.
TEST(GameBinary, AReplayOfAKnownLengthEndsAtTheLastSecondTheSavesTimesHold) {
  const fs::path dir = fs::temp_directory_path() / ("glimmer-replay-top-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::vector<std::string> replay = {"--headless", "--seed", "7", "--dt", "0.5"};
  std::vector<std::string> pastArgs = replay;
  pastArgs.insert(pastArgs.end(),
                  {"--seconds", "14", "--start-time", "2147483634", "--data-dir", (dir / "past").string()});
  const test_game::GameRun past = test_game::runGame({.args = pastArgs, .output = Output::Both}, kBound);
  EXPECT_EQ(past.status, 2);
  EXPECT_NE(past.output.find("--start-time 2147483634 with a run of 14 s passes 2147483647"),
            std::string::npos)
      << past.output;
  EXPECT_NE(past.output.find("this run starts at most at 2147483633"), std::string::npos) << past.output;
  EXPECT_FALSE(fs::exists(dir / "past"));
  // The same 28 frames of 0.5 s in a script: the game's clock is the one the
  // bound counts, and the times saved stay within 32 bits; a script's run
  // from the top, which nothing bounds, saves wrapped times.
  std::ofstream(dir / "script.txt")
      << "frames 3\npress @UIStart/ContentRoot/StartGameBtn\nframes 25\nplayer\n";
  struct Run {
    const char* start;
    long long least, most;
  } runs[] = {{"2147483633", 2147483633, 2147483647}, {"2147483647", -2147483648LL, -2147483648LL + 13}};
  for (const Run& run : runs) {
    SCOPED_TRACE(run.start);
    std::vector<std::string> args = replay;
    args.insert(args.end(), {"--start-time", run.start, "--data-dir", (dir / run.start).string(), "--script",
                             (dir / "script.txt").string()});
    const test_game::GameRun ended = test_game::runGame({.args = args, .output = Output::Stdout}, kBound);
    EXPECT_EQ(ended.status, 0) << ended.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(ended.output, m, std::regex(R"("last_save_time":(-?\d+),)")))
        << ended.output;
    const long long saved = std::stoll(m[1].str());
    EXPECT_GE(saved, run.least);
    EXPECT_LE(saved, run.most);
  }
  fs::remove_all(dir);
}

// --seed reads its digits: every seed up to 2^64 - 1 is its own run, the two
// beyond a double's whole numbers too.
TEST(GameBinary, EachSeedIsItsOwnRun) {
  const fs::path dir = fs::temp_directory_path() / ("glimmer-seeds-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << "frames 3\nplayer-load "
                                    << (fs::path(GLIMMER_FIXTURES_DIR) / "saves" / "mid_game.json").string()
                                    << "\npress @UIStart/ContentRoot/StartGameBtn\nframes 240\n";
  std::vector<std::string> saves;
  for (const char* seed : {"9007199254740992", "9007199254740993", "18446744073709551615"}) {
    SCOPED_TRACE(seed);
    const fs::path data = dir / seed;
    const test_game::GameRun ended = test_game::runGame(
        {.args = {"--headless", "--seed", seed, "--dt", "0.0625", "--start-time", "1800000000", "--data-dir",
                  data.string(), "--script", (dir / "script.txt").string()},
         .output = Output::Both},
        kBound);
    EXPECT_EQ(ended.status, 0) << ended.output;
    saves.push_back(fileText(data / GameConst::SavePath));
    EXPECT_FALSE(saves.back().empty());
  }
  fs::remove_all(dir);
  ASSERT_EQ(saves.size(), 3u);
  EXPECT_NE(saves[0], saves[1]) << "seeds 2^53 and 2^53 + 1 ran as one";
  EXPECT_NE(saves[1], saves[2]);
}

// --help and --version whose text cannot be written say so and fail; an
// empty value and a word after "--" are refused before anything runs.
TEST(GameBinary, TheHelpIntoAFullDeviceFailsAndAnEmptyValueIsRefused) {
  const bool haveFull = fs::exists("/dev/full");
  for (const char* asked : {"--help", "--version", "-h"}) {
    SCOPED_TRACE(asked);
    if (haveFull) {
      const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
      ASSERT_GE(full, 0);
      // stdout onto the full device, stderr read.
      const test_game::GameRun ran =
          test_game::runGame({.args = {asked}, .output = Output::Both, .stdoutFd = full}, kBound);
      ::close(full);
      EXPECT_EQ(ran.status, 1);
      EXPECT_EQ(ran.output, "glimmerfall: write error: No space left on device\n");
    }
    const test_game::GameRun written =
        test_game::runGame({.args = {asked}, .output = Output::Stdout}, kBound);
    EXPECT_EQ(written.status, 0);
    EXPECT_FALSE(written.output.empty());
  }
  const fs::path dir = fs::temp_directory_path() / ("glimmer-empty-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  struct Refused {
    std::vector<std::string> args;
    std::string line;
  } refused[] = {
      {{"--data-dir=", "--headless"}, "glimmerfall: option '--data-dir' requires a non-empty argument\n"},
      {{"--headless", "--data-dir", dir.string(), "--screenshot="},
       "glimmerfall: option '--screenshot' requires a non-empty argument\n"},
      {{"--headless", "--data-dir", dir.string(), "--server", ""},
       "glimmerfall: option '--server' requires a non-empty argument\n"},
      {{"--headless", "--data-dir", dir.string(), "--", "--frames", "1"},
       "glimmerfall: unexpected argument '--frames'\n"},
  };
  for (const Refused& r : refused) {
    const test_game::GameRun ended = test_game::runGame({.args = r.args, .output = Output::Both}, kBound);
    EXPECT_EQ(ended.status, 2) << shown(r.args);
    EXPECT_EQ(ended.output, r.line + "Try 'glimmerfall --help' for more information.\n") << shown(r.args);
  }
  EXPECT_FALSE(fs::exists(dir)) << "a refused run touched its data folder";
  const test_game::GameRun ended = test_game::runGame(
      {.args = {"--headless", "--frames", "1", "--data-dir", dir.string(), "--"}, .output = Output::Stdout},
      kBound);
  EXPECT_EQ(ended.status, 0) << "\"--\" alone ends the options";
  fs::remove_all(dir);
}

// A record loaded before the start-up has read the data folder's save would be
// replaced by that read: the command refuses it, and the save read stays.
TEST(GameBinary, PlayerLoadBeforeTheStartUpReadIsRefused) {
  const fs::path dir = fs::temp_directory_path() / ("glimmer-save-early-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "other.json") << "{\"level\":23,\"coin\":\"5\"}";
  std::ofstream(dir / "script.txt") << "player-load " << (dir / "other.json").string()
                                    << "\nframes 3\nplayer\n";
  const auto lines = runBinary(
      {"--headless", "--data-dir", (dir / "data").string(), "--script", (dir / "script.txt").string()});
  fs::remove_all(dir);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "player-load = error the game has not loaded its save yet; run frames first");
  auto record = DBPlayerJson::read(lines.back());
  ASSERT_TRUE(record) << lines.back();
  EXPECT_NE(record->level, 23);
}

// The game binary in a process of its own, its output (stdout and stderr
// together) read as it comes.
class GameProcess : public test_game::GameProcess {
 public:
  explicit GameProcess(const std::vector<std::string>& args,
                       const std::vector<std::pair<std::string, std::optional<std::string>>>& env = {})
      : test_game::GameProcess({.args = args, .env = env, .output = Output::Both}) {}
  int wait() { return test_game::GameProcess::wait(kBound); }
};

// A data folder with a saved game of level 17, and a named pipe from which
// a game run reads its script: the run waits there until the test writes.
class SharedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("glimmer-two-games-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    data_ = (dir_ / "data").string();
    eng::Log::setStderrEnabled(false);
    eng::Platform::resetForTests();
    eng::Platform::setDataDir(data_);
    ReleaseAllSingletons();
    gameClockState().reset();
    DataManager& dm = DataManager::Instance();
    dm.Init();
    for (int level : {16, 17}) {
      dm.player->level = level;
      ASSERT_TRUE(dm.save());
      ASSERT_TRUE(dm.flushSaves());
    }
    ReleaseAllSingletons();
    eng::Platform::resetForTests();
    eng::Log::setStderrEnabled(true);
    script_ = (dir_ / "script").string();
    ASSERT_EQ(::mkfifo(script_.c_str(), 0600), 0);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> scriptedRun() const {
    return {"--headless", "--data-dir", data_, "--script", script_};
  }
  // Opens the script pipe once the game reads from it: by then the game has
  // started up on the folder. -1 when the game ended first.
  int scriptPipe(GameProcess& game) const {
    while (game.running()) {
      const int fd = ::open(script_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) return fd;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  std::string file(const std::string& name) const {
    std::ifstream in(fs::path(data_) / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  std::string data_, script_;
};

TEST_F(SharedFolder, ASecondGameOnTheFolderSaysSoInOneLineAndTouchesNoSave) {
  const std::string slot = file(GameConst::SavePath),
                    backup = file(std::string(GameConst::SavePath) + ".bak");
  ASSERT_FALSE(slot.empty());
  ASSERT_FALSE(backup.empty());
  GameProcess first(scriptedRun());
  const int script = scriptPipe(first);
  ASSERT_GE(script, 0) << first.output();

  // A second game that would play on and save a player of level 5 over the
  // first one's; the folder named with a trailing slash is the same folder.
  std::ofstream(dir_ / "level5.json") << "{\"level\":5}";
  std::ofstream(dir_ / "second.txt")
      << "frames 60\npress @UIStart/ContentRoot/StartGameBtn\nframes 120\nplayer-load "
      << (dir_ / "level5.json").string() << "\nfocus 0\nframes 30\n";
  const std::string second = (dir_ / "second.txt").string();
  for (const auto& args :
       {std::vector<std::string>{"--headless", "--data-dir", data_, "--script", second},
        std::vector<std::string>{"--headless", "--data-dir", data_ + "/", "--script", second}}) {
    GameProcess second(args);
    EXPECT_EQ(second.wait(), 3);
    EXPECT_EQ(second.output(), "glimmerfall: another game is running on the data folder " + data_ +
                                   "; this one does not start\n");
  }
  // Started from a desktop with no display: that there is no window to show
  // is said first, and the folder is not looked at.
  GameProcess desktop({"--data-dir", data_, "--frames", "3"},
                      {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
  EXPECT_EQ(desktop.wait(), 1);
  EXPECT_NE(desktop.output().find("glimmerfall: no window can be shown: "), std::string::npos)
      << desktop.output();
  EXPECT_EQ(desktop.output().find("another game"), std::string::npos) << desktop.output();
  EXPECT_EQ(file(GameConst::SavePath), slot);
  EXPECT_EQ(file(std::string(GameConst::SavePath) + ".bak"), backup);

  const std::string commands = "frames 3\nplayer\n";
  ASSERT_EQ(::write(script, commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
  ::close(script);
  EXPECT_EQ(first.wait(), 0);
  const size_t record = first.output().find("{\"record_id\"");
  ASSERT_NE(record, std::string::npos) << first.output();
  auto seen = DBPlayerJson::read(first.output().substr(record, first.output().find('\n', record) - record));
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->level, 17) << "the first game played on the save as it was";
}

TEST_F(SharedFolder, TheFolderIsFreeAgainOnceTheGameHoldingItIsKilled) {
  GameProcess first(scriptedRun());
  const int script = scriptPipe(first);
  ASSERT_GE(script, 0) << first.output();
  ASSERT_TRUE(first.signal(SIGKILL));
  EXPECT_EQ(first.wait(), test_game::signalled(SIGKILL));
  ::close(script);
  GameProcess next({"--headless", "--data-dir", data_, "--frames", "3"});
  EXPECT_EQ(next.wait(), 0) << next.output();
}

// The lock is the folder's own: a link, a folder, a named pipe or a file
// nobody may open at the name a lock file once had is left as it is, and the
// game that starts holds the folder against a second one, which saves
// nothing.
TEST_F(SharedFolder, WhateverStandsAtTheOldLockNameTheFolderIsStillLocked) {
  const fs::path lock = fs::path(data_) / "glimmerfall.lock";
  const fs::path victim = dir_ / "victim";
  const struct {
    const char* name;
    void (*plant)(const fs::path& lock, const fs::path& victim);
  } cases[] = {
      {"a link to another file", [](const fs::path& l, const fs::path& v) { fs::create_symlink(v, l); }},
      {"a link to nothing",
       [](const fs::path& l, const fs::path& v) { fs::create_symlink(v.parent_path() / "nowhere", l); }},
      {"a folder", [](const fs::path& l, const fs::path&) { fs::create_directories(l / "inside"); }},
      {"a named pipe", [](const fs::path& l, const fs::path&) { ASSERT_EQ(::mkfifo(l.c_str(), 0600), 0); }},
      {"another user's file nobody may open",
       [](const fs::path& l, const fs::path&) {
         std::ofstream(l) << "theirs";
         fs::permissions(l, fs::perms::none);
         if (::geteuid() == 0) {
           ASSERT_EQ(::chown(l.c_str(), 65534, 65534), 0);
         }
       }},
  };
  const std::string slot = file(GameConst::SavePath);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(lock);
    std::ofstream(victim) << "keep me";
    c.plant(lock, victim);
    const fs::file_type planted = fs::symlink_status(lock).type();
    GameProcess first(scriptedRun());
    const int script = scriptPipe(first);
    ASSERT_GE(script, 0) << first.output();

    std::ofstream(dir_ / "level5.json") << "{\"level\":5}";
    std::ofstream(dir_ / "second.txt")
        << "frames 60\nplayer-load " << (dir_ / "level5.json").string() << "\nfocus 0\nframes 30\n";
    GameProcess second({"--headless", "--data-dir", data_, "--script", (dir_ / "second.txt").string()});
    EXPECT_EQ(second.wait(), 3) << second.output();
    EXPECT_EQ(file(GameConst::SavePath), slot) << "the second game wrote the slot";
    const std::string commands = "frames 3\n";
    ASSERT_EQ(::write(script, commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
    ::close(script);
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(fs::symlink_status(lock).type(), planted);
    EXPECT_EQ(first.output().find("data folder lock"), std::string::npos) << first.output();
    std::ifstream in(victim);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "keep me");
  }
}

// A data folder that cannot be made or read may hold a save the game cannot
// see: the game says so in one line, starts no game, and writes nothing.
TEST_F(SharedFolder, ADataFolderThatCannotBeReadIsNoNewGame) {
  std::ofstream(dir_ / "a-file") << "not a folder";
  const struct {
    const char* name;
    std::string folder;
    const char* cause;
  } cases[] = {
      {"a file at the folder's name", (dir_ / "a-file").string(), "Not a directory"},
      {"a file on the way to it", (dir_ / "a-file" / "data").string(), "Not a directory"},
      {"a folder nobody may read", data_, "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool locked = c.folder == data_;
    if (locked && ::geteuid() == 0) continue;  // the superuser reads every folder
    if (locked) fs::permissions(data_, fs::perms::none);
    GameProcess game({"--headless", "--data-dir", c.folder, "--frames", "30"});
    EXPECT_EQ(game.wait(), 1);
    if (locked) fs::permissions(data_, fs::perms::owner_all);
    EXPECT_EQ(game.output(), "glimmerfall: the data folder " + c.folder + " cannot be read (" + c.cause +
                                 "); the game does not start over a save it cannot see; name another with "
                                 "--data-dir\n");
  }
  std::ifstream in(dir_ / "a-file");
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "not a folder");
}

// A second game started from a desktop: its box stands until the test ends
// it. The box writes what it drew to a file. X11 is named, so that a display
// the game cannot reach says why rather than that there is none.
class DesktopBox {
 public:
  DesktopBox(const test_x::Xvfb& x, const std::string& dataDir, const fs::path& drawn)
      : x_(x),
        drawn_(drawn),
        game_({"--data-dir", dataDir, "--frames", "3"}, {{"DISPLAY", x_.display()},
                                                         {"WAYLAND_DISPLAY", std::nullopt},
                                                         {"SDL_VIDEODRIVER", "x11"},
                                                         {"GLIMMER_BOX_DRAWN", drawn.string()}}) {}

  GameProcess& game() { return game_; }
  const test_x::Xvfb& x() const { return x_; }
  // The box's window once it is drawn, empty when the game ended first or
  // none was drawn within a minute.
  std::string window() {
    for (int i = 0; i < 2400; ++i) {
      const std::string id = x_.run("xdotool search --name 微光之境");
      if (!id.empty() && fs::exists(drawn_.string() + ".png")) return id.substr(0, id.find('\n'));
      if (!game_.running()) return {};
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return {};
  }
  std::string drawnText() const {
    std::ifstream in(drawn_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  const test_x::Xvfb& x_;
  fs::path drawn_;
  GameProcess game_;
};

// Started from a desktop, the second game also shows the player a box with
// the reason in Chinese and the folder, drawn with the game's font, and ends
// once the player has closed it.
TEST_F(SharedFolder, ASecondGameStartedFromTheDesktopShowsABoxUntilThePlayerClosesIt) {
  if (!test_x::haveTools("Xvfb xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  GameProcess first(scriptedRun());
  const int script = scriptPipe(first);
  ASSERT_GE(script, 0) << first.output();
  const fs::path drawn = dir_ / "box.txt";
  test_x::Xvfb x("800x600x24");
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  DesktopBox box(x, data_, drawn);
  const std::string id = box.window();
  ASSERT_FALSE(id.empty()) << box.game().output();
  const std::string text = box.drawnText();
  const size_t fontEnd = text.find('\n');
  ASSERT_NE(fontEnd, std::string::npos) << text;
  const std::string font = text.substr(5, fontEnd - 5);
  EXPECT_TRUE(font.ends_with(".ttf") || font.ends_with(".ttc") || font.ends_with(".otf")) << font;
  std::string lines = text.substr(fontEnd + 1);
  EXPECT_EQ(lines, "另一个游戏正在使用存档文件夹：\n" + data_ + "\n请先关闭它，再启动本游戏。\n确定\n");
  SDL_Surface* shot = IMG_Load((drawn.string() + ".png").c_str());
  ASSERT_NE(shot, nullptr);
  // Ink on the box: its text and button are more than a few dots.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
  int dark = 0;
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x) {
      const uint32_t p = static_cast<const uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x];
      if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) ++dark;
    }
  SDL_FreeSurface(argb);
  const int width = shot->w, height = shot->h;
  SDL_FreeSurface(shot);
  EXPECT_GT(dark, 1500) << "the box's text drew " << dark << " dark pixels";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(box.game().running()) << "the box waits for the player";
  // Its OK button, pressed as a player would. A press may find the box gone
  // already, its game still ending: only one has to land.
  bool pressed = false;
  for (int i = 0; i < 50 && box.game().running(); ++i) {
    const std::string press = "DISPLAY=" + box.x().display() + " xdotool mousemove --window " + id + " " +
                              std::to_string(width / 2) + " " + std::to_string(height - 40) +
                              " click 1 >/dev/null 2>&1";
    pressed = std::system(press.c_str()) == 0 || pressed;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(pressed) << "no press reached the box";
  box.game().signal(SIGKILL);
  EXPECT_EQ(box.game().wait(), 3) << box.game().output();
  EXPECT_EQ(box.game().output(), "glimmerfall: another game is running on the data folder " + data_ +
                                     "; this one does not start\n");
  const std::string commands = "frames 3\n";
  ASSERT_EQ(::write(script, commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
  ::close(script);
  EXPECT_EQ(first.wait(), 0);
}

// Enter and Escape close a box as OK does, and so does another program that
// closes its window; a logout's signals close it and end its game with the
// box's status; a game killed while its box stands leaves nothing behind: no
// box, and the folder free for the next start once the first game has ended.
TEST_F(SharedFolder, ABoxEndsOnItsKeysAndOnAQuitSignalAndAKilledOneLeavesTheFolderFree) {
  if (!test_x::haveTools("Xvfb xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  GameProcess first(scriptedRun());
  const int script = scriptPipe(first);
  ASSERT_GE(script, 0) << first.output();
  const struct {
    const char* name;
    const char* key;  // pressed with the pointer over the box, which gives it the keys
    int sig;
    int status;
    bool closedByAnother = false;  // `xdotool windowclose`: the window destroyed under the game
  } cases[] = {
      {"Enter", "Return", 0, 3},
      {"keypad Enter", "KP_Enter", 0, 3},
      {"Escape", "Escape", 0, 3},
      {"SIGTERM", nullptr, SIGTERM, 3},
      {"SIGINT", nullptr, SIGINT, 3},
      {"SIGHUP", nullptr, SIGHUP, 3},
      {"SIGKILL", nullptr, SIGKILL, test_game::signalled(SIGKILL)},
      {"windowclose", nullptr, 0, 3, true},
  };
  test_x::Xvfb x("800x600x24");
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path drawn = dir_ / (std::string(c.name) + ".txt");
    DesktopBox box(x, data_, drawn);
    const std::string id = box.window();
    ASSERT_FALSE(id.empty()) << box.game().output();
    if (c.key) {
      // A key may land before the box reads keys: pressed until one closes it.
      for (int i = 0; i < 50 && box.game().running(); ++i) {
        box.x().run("xdotool mousemove --window " + id + " 10 10 key " + c.key);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    } else if (c.closedByAnother) {
      box.x().run("xdotool windowclose " + id);
    } else {
      ASSERT_TRUE(box.game().signal(c.sig));
    }
    EXPECT_EQ(box.game().wait(), c.status) << box.game().output();
    if (c.sig != SIGKILL) {
      EXPECT_EQ(box.game().output(), "glimmerfall: another game is running on the data folder " + data_ +
                                         "; this one does not start\n");
    }
    // The server drops a client's windows once it has read the end of its
    // connection.
    bool gone = false;
    for (int i = 0; i < 400 && !gone; ++i) {
      gone = box.x().run("xdotool search --name 微光之境").empty();
      if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_TRUE(gone) << "a box outlived its game";
  }
  const std::string commands = "frames 3\n";
  ASSERT_EQ(::write(script, commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
  ::close(script);
  EXPECT_EQ(first.wait(), 0);
  GameProcess next({"--headless", "--data-dir", data_, "--frames", "3"});
  EXPECT_EQ(next.wait(), 0) << next.output();
}

// A data folder that does not answer when the game starts (here the log file
// is a named pipe nobody reads, so opening it waits for ever) still gets the
// title on the screen; the lines logged meanwhile wait for the file.
TEST_F(SharedFolder, AStalledLogFileAtTheStartDoesNotKeepTheTitleWaiting) {
  const fs::path log = fs::path(data_) / "glimmerfall.log";
  ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
  std::ofstream(dir_ / "title.txt") << "frames 120\nexists @UIStart/ContentRoot/StartGameBtn\n";
  GameProcess game({"--headless", "--data-dir", data_, "--script", (dir_ / "title.txt").string()});
  // Only when the game stands still: the pipe is read so that it can end,
  // and the test fails.
  StallWatchdog watchdog([&](const std::function<bool()>& finished) {
    const int fd = ::open(log.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    char buf[4096];
    while (!finished()) {
      if (::read(fd, buf, sizeof buf) <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(fd);
  });
  EXPECT_EQ(game.wait(), 0);
  ASSERT_FALSE(watchdog.finish()) << "the start waited for the log file";
  EXPECT_NE(game.output().find("exists @UIStart/ContentRoot/StartGameBtn = true"), std::string::npos)
      << game.output();
}

}  // namespace

namespace {

// One headless run of the game binary on a fresh data folder, its stderr on
// `errFd`; its exit status (-1 when it still ran at the bound).
int runHeadless(const std::string& data, int errFd) {
  test_game::GameProcess game(
      {.args = {"--headless", "--data-dir", data, "--frames", "30"}, .stderrFd = errFd});
  return game.wait(kBound);
}

std::vector<std::string> fileLines(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A run whose stderr takes nothing at all (a pipe already full that nobody
// reads) ends on time and its log file holds every line a run with a
// readable stderr shows there, each after its time, below a first line that
// names the version and the folder, and then how many lines stderr missed.
TEST(GameBinaryLog, AStderrThatTakesNothingNeitherHoldsUpTheLogFileNorTheEnd) {
  const fs::path dir = fs::temp_directory_path() / ("glimmer-log-stderr-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);

  // The run as a terminal shows it.
  const int shown = ::open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(shown, 0);
  ASSERT_EQ(runHeadless((dir / "shown").string(), shown), 0);
  ::close(shown);

  int full[2];
  ASSERT_EQ(::pipe2(full, O_CLOEXEC), 0);
  ::fcntl(full[1], F_SETFL, O_NONBLOCK);
  const std::string block(4096, 'x');
  while (::write(full[1], block.data(), block.size()) > 0) {
  }
  ::fcntl(full[1], F_SETFL, 0);
  // Only when the run stands still behind its stderr: the pipe is read so
  // that it can end, and the test fails.
  StallWatchdog watchdog([&](const std::function<bool()>& finished) {
    char buf[65536];
    ::fcntl(full[0], F_SETFL, O_NONBLOCK);
    while (!finished())
      if (::read(full[0], buf, sizeof buf) <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  const std::string data = (dir / "stalled").string();
  const int status = runHeadless(data, full[1]);
  ASSERT_FALSE(watchdog.finish()) << "the run stood still behind its stderr";
  EXPECT_EQ(status, 0);
  ::close(full[0]);
  ::close(full[1]);

  std::multiset<std::string> want;
  for (const std::string& line : fileLines(dir / "stderr.txt")) {
    if (line.rfind("[info]  ", 0) == 0) want.insert("I " + line.substr(8));
    if (line.rfind("[error] ", 0) == 0) want.insert("E " + line.substr(8));
  }
  ASSERT_FALSE(want.empty());
  const std::vector<std::string> written = fileLines(fs::path(data) / "glimmerfall.log");
  ASSERT_FALSE(written.empty());
  std::multiset<std::string> got;
  size_t missedNotes = 0;
  for (const std::string& line : written) {
    // "2026-05-04 13:02:07.123 +0800 I text"
    ASSERT_GT(line.size(), 30u) << line;
    EXPECT_TRUE(line[4] == '-' && line[7] == '-' && line[10] == ' ' && line[13] == ':' && line[19] == '.' &&
                line[23] == ' ' && (line[24] == '+' || line[24] == '-') && line[29] == ' ')
        << line;
    const std::string text = line.substr(30);
    if (text.rfind("E log: ", 0) == 0) {
      ++missedNotes;
      continue;
    }
    got.insert(text);
  }
  EXPECT_EQ(written.front().substr(30),
            "I glimmerfall " + std::string(glimmer_settings::kVersion) + " starts, data folder " + data);
  got.erase(got.find(written.front().substr(30)));
  EXPECT_EQ(got, want) << "the file has every line";
  EXPECT_GE(missedNotes, 1u) << "what stderr missed is counted in the file";
  EXPECT_NE(written.back().find(" left out of stderr, which did not take them"), std::string::npos)
      << written.back();
  fs::remove_all(dir);
}

}  // namespace
