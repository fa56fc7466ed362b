// A slot that cannot be read is set aside, never overwritten; its backup is
// loaded in its place and kept through the run.
#include "save_pipeline_fixture.hpp"
#include "support/stalled_pipe.hpp"

namespace {

using namespace save_pipeline;

TEST_F(SavePipeline, UnreadableSlotIsSetAsideWithItsBytesAndTheGameStartsFresh) {
  for (const CorruptCase& c : kCorruptCases) {
    SCOPED_TRACE(c.name);
    for (const auto& p : asideFiles()) fs::remove(p);
    const std::string original = c.bytes();
    writeSlotFile(original);
    eng::LogCapture logs;
    DataManager& dm = restart();
    EXPECT_TRUE(logs.contains("load data error player is null"));
    EXPECT_EQ(dm.lastLoadResult(), DataManager::LoadResult::Unreadable);
    EXPECT_EQ(dm.player->level, 0);
    EXPECT_EQ(dm.player->sword_array.size(), 1u);
    // Nothing is moved or written until the first save.
    EXPECT_EQ(readFile(slotPath()), original);
    EXPECT_TRUE(asideFiles().empty());

    ASSERT_TRUE(dm.save());
    ASSERT_TRUE(dm.flushSaves());
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), original);
    EXPECT_TRUE(logs.contains("unreadable save set aside as " + aside[0].string()));
    // The next start loads the new save.
    EXPECT_EQ(restart().lastLoadResult(), DataManager::LoadResult::Loaded);
  }
}

// Moving the unreadable slot aside waits on the disk like any write: the save
// writer does it, and the game's save request returns at once.
TEST_F(SaveFaults, TheUnreadableSlotIsSetAsideByTheSaveWriterNotTheCaller) {
  writeSlotFile("\"broken\"");
  DataManager& dm = restart();
  ASSERT_EQ(dm.lastLoadResult(), DataManager::LoadResult::Unreadable);
  eng::file_io::injectFault(eng::file_io::Fault::Stall);
  StallWatchdog watchdog(
      [](const std::function<bool()>&) { eng::file_io::injectFault(eng::file_io::Fault::None); });
  ASSERT_TRUE(dm.save());
  ASSERT_FALSE(watchdog.finish()) << "the save request waited on the disk";
  EXPECT_EQ(readFile(slotPath()), "\"broken\"");
  eng::file_io::injectFault(eng::file_io::Fault::None);
  ASSERT_TRUE(dm.flushSaves());
  ASSERT_EQ(asideFiles().size(), 1u);
  EXPECT_EQ(readFile(asideFiles()[0]), "\"broken\"");
}

TEST_F(SavePipeline, ASecondUnreadableSlotNeverReplacesAnEarlierOne) {
  writeSlotFile("\"first broken\"");
  restart().save();
  DataManager::Instance().flushSaves();
  writeSlotFile("\"second broken\"");
  restart().save();
  DataManager::Instance().flushSaves();
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 2u);
  std::set<std::string> contents = {readFile(aside[0]), readFile(aside[1])};
  EXPECT_EQ(contents, (std::set<std::string>{"\"first broken\"", "\"second broken\""}));
}

// A folder at the slot's own name, there at the start or made during the
// run, is moved aside on the save writer and the saves go on; the next start
// loads the last of them.
TEST_F(SaveFaults, AFolderAtTheSlotsNameIsMovedAsideAndTheSavesGoOn) {
  const std::string slot = GameConst::SavePath;
  for (const bool atStart : {true, false}) {
    SCOPED_TRACE(atStart ? "there at the start" : "made during the run");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (atStart) {
      fs::create_directories(slotPath() / "inside");
      std::ofstream(slotPath() / "inside" / "kept") << "someone's file";
    }
    eng::LogCapture logs;
    DataManager& dm = restart();
    if (!atStart) {
      fs::create_directories(slotPath() / "inside");
      std::ofstream(slotPath() / "inside" / "kept") << "someone's file";
    }
    for (int level = 1; level <= 3; ++level) {
      dm.player->level = level;
      ASSERT_TRUE(dm.save());
      EXPECT_TRUE(dm.flushSaves());
    }
    ASSERT_TRUE(fs::is_regular_file(slotPath()));
    fs::path moved;
    for (const auto& e : fs::directory_iterator(dir_))
      if (fs::is_directory(e.path())) moved = e.path();
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(readFile(moved / "inside" / "kept"), "someone's file");
    EXPECT_EQ(moved.filename().string().rfind(atStart ? slot + ".unreadable-" : slot + ".aside", 0), 0u)
        << moved;
    for (const char* untrue : {"previous save is kept", "saving goes on", "could not be written"})
      EXPECT_FALSE(logs.contains(untrue)) << untrue;
    EXPECT_EQ(restart().player->level, 3);
  }
}

