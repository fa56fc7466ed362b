// The data folder's lock against a second process: a lock that cannot be
// taken, or that another process holds, is said once and asked for again
// before each write, and a disk that keeps the lock waiting keeps no caller
// waiting.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/folder_lock.hpp"
#include "engine/platform/kv_file.hpp"
#include "engine/platform/save_store.hpp"
#include "platform_test_util.hpp"
#include "support/stalled_pipe.hpp"

using namespace eng;

namespace {

// Another game's process, holding the folder until it quits.
class OtherGame {
 public:
  explicit OtherGame(const std::string& dir) {
    if (::pipe(ready_) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const char held = file_io::lockFolder(dir) == file_io::ProcessLock::Held ? 'y' : 'n';
      (void)!::write(ready_[1], &held, 1);
      char c;
      (void)!::read(release_[0], &c, 1);
      ::_exit(0);
    }
    char held = 0;
    holds_ = pid_ > 0 && ::read(ready_[0], &held, 1) == 1 && held == 'y';
  }
  ~OtherGame() { quit(); }
  bool holds() const { return holds_; }
  void quit() {
    if (pid_ <= 0) return;
    (void)!::write(release_[1], "x", 1);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    for (int fd : {ready_[0], ready_[1], release_[0], release_[1]}) ::close(fd);
  }

