// A failed or killed write keeps the old save, a failing disk is logged when
// it starts and stops failing, and whatever stands at the names the writes
// use is moved aside or removed, never written through.
#include "save_pipeline_fixture.hpp"
#include "support/forked_threads.hpp"

namespace {

using namespace save_pipeline;

// Level 3 reaches the disk, then level 4 is asked for while writes fail. The last save runs
// without touching the player again, so finding level 4 after the restart shows that the failed
// attempt did not lose the state in memory.
TEST_F(SavePipeline, FailedWriteKeepsTheOldSaveAndTheNextRequestTriesAgain) {
  DataManager& dm = restart();
  dm.player->level = 3;
  ASSERT_TRUE(dm.save());
  ASSERT_TRUE(dm.flushSaves());
  // Read only after flushSaves(), because save() merely accepts the request. Below it still
  // returns true while the write behind it fails, and flushSaves() is what reports the outcome.
  const std::string good = readFile(slotPath());

  // A read-only folder makes the write fail.
  eng::file_io::injectFault(eng::file_io::Fault::ReadOnlyFolder);
  dm.player->level = 4;
  eng::LogCapture logs;
  EXPECT_TRUE(dm.save());
  EXPECT_FALSE(dm.flushSaves());
  EXPECT_EQ(readFile(slotPath()), good);
  bool errorLogged = false;
  for (const auto& line : logs.lines()) {
    // The loop goes on after a match, so every captured line is also checked for leaked content.
    if (line.level == eng::LogLevel::Error && line.text.find("could not be written") != std::string::npos)
      errorLogged = true;
    // Never the content or the key.
    EXPECT_EQ(line.text.find(dm.getSaveContent().substr(0, 16)), std::string::npos);
    EXPECT_EQ(line.text.find(GameConst::GameUrlKey1), std::string::npos);
  }
  EXPECT_TRUE(errorLogged);

  // An injected fault stays in force until it is replaced, so it must be lifted before the retry.
  eng::file_io::injectFault(eng::file_io::Fault::None);
  EXPECT_TRUE(dm.save());
  EXPECT_TRUE(dm.flushSaves());
  EXPECT_EQ(restart().player->level, 4);
}

// Each round forks a child that saves in a loop, kills it at a random moment and loads what is
// left on disk. The parent then carries the loaded state into the next fork, so the counter climbs
// from round to round.
TEST_F(SavePipeline, KilledWhileSavingAlwaysLeavesACompleteSave) {
#ifdef GLIMMER_FORKED_THREADS_END
  GTEST_SKIP() << "ThreadSanitizer ends a forked child that starts a thread";
#endif
  DataManager& dm = restart();
  ASSERT_TRUE(dm.save());
  // The child must not fork in the middle of the parent's write.
  ASSERT_TRUE(dm.flushSaves());
  // The fixed seed repeats the same series of delays in every run, though where the kill lands
  // still depends on scheduling.
  std::mt19937 rng(12345);
  int lastSeen = 0;
  constexpr int kRounds = 40;
  for (int round = 0; round < kRounds; ++round) {
    int saved[2];
    ASSERT_EQ(::pipe(saved), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Save as fast as possible; the counters of one save always agree.
      // The first save is on disk before the parent is told to go on, so
      // that every round moves the slot on, however loaded the machine.
      PlyPlayer& p = *DataManager::Instance().player;
      // The bound also ends a child that nobody kills.
      for (int i = 0; i < 200000; ++i) {
        p.history_kill_monster += 1;
        // A count of 7 goes with 7000 coins, so a save mixing two states would break the ratio
        // checked after loading.
        p.coin = eng::BigInt(p.history_kill_monster) * 1000;
        DataManager::Instance().save();
        // Only the first save is flushed; later ones overlap with the kill. _exit() leaves without
        // running the exit handlers and stream flushes the child inherited from the test process.
        if (i == 0 && (!DataManager::Instance().flushSaves() || ::write(saved[1], "s", 1) != 1)) ::_exit(1);
      }
      ::_exit(0);
    }
    ::close(saved[1]);
    char c = 0;
    // The parent closed its own write end first, so a child that dies early makes read() return 0
    // instead of blocking forever.
    const bool told = ::read(saved[0], &c, 1) == 1;
    ::close(saved[0]);
    // Then a moment anywhere in the run of saves that follows.
    ::usleep(std::uniform_int_distribution<int>(0, 4000)(rng));
    ::kill(child, SIGKILL);
    // Waiting for the child ensures it is gone, and no write of its own is under way, before the
    // slot is loaded.
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked only after the kill and the wait, so a failed round leaves no child running.
    ASSERT_TRUE(told) << "round " << round << ": the child's first save did not land";

    DataManager& next = restart();
    ASSERT_EQ(next.lastLoadResult(), DataManager::LoadResult::Loaded) << "round " << round;
    const PlyPlayer& p = *next.player;
    EXPECT_EQ(p.coin, eng::BigInt(p.history_kill_monster) * 1000) << "round " << round;
    // If the last round loaded 57, this child starts from 57 and its flushed first save holds 58,
    // so anything below 58 means that a finished save was lost.
    EXPECT_GT(p.history_kill_monster, lastSeen) << "round " << round << ": the round's first save is kept";
    lastSeen = p.history_kill_monster;
  }
}

// For each fault the slot and its backup must stay byte for byte the same, the temporary file must
// be gone and one error must name the cause. A good save then gives the next case a new starting
// point.
TEST_F(SaveFaults, AWriteThatFailsAtTheFileLayerKeepsTheOldSlotLogsOnceAndIsRetried) {
  const struct {
    const char* name;
    eng::file_io::Fault fault;
    // The system's error text, expected in brackets in the log line. A short write reports the
    // same cause as a full disk.
    const char* cause;
  } cases[] = {
      {"disk full", eng::file_io::Fault::DiskFull, "No space left on device"},
      {"read-only folder", eng::file_io::Fault::ReadOnlyFolder, "Read-only file system"},
      {"a write that stops part-way", eng::file_io::Fault::ShortWrite, "No space left on device"},
      {"the flush to disk fails", eng::file_io::Fault::SyncFails, "Input/output error"},
  };
  DataManager& dm = restart();
  int level = 1;
  dm.player->level = level;
  ASSERT_TRUE(dm.save());
  ASSERT_TRUE(dm.flushSaves());
  // The second save gives the slot a backup, so both files can be compared below.
  ASSERT_TRUE(dm.save());
  ASSERT_TRUE(dm.flushSaves());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string good = readFile(slotPath());
    const std::string goodBackup = readFile(dir_ / (std::string(GameConst::SavePath) + ".bak"));
    eng::file_io::injectFault(c.fault);
    // A level that must never reach the disk. The first case tries 101 and fails, then the retry
    // writes 2; after four cases the slot holds 5.
    dm.player->level = level + 100;
    eng::LogCapture logs;
    ASSERT_TRUE(dm.save());
    EXPECT_FALSE(dm.flushSaves());
    EXPECT_EQ(readFile(slotPath()), good);
    EXPECT_EQ(readFile(dir_ / (std::string(GameConst::SavePath) + ".bak")), goodBackup);
    EXPECT_FALSE(fs::exists(dir_ / (std::string(GameConst::SavePath) + ".tmp")));
    const auto lines = errors(logs);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string("save data error: the save could not be written (") + c.cause +
                            "); the previous save is kept");

