// The backup is the player wherever the slot is not: beside an unreadable
// slot, with no slot at all, or with a link to nothing at the slot's name;
// and setting an unreadable slot aside never leaves the backup alone, however
// the run ends on the way.
#include <atomic>

#include "save_pipeline_fixture.hpp"
#include "support/forked_threads.hpp"

namespace {

using namespace save_pipeline;

// The file layer's steps in a forked child: the child ends itself at step
// `killAt`, or each step takes `stepMicros` as on a slow disk and the first
// one tells the parent through `firstStepPipe`.
std::atomic<int> g_steps{0};
int g_killAt = 0;
int g_stepMicros = 0;
int g_firstStepPipe = -1;

void atEachStep() {
  const int step = ++g_steps;
  if (step == g_killAt) ::kill(::getpid(), SIGKILL);
  if (step == 1 && g_firstStepPipe >= 0 && ::write(g_firstStepPipe, "s", 1) != 1) ::_exit(2);
  if (g_stepMicros > 0) ::usleep(static_cast<useconds_t>(g_stepMicros));
}

class BackupAlone : public SaveFaults {
 protected:
  void TearDown() override {
    eng::file_io::setStepHook(nullptr);
    SaveFaults::TearDown();
  }
  fs::path backup() const { return dir_ / (std::string(GameConst::SavePath) + ".bak"); }

  // A level-5 player in the slot and the backup, then a slot torn in place.
  void tornSlotBesideAGoodBackup() {
    twoGoodSaves();
    writeSlotFile("\"torn");
  }

  // The next two starts each bring back a whole player of one of `levels`,
  // the second the first's, with the first start's save between them.
  void expectWholeAtTheNextTwoStarts(const std::set<int>& levels, const std::string& where) {
    DataManager& first = restart();
    const auto loaded = first.lastLoadResult();
    EXPECT_TRUE(loaded == DataManager::LoadResult::Loaded || loaded == DataManager::LoadResult::LoadedBackup)
        << where << ": load result " << static_cast<int>(loaded);
    const int level = first.player->level;
    EXPECT_TRUE(levels.count(level)) << where << ": level " << level;
    ASSERT_TRUE(first.save());
    ASSERT_TRUE(first.flushSaves()) << where;
    DataManager& second = restart();
    EXPECT_EQ(second.lastLoadResult(), DataManager::LoadResult::Loaded) << where;
    EXPECT_EQ(second.player->level, level) << where;
  }