 private:
  int ready_[2] = {-1, -1}, release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool holds_ = false;
};

class FolderLock : public platform_test::DataDirTest {
 protected:
  void TearDown() override {
    file_io::injectFault(file_io::Fault::None);
    folder_lock::resetForTests();
    DataDirTest::TearDown();
  }
  // What another process finds when it tries the lock (and lets go at once).
  file_io::ProcessLock otherProcessTries() const {
    const pid_t child = ::fork();
    if (child == 0) {
      // Another process has none of this one's injected faults.
      file_io::injectFault(file_io::Fault::None);
      ::_exit(static_cast<int>(file_io::lockFolder(dir)));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<file_io::ProcessLock>(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
  }
  static std::vector<std::string> errors(const LogCapture& logs) {
    std::vector<std::string> out;
    for (const auto& l : logs.lines())
      if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
  }
};

TEST_F(FolderLock, ALockThatCannotBeTakenIsSaidOnceAndTakenBeforeTheNextWrite) {
  LogCapture logs;
  file_io::injectFault(file_io::Fault::ReadOnlyFolder);
  folder_lock::start(dir);
  EXPECT_EQ(folder_lock::firstAnswer(60), file_io::ProcessLock::Unavailable);
  const std::string said = "data folder lock: " + dir +
                           " cannot be locked (Read-only file system); the game goes on and tries again at "
                           "its next save";
  EXPECT_EQ(errors(logs), std::vector<std::string>{said});
  // Still failing the same way: nothing more is said, and writes go on.
  EXPECT_TRUE(folder_lock::beforeWrite(dir));
  EXPECT_TRUE(folder_lock::beforeWrite(dir));
  EXPECT_EQ(errors(logs), std::vector<std::string>{said});
  EXPECT_EQ(otherProcessTries(), file_io::ProcessLock::Held) << "nobody holds the folder yet";

  // The disk works again: the next save takes the lock, and from then on a
  // second game finds the folder taken.
  file_io::injectFault(file_io::Fault::None);
  EXPECT_TRUE(SaveStore(dir).write("gwsshy08", "a save"));
  EXPECT_TRUE(logs.contains("data folder lock: " + dir + " is locked now"));
  EXPECT_EQ(otherProcessTries(), file_io::ProcessLock::Busy);
  EXPECT_EQ(errors(logs).size(), 1u);
}

TEST_F(FolderLock, AFolderTakenByAnotherProcessIsAnsweredBusyAndNothingIsWritten) {
  OtherGame holder(dir);
  ASSERT_TRUE(holder.holds());
  folder_lock::start(dir);
  EXPECT_EQ(folder_lock::firstAnswer(60), file_io::ProcessLock::Busy);
  EXPECT_FALSE(folder_lock::beforeWrite(dir));
  std::string why;
  EXPECT_FALSE(SaveStore(dir).write("gwsshy08", "a save", &why));
  EXPECT_EQ(why, "another game holds the data folder");
  EXPECT_FALSE(SaveStore(dir).exists("gwsshy08"));
  holder.quit();
}

// A game whose first try could not lock the folder, and that then finds it
// held by a game started meanwhile, writes nothing while that game runs and
// saves again once it has quit.
TEST_F(FolderLock, AFolderFoundTakenIsAskedForBeforeEachWriteAndWrittenOnceFree) {
  LogCapture logs;
  file_io::injectFault(file_io::Fault::ReadOnlyFolder);
  folder_lock::start(dir);
  EXPECT_EQ(folder_lock::firstAnswer(60), file_io::ProcessLock::Unavailable);
  file_io::injectFault(file_io::Fault::None);

  OtherGame other(dir);
  ASSERT_TRUE(other.holds());
  SaveStore store(dir);
  for (int save = 0; save < 3; ++save) {
    std::string why;
    EXPECT_FALSE(store.write("gwsshy08", "save " + std::to_string(save), &why)) << save;
    EXPECT_EQ(why, "another game holds the data folder");
  }
  EXPECT_FALSE(store.exists("gwsshy08"));
  other.quit();

  EXPECT_TRUE(store.write("gwsshy08", "after the other game"));
  EXPECT_EQ(store.read("gwsshy08"), "after the other game");
  EXPECT_EQ(otherProcessTries(), file_io::ProcessLock::Busy) << "this game holds the folder now";
  const std::vector<std::string> said = {
      "data folder lock: " + dir +
          " cannot be locked (Read-only file system); the game goes on and tries again at its next save",
      "data folder lock: another game holds " + dir +
          " now; this game's saves are not written until it lets go"};
  EXPECT_EQ(errors(logs), said);
  EXPECT_TRUE(logs.contains("data folder lock: " + dir + " is locked now"));
}

// Nothing inside the folder takes part in the lock: whatever stands at the
// name a lock file once had, a second process finds the folder held.
TEST_F(FolderLock, WhateverStandsInTheFolderTheLockHoldsAgainstASecondProcess) {
  const std::string name = dir + "/glimmerfall.lock";
  ASSERT_EQ(::mkfifo(name.c_str(), 0), 0);
  folder_lock::start(dir);
  EXPECT_EQ(folder_lock::firstAnswer(60), file_io::ProcessLock::Held);
  EXPECT_EQ(otherProcessTries(), file_io::ProcessLock::Busy);
}

// A folder that cannot be made is answered as one whose save cannot be seen.
TEST_F(FolderLock, AFolderThatCannotBeMadeIsAnsweredUnreadable) {
  const std::string file = dir + "/a-file";
  ASSERT_TRUE(file_io::writeAtomically(file, "x"));
  EXPECT_EQ(file_io::lockFolder(file), file_io::ProcessLock::Unreadable);
  EXPECT_EQ(errno, ENOTDIR);
  EXPECT_EQ(file_io::lockFolder(file + "/data"), file_io::ProcessLock::Unreadable);
  EXPECT_EQ(errno, ENOTDIR);
}

TEST_F(FolderLock, AFrozenDiskKeepsNoCallerWaitingAndTheWritesWaitForTheAnswer) {
  file_io::injectFault(file_io::Fault::Stall);
  StallWatchdog watchdog([](const std::function<bool()>&) { file_io::injectFault(file_io::Fault::None); });
  folder_lock::start(dir);
  EXPECT_FALSE(folder_lock::firstAnswer(0.05).has_value()) << "the lock waits on the frozen disk";
  ASSERT_FALSE(watchdog.finish()) << "starting the lock waited on the disk";
  file_io::injectFault(file_io::Fault::None);
  EXPECT_TRUE(folder_lock::beforeWrite(dir));
  EXPECT_EQ(otherProcessTries(), file_io::ProcessLock::Busy);
}

}  // namespace

namespace {

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A fresh data folder at `base`/data, locked by this process.
std::string lockedDataFolder(const std::string& base) {
  const std::string data = base + "/data";
  std::filesystem::create_directories(data);
  folder_lock::resetForTests();
  folder_lock::start(data);
  return data;
}

// The data folder moved aside (renamed, or removed) while the game plays, a
// new folder made at its name with another save in it, and perhaps a second
// game on that one: the game writes nothing there, neither slot nor
// preferences, says so once, and its saves so far are in the folder it
// locked.
TEST_F(FolderLock, AFolderMovedInPlayIsNeverWrittenAgainByPath) {
  struct Case {
    const char* name;
    bool removed;
    bool secondGame;
    bool remade = true;  // a new folder made at the name, with a save in it
  };
  const Case cases[] = {{"renamed", false, false},
                        {"renamed, a second game on the new folder", false, true},
                        {"removed", true, false},
                        {"removed, a second game on the new folder", true, true},
                        {"removed, nothing made at its name", true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string base = dir + "/" + std::to_string(&c - cases);
    const std::string moved = base + "/data.old";
    LogCapture logs;
    const std::string data = lockedDataFolder(base);
    ASSERT_EQ(folder_lock::firstAnswer(60), file_io::ProcessLock::Held);
    SaveStore store(data);
    ASSERT_TRUE(store.write("gwsshy08", "the first game's save"));

    if (c.removed) {
      std::filesystem::remove_all(data);
    } else {
      std::filesystem::rename(data, moved);
    }
    if (c.remade) {
      std::filesystem::create_directories(data);
      std::ofstream(data + "/gwsshy08", std::ios::binary) << "a save put here by hand";
    }
    std::optional<OtherGame> second;
    if (c.secondGame) {
      second.emplace(data);
      ASSERT_TRUE(second->holds());
    }

    for (int save = 0; save < 3; ++save) {
      std::string why;
      EXPECT_FALSE(store.write("gwsshy08", "a later save", &why)) << save;
      EXPECT_EQ(why, "the data folder was moved or removed while the game ran");
    }
    detail::KeyValueFile prefs(data + "/prefs.json", 0600, "preferences");
    EXPECT_FALSE(prefs.set("volume", "3"));
    if (!c.remade) {
      EXPECT_FALSE(std::filesystem::exists(data)) << "the folder was made again";
    } else {
      EXPECT_EQ(fileBytes(data + "/gwsshy08"), "a save put here by hand");
    }
    EXPECT_FALSE(std::filesystem::exists(data + "/prefs.json"));
    EXPECT_FALSE(std::filesystem::exists(data + "/gwsshy08.tmp"));
    if (!c.removed) {
      EXPECT_EQ(SaveStore(moved).read("gwsshy08"), "the first game's save");
    }
    int said = 0;
    for (const std::string& line : errors(logs))
      said += line == "data folder lock: " + data +
                          " was moved or removed while the game ran; nothing more is saved, so that what "
                          "stands there now is never written over";
    EXPECT_EQ(said, 1) << "said once";
    if (second) second->quit();
  }
}

}  // namespace

namespace {

std::map<std::string, std::string> folderBytes(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    out[e.path().filename().string()] = fileBytes(e.path().string());
  return out;
}

// Another player's folder, put at the data folder's name once that was moved.
std::map<std::string, std::string> putOtherFolder(const std::string& data) {
  std::filesystem::create_directories(data);
  for (const char* name : {"gwsshy08", "gwsshy08.bak", "gwsshy08.tmp", "gwsshy08.bak.tmp", "preferences.json",
                           "preferences.json.tmp", "glimmerfall.log", "glimmerfall.log.1"})
    std::ofstream(data + "/" + name, std::ios::binary) << "the other player's " << name;
  return folderBytes(data);
}

// A save under way (past the lock's check, held by a frozen disk) when the
// data folder is renamed and another player's folder put at its name: the
// save finishes in the folder locked, where it now is, and the other folder
// keeps every byte and every name.
TEST_F(FolderLock, ASaveUnderWayWhenTheFolderIsMovedFinishesThereAndTheFolderAtItsNameIsUntouched) {
  struct Case {
    const char* name;
    std::function<bool(const std::string& data)> write;
    // What the folder moved holds afterwards, read back by its store.
    std::function<std::optional<std::string>(const std::string& folder)> readBack;
    const char* written;
  };
  const Case cases[] = {
      {"the slot and its backup",
       [](const std::string& data) {
         return SaveStore(data).write("gwsshy08", "the second save", nullptr, true);
       },
       [](const std::string& folder) { return SaveStore(folder).read("gwsshy08"); }, "the second save"},
      {"the preferences",
       [](const std::string& data) {
         return detail::KeyValueFile(data + "/preferences.json", 0600, "preferences").set("volume", "3");
       },
       [](const std::string& folder) {
         return detail::KeyValueFile(folder + "/preferences.json", 0600, "preferences").get("volume");
       },
       "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string base = dir + "/moved-" + std::to_string(&c - cases);
    const std::string moved = base + "/data.old";
    LogCapture logs;
    const std::string data = lockedDataFolder(base);
    ASSERT_EQ(folder_lock::firstAnswer(60), file_io::ProcessLock::Held);
    ASSERT_TRUE(SaveStore(data).write("gwsshy08", "the first save"));

    file_io::injectFault(file_io::Fault::Stall);
    bool written = false;
    std::thread writer([&] { written = c.write(data); });
    ASSERT_TRUE(file_io::stalledCallerWaiting(60)) << "the write is held by the disk";
    std::filesystem::rename(data, moved);
    const auto other = putOtherFolder(data);
    file_io::injectFault(file_io::Fault::None);
    writer.join();

    EXPECT_TRUE(written);
    EXPECT_EQ(folderBytes(data), other) << "the other player's folder is as it was";
    EXPECT_EQ(c.readBack(moved), c.written);
    EXPECT_EQ(SaveStore(moved).readBackup("gwsshy08"),
              &c == cases ? "the first save" : std::optional<std::string>())
        << "the backup made beside the slot";
    EXPECT_FALSE(SaveStore(data).write("gwsshy08", "a later save")) << "nothing more is saved";
    EXPECT_EQ(folderBytes(data), other);
  }
}

// The log, opened through the locked folder, rotates there once the folder
// is moved; the log of the folder put at its name is left as it was.
TEST_F(FolderLock, TheLogRotatesInTheFolderLockedWhereverItWasMoved) {
  const std::string data = dir + "/log/data";
  const std::string moved = dir + "/log/data.old";
  std::filesystem::create_directories(data);
  folder_lock::resetForTests();
  folder_lock::start(data);
  ASSERT_EQ(folder_lock::firstAnswer(60), file_io::ProcessLock::Held);
  Log::setStderrEnabled(false);
  ASSERT_TRUE(
      Log::openFileSink(data + "/glimmerfall.log", 1000, "a run starts", folder_lock::heldFolderCopy()));
  Log::info("before the move");
  ASSERT_TRUE(Log::flush(60));
  std::filesystem::rename(data, moved);
  const auto other = putOtherFolder(data);
  for (int i = 0; i < 100; ++i) Log::info("line " + std::to_string(i) + std::string(40, '.'));
  Log::closeFileSink();
  Log::setStderrEnabled(true);

  EXPECT_EQ(folderBytes(data), other);
  EXPECT_NE(fileBytes(moved + "/glimmerfall.log").find("I line 99."), std::string::npos);
  EXPECT_NE(fileBytes(moved + "/glimmerfall.log.1").find("I line "), std::string::npos);
}

}  // namespace