    // The next request, with the disk back, writes the newest state.
    eng::file_io::injectFault(eng::file_io::Fault::None);
    dm.player->level = ++level;
    ASSERT_TRUE(dm.save());
    EXPECT_TRUE(dm.flushSaves());
    EXPECT_NE(readFile(slotPath()), good);
  }
  EXPECT_EQ(restart().player->level, level);
}

// Errors are logged per change of cause, not per failed save, while the recovery line counts every
// failure since the last good save.
TEST_F(SaveFaults, ADiskThatKeepsFailingIsLoggedWhenSavingStartsFailingAndWhenItWorksAgain) {
  using eng::file_io::Fault;
  const std::string full =
      "save data error: the save could not be written (No space left on device); "
      "the previous save is kept";
  const std::string readOnly =
      "save data error: the save could not be written (Read-only file system); "
      "the previous save is kept";
  const struct {
    const char* name;
    std::vector<std::pair<Fault, int>> runs;  // a fault and how many saves it fails in a row
    std::vector<std::string> errors;
    // The sum over all runs: 12 full-disk and 8 read-only failures make 20, as a new cause does
    // not restart the count.
    int failed;
  } cases[] = {
      {"one failed save", {{Fault::DiskFull, 1}}, {full}, 1},
      {"a disk full for 40 saves", {{Fault::DiskFull, 40}}, {full}, 40},
      {"full, then read-only", {{Fault::DiskFull, 12}, {Fault::ReadOnlyFolder, 8}}, {full, readOnly}, 20},
  };
  // One good save first, so that the first case begins from a working disk.
  DataManager& dm = restart();
  ASSERT_TRUE(dm.save());
  ASSERT_TRUE(dm.flushSaves());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::LogCapture logs;
    for (const auto& [fault, saves] : c.runs) {
      eng::file_io::injectFault(fault);
      for (int i = 0; i < saves; ++i) {
        dm.player->level += 1;
        ASSERT_TRUE(dm.save());
        EXPECT_FALSE(dm.flushSaves());
      }
    }
    EXPECT_EQ(errors(logs), c.errors);
    eng::file_io::injectFault(Fault::None);
    dm.player->level += 1;
    ASSERT_TRUE(dm.save());
    EXPECT_TRUE(dm.flushSaves());
    const std::string back = "save data: saving works again after " + std::to_string(c.failed) +
                             (c.failed == 1 ? " failed attempt" : " failed attempts");
    int backLines = 0;
    for (const auto& l : logs.lines()) backLines += l.text == back;
    EXPECT_EQ(backLines, 1);
    // Counts lines of all levels, so repeated failures may not be logged under a lower level
    // either. The third case gives two errors and one recovery line.
    EXPECT_EQ(logs.lines().size(), c.errors.size() + 1);
    // The next good save says nothing more.
    ASSERT_TRUE(dm.save());
    EXPECT_TRUE(dm.flushSaves());
    EXPECT_EQ(logs.lines().size(), c.errors.size() + 1);
  }
  // Taken before restart() loads the player again, so the expected value comes from memory and not
  // from the file.
  const int level = dm.player->level;
  EXPECT_EQ(restart().player->level, level);
}