  // Forks a child that starts the game on the folder, raises the player to
  // level 6 and saves once, the child's steps as atEachStep says; with a
  // pipe, the child is killed `killAfterMicros` after its first step.
  // Returns the child's wait status.
  int saveInAChild(int killAt, int stepMicros, const int* pipe = nullptr, int killAfterMicros = 0) {
    const pid_t child = ::fork();
    EXPECT_GE(child, 0);
    if (child == 0) {
      DataManager& dm = restart();
      if (dm.lastLoadResult() != DataManager::LoadResult::LoadedBackup) ::_exit(3);
      dm.player->level = 6;
      g_steps = 0;
      g_killAt = killAt;
      g_stepMicros = stepMicros;
      g_firstStepPipe = pipe ? pipe[1] : -1;
      eng::file_io::setStepHook(atEachStep);
      dm.save();
      ::_exit(dm.flushSaves() ? 0 : 4);
    }
    if (pipe) {
      char c = 0;
      EXPECT_EQ(::read(pipe[0], &c, 1), 1) << "the child's save never began";
      ::usleep(static_cast<useconds_t>(killAfterMicros));
      ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
  }
};

TEST_F(BackupAlone, ABackupWithoutItsSlotIsThePlayerAtEveryStartAndItsSavesKeepIt) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> atTheSlot;
  } cases[] = {
      {"no slot", [](const fs::path& slot) { fs::remove(slot); }},
      {"a link to nothing at the slot",
       [](const fs::path& slot) {
         fs::remove(slot);
         fs::create_symlink(slot.parent_path() / "gone", slot);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string goodBackup = twoGoodSaves();
    c.atTheSlot(slotPath());
    for (int start = 1; start <= 2; ++start) {
      eng::LogCapture logs;
      DataManager& dm = restart();
      EXPECT_EQ(dm.lastLoadResult(), DataManager::LoadResult::LoadedBackup) << "start " << start;
      EXPECT_EQ(dm.player->level, 5) << "start " << start;
      EXPECT_EQ(errors(logs), (std::vector<std::string>{"load json error json is null",
                                                        "save loaded from the backup " + backup().string()}));
    }
    // The run's saves write the slot and leave the backup as it was.
    DataManager& dm = DataManager::Instance();
    for (int save = 0; save < 3; ++save) {
      dm.player->level = 6 + save;
      ASSERT_TRUE(dm.save());
      ASSERT_TRUE(dm.flushSaves());
    }
    EXPECT_EQ(readFile(backup()), goodBackup);
    EXPECT_FALSE(fs::is_symlink(slotPath()));
    EXPECT_EQ(restart().player->level, 8);
  }
}

TEST_F(BackupAlone, AnUnreadableBackupWithoutItsSlotStartsANewGameWhoseSavesLeaveIt) {
  std::ofstream(backup(), std::ios::binary) << "garbage";
  DataManager& dm = restart();
  EXPECT_EQ(dm.lastLoadResult(), DataManager::LoadResult::Missing);
  EXPECT_EQ(dm.player->level, 0);
  for (int save = 0; save < 3; ++save) {
    ASSERT_TRUE(dm.save());
    ASSERT_TRUE(dm.flushSaves());
  }
  EXPECT_EQ(readFile(backup()), "garbage");
}

// The first save after an unreadable slot sets it aside and writes the new
// slot; the run ended at each step of that (the child killed there) leaves
// a whole player for the next two starts: the backup's, or the new save's.
TEST_F(BackupAlone, AKillAtEveryStepOfTheSetAsideLeavesAWholePlayerForTheNextTwoStarts) {
#ifdef GLIMMER_FORKED_THREADS_END
  GTEST_SKIP() << "ThreadSanitizer ends a forked child that starts a thread";
#endif
  int kills = 0, backupsLoaded = 0;
  for (int step = 1; step < 200; ++step) {
    tornSlotBesideAGoodBackup();
    ASSERT_TRUE(DataManager::Instance().flushSaves());
    const int status = saveInAChild(step, 0);
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0) << "step " << step;
      break;
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "step " << step;
    ++kills;
    EXPECT_TRUE(fs::is_regular_file(slotPath())) << "step " << step << ": the backup was left alone";
    backupsLoaded += restart().lastLoadResult() == DataManager::LoadResult::LoadedBackup;
    expectWholeAtTheNextTwoStarts({5, 6}, "killed at step " + std::to_string(step));
    if (HasFatalFailure()) return;
  }
  // The set-aside's link, the backup's link, the write and its rename.
  EXPECT_GE(kills, 4);
  EXPECT_EQ(backupsLoaded, kills) << "every step is before the new slot's rename, which loads the backup";
  RecordProperty("kills", kills);
}

// A slow disk (each step of the file layer 300 us) and a kill at a random
// moment after the set-aside began, twenty times.
TEST_F(BackupAlone, TwentyKillsDuringASetAsideLoseNoPlayer) {
#ifdef GLIMMER_FORKED_THREADS_END
  GTEST_SKIP() << "ThreadSanitizer ends a forked child that starts a thread";
#endif
  std::mt19937 rng(6502);
  for (int round = 0; round < 20; ++round) {
    tornSlotBesideAGoodBackup();
    ASSERT_TRUE(DataManager::Instance().flushSaves());
    int began[2];
    ASSERT_EQ(::pipe(began), 0);
    saveInAChild(0, 300, began, std::uniform_int_distribution<int>(0, 3000)(rng));
    ::close(began[0]);
    ::close(began[1]);
    EXPECT_TRUE(fs::is_regular_file(slotPath())) << "round " << round << ": the backup was left alone";
    expectWholeAtTheNextTwoStarts({5, 6}, "round " + std::to_string(round));
    if (HasFatalFailure()) return;
  }
}

// The set-aside succeeds, then the disk is full for the write: the slot is
// still there beside its backup, and the next two starts load the backup.
TEST_F(BackupAlone, AFullDiskAtTheSetAsideLeavesTheSlotBesideItsBackup) {
  tornSlotBesideAGoodBackup();
  DataManager& dm = restart();
  ASSERT_EQ(dm.lastLoadResult(), DataManager::LoadResult::LoadedBackup);
  eng::file_io::injectFault(eng::file_io::Fault::DiskFull);
  dm.player->level = 6;
  ASSERT_TRUE(dm.save());
  EXPECT_FALSE(dm.flushSaves());
  EXPECT_EQ(readFile(slotPath()), "\"torn");
  ASSERT_EQ(asideFiles().size(), 2u);  // the slot and the backup beside it
  for (int start = 1; start <= 2; ++start) {
    DataManager& next = restart();
    EXPECT_EQ(next.lastLoadResult(), DataManager::LoadResult::LoadedBackup) << "start " << start;
    EXPECT_EQ(next.player->level, 5) << "start " << start;
    ASSERT_TRUE(next.save());
    EXPECT_FALSE(next.flushSaves());
  }
  eng::file_io::injectFault(eng::file_io::Fault::None);
  expectWholeAtTheNextTwoStarts({5}, "the disk back");
}

// A failed save, and the quit's above all, says what is left on the disk.
TEST_F(BackupAlone, AFailedSaveSaysWhatIsKept) {
  const struct {
    const char* name;
    std::function<void()> before;
    const char* kept;
  } cases[] = {
      {"an earlier save", [this] { twoGoodSaves(); }, "the previous save is kept"},
      {"a backup alone",
       [this] {
         twoGoodSaves();
         fs::remove(slotPath());
       },
       "the backup is kept"},
      {"no save ever",
       [this] {
         fs::remove_all(dir_);
         fs::create_directories(dir_);
       },
       "there is no earlier save"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    DataManager& dm = restart();
    eng::file_io::injectFault(eng::file_io::Fault::DiskFull);
    eng::LogCapture logs;
    // A failed save of play first: the quit, failing the same way, still
    // says its own line.
    ASSERT_TRUE(dm.save());
    EXPECT_FALSE(dm.flushSaves());
    ASSERT_TRUE(dm.save(DataManager::SaveCause::Quit));
    EXPECT_FALSE(dm.flushSaves());
    const std::string cause = " could not be written (No space left on device); ";
    EXPECT_EQ(errors(logs), (std::vector<std::string>{"save data error: the save" + cause + c.kept,
                                                      "save data error: the quit save" + cause + c.kept}));
    eng::file_io::injectFault(eng::file_io::Fault::None);
  }
}

}  // namespace