TEST_F(SaveFaults, AnUnreadableSlotLoadsTheBackupBesideIt) {
  DataManager& dm = restart();
  dm.player->level = 5;
  ASSERT_TRUE(dm.save());
  ASSERT_TRUE(dm.flushSaves());
  dm.player->level = 6;
  ASSERT_TRUE(dm.save());
  ASSERT_TRUE(dm.flushSaves());
  const std::string backup = (dir_ / (std::string(GameConst::SavePath) + ".bak")).string();
  writeSlotFile("\"torn");

  eng::LogCapture logs;
  DataManager& next = restart();
  EXPECT_EQ(next.lastLoadResult(), DataManager::LoadResult::LoadedBackup);
  EXPECT_EQ(next.player->level, 5);
  EXPECT_TRUE(logs.contains("save loaded from the backup " + backup));
  // The broken slot is still set aside, with its bytes, before the next write.
  EXPECT_EQ(readFile(slotPath()), "\"torn");
  next.player->level = 7;
  ASSERT_TRUE(next.save());
  ASSERT_TRUE(next.flushSaves());
  // The slot set aside, and beside it the backup it was loaded from.
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_EQ(readFile(aside[0]), "\"torn");
  EXPECT_EQ(aside[1].string(), aside[0].string() + ".bak");
  EXPECT_EQ(restart().player->level, 7);
}

TEST_F(SaveFaults, ARecordThatIsNoSaveLoadsTheBackupWhichLaterSavesKeep) {
  const struct {
    const char* name;
    std::string json;
  } cases[] = {
      {"an empty record", "{}"},
      {"unknown keys only", "{\"surprise\":{\"level\":3},\"levels\":[1]}"},
      {"a coin of ten mebibytes of digits", "{\"level\":3,\"coin\":\"" + std::string(10 << 20, '1') + "\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string goodBackup = twoGoodSaves();
    writeSlotFile(validEnvelopeOf(c.json));

    DataManager& next = restart();
    EXPECT_EQ(next.lastLoadResult(), DataManager::LoadResult::LoadedBackup);
    EXPECT_EQ(next.player->level, 5);
    // Two saves later the good save is still the slot's content, not a new game.
    ASSERT_TRUE(next.save());
    ASSERT_TRUE(next.flushSaves());
    ASSERT_TRUE(next.save());
    ASSERT_TRUE(next.flushSaves());
    EXPECT_EQ(restart().player->level, 5);
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_EQ(readFile(aside[0]), validEnvelopeOf(c.json));
    EXPECT_EQ(readFile(aside[1]), goodBackup);
  }
}

TEST_F(SaveFaults, ARecordWithNullOrMissingFieldsIsDamagedAndTheBackupStaysAsItIs) {
  const struct {
    const char* name;
    std::string json;
  } cases[] = {
      {"a null coin alone", "{\"coin\":null}"},
      {"a null item list alone", "{\"item_array\":null}"},
      {"a level alone", "{\"level\":0}"},
      {"a record id alone", "{\"record_id\":101}"},
      {"nulls only", "{\"coin\":null,\"level\":null,\"advertise_info\":null}"},
      {"a whole save with a null coin", fullSaveWith("coin", "null")},
      {"a whole save with a null level", fullSaveWith("level", "null")},
      {"a whole save with a null list", fullSaveWith("sword_array", "null")},
      {"a whole save without its coin", fullSaveWith("coin", nullptr)},
      {"a whole save without its last list", fullSaveWith("bullet_array", nullptr)},
  };
  const fs::path bak = dir_ / (std::string(GameConst::SavePath) + ".bak");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string goodBackup = twoGoodSaves();
    writeSlotFile(validEnvelopeOf(c.json));

    eng::LogCapture logs;
    DataManager& next = restart();
    EXPECT_EQ(next.lastLoadResult(), DataManager::LoadResult::LoadedBackup);
    EXPECT_EQ(next.player->level, 5);
    // Several saves later the backup is still the good save, byte for byte.
    for (int save = 0; save < 4; ++save) {
      next.player->level = 5 + save;
      ASSERT_TRUE(next.save());
      ASSERT_TRUE(next.flushSaves());
    }
    EXPECT_EQ(readFile(bak), goodBackup);
    EXPECT_EQ(restart().player->level, 8);
  }
}

TEST_F(SaveFaults, ABackupWhoseSlotIsGoneIsLoadedAndOutlivesTheRunsSaves) {
  const fs::path bak = dir_ / (std::string(GameConst::SavePath) + ".bak");
  const std::string goodBackup = twoGoodSaves();
  fs::remove(slotPath());
  DataManager& next = restart();
  EXPECT_EQ(next.lastLoadResult(), DataManager::LoadResult::LoadedBackup);
  EXPECT_EQ(next.player->level, 5);
  for (int save = 0; save < 3; ++save) {
    ASSERT_TRUE(next.save());
    ASSERT_TRUE(next.flushSaves());
  }
  EXPECT_EQ(readFile(bak), goodBackup);
}

TEST_F(SaveFaults, BothSlotAndBackupUnreadableStartANewGame) {
  writeSlotFile("\"torn");
  std::ofstream(dir_ / (std::string(GameConst::SavePath) + ".bak"), std::ios::binary) << "garbage";
  eng::LogCapture logs;
  DataManager& dm = restart();
  EXPECT_EQ(dm.lastLoadResult(), DataManager::LoadResult::Unreadable);
  EXPECT_EQ(dm.player->level, 0);
  EXPECT_TRUE(logs.contains("save backup not loaded (no readable backup); a new game starts"));
  // The new game's saves leave the backup as it was: it may be all that is left.
  for (int save = 0; save < 3; ++save) {
    ASSERT_TRUE(dm.save());
    ASSERT_TRUE(dm.flushSaves());
  }
  EXPECT_EQ(readFile(dir_ / (std::string(GameConst::SavePath) + ".bak")), "garbage");
}

}  // namespace