TEST_F(SaveFaults, TheDataFolderAndEveryFileInItAreTheOwnersOnly) {
  // With no umask the modes come from the code alone. Under a usual umask, bits the code wrongly
  // asked for could be masked away and the test would pass.
  const mode_t old = ::umask(0);
  const fs::path data = dir_ / "fresh" / "glimmerfall";
  eng::Platform::setDataDir(data.string());
  DataManager& dm = restart();
  ASSERT_TRUE(dm.save());
  ASSERT_TRUE(dm.flushSaves());
  // A second save creates the backup, whose mode is checked too.
  ASSERT_TRUE(dm.save());
  ASSERT_TRUE(dm.flushSaves());
  ASSERT_TRUE(eng::Platform::preferences().set("volume", "1"));
  ASSERT_TRUE(eng::Log::openFileSink((data / "glimmerfall.log").string()));
  eng::Log::info("a line");
  eng::Log::closeFileSink();
  ::umask(old);
  auto modeOf = [](const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
  };
  EXPECT_EQ(modeOf(data), 0700u);
  for (const char* name : {GameConst::SavePath, "preferences.json", "glimmerfall.log"})
    EXPECT_EQ(modeOf(data / name), 0600u) << name;
  EXPECT_EQ(modeOf(data / (std::string(GameConst::SavePath) + ".bak")), 0600u);
}

// The planted folder holds a file, which shows that the folder is moved with its content rather
// than deleted.
TEST_F(SaveFaults, AFolderAtATemporaryOrBackupNameIsMovedAsideOnceAndSavesAndBackupsGoOn) {
  const std::string slot = GameConst::SavePath;
  for (const std::string& name : {slot + ".tmp", slot + ".bak.tmp", slot + ".bak"}) {
    SCOPED_TRACE(name);
    // Starting empty keeps the slot, backup and moved folder of the previous name out of this one.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / name);
    std::ofstream(dir_ / name / "kept") << "someone's file";
    DataManager& dm = restart();
    eng::LogCapture logs;
    int level = 0;
    // Three saves go past the planted folder, yet only one error may appear, so the name must stay
    // usable once it is cleared.
    for (int save = 0; save < 3; ++save) {
      dm.player->level = ++level;
      ASSERT_TRUE(dm.save());
      EXPECT_TRUE(dm.flushSaves());
    }
    const auto lines = errors(logs);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "file: a folder stood at " + (dir_ / name).string() +
                            ", where a file is written; it was moved to " + (dir_ / name).string() +
                            ".aside");
    EXPECT_EQ(readFile(dir_ / (name + ".aside") / "kept"), "someone's file");
    EXPECT_FALSE(fs::exists(dir_ / (slot + ".tmp")));
    EXPECT_FALSE(fs::exists(dir_ / (slot + ".bak.tmp")));
    ASSERT_TRUE(fs::is_regular_file(dir_ / (slot + ".bak")));
    // The backup is the save before the last.
    writeSlotFile("\"torn");
    // With the slot torn, loading falls back to the backup. Levels 1, 2 and 3 were saved, so it
    // holds 2.
    EXPECT_EQ(restart().player->level, level - 1);
  }
}

TEST_F(SaveFaults, AStaleTemporaryNameIsRemovedAndALinkThereNeverWrittenThrough) {
  const fs::path tmp = dir_ / (std::string(GameConst::SavePath) + ".tmp");
  const fs::path victim = dir_ / "victim";
  const struct {
    const char* name;
    std::function<void()> plant;
  } cases[] = {
      {"a link to another file", [&] { fs::create_symlink(victim, tmp); }},
      {"a link to nothing", [&] { fs::create_symlink(dir_ / "nowhere", tmp); }},
      {"a file left by a killed write", [&] { std::ofstream(tmp) << "half a sa"; }},
  };
  int level = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataManager& dm = restart();
    std::ofstream(victim) << "keep me";
    // Planted after restart() and before the first save, so it is a save that meets it.
    c.plant();
    eng::LogCapture logs;
    for (int save = 0; save < 2; ++save) {
      dm.player->level = ++level;
      ASSERT_TRUE(dm.save());
      EXPECT_TRUE(dm.flushSaves());
    }
    EXPECT_EQ(readFile(victim), "keep me");
    // Writing through the dangling link would have created its target.
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
    // symlink_status() looks at the name itself. A plain exists() follows links and would report a
    // leftover dangling link as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
    // Unlike a folder at this name, a stale file or link is cleared without an error.
    EXPECT_TRUE(errors(logs).empty());
    EXPECT_EQ(restart().player->level, level);
  }
}

}  // namespace
