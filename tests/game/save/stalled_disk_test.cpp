// A frozen disk under a running game: the log file takes no byte and every
// save write waits, and still the frames run and the screens answer. Once
// the disk is back, the waiting save lands.
#include <thread>

#include "engine/log/log.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/save_store.hpp"
#include "game/masterdata/game_const.hpp"
#include "game/player/crypto.hpp"
#include "game/player/db_json.hpp"
#include "support/screen_support.hpp"
#include "support/stalled_pipe.hpp"

using namespace screen_support;

namespace {

// The level of the save in the folder; -1 when there is none.
int savedLevel(const std::string& folder) {
  const auto saved = eng::SaveStore(folder).read(GameConst::SavePath);
  if (!saved) return -1;
  const auto json = Crypto::aesDecode(*saved, GameConst::GameUrlKey1, GameConst::GameUrlIv);
  const auto record = json ? DBPlayerJson::read(*json) : std::nullopt;
  return record ? record->level : -1;
}

TEST(StalledDisk, WithTheLogAndTheSaveWritersBlockedFramesRunAndTheGameAnswers) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  auto host = bootToTitle();
  ASSERT_TRUE(enterLobby(*host, [](eng::TestHost&) {}));
  StalledPipe logFile;
  ASSERT_TRUE(eng::Log::openFileSink(logFile.path()));
  eng::file_io::injectFault(eng::file_io::Fault::Stall);

  // Only when the game does stand still: the disk is set free so that the
  // test can end, and it fails below.
  StallWatchdog watchdog([&](const std::function<bool()>& finished) {
    eng::file_io::injectFault(eng::file_io::Fault::None);
    logFile.drain(finished);
  });

  player().level = 77;
  ASSERT_TRUE(DataManager::Instance().save());
  const std::string line(500, '.');
  for (int i = 0; i < 6000; ++i) eng::Log::info("busy " + std::to_string(i) + line);
  host->focus(false);  // the game saves again on losing focus
  host->runFrames(300);
  const bool opened = open(*host, "UIBag", 3);
  host->runFrames(60);
  ASSERT_FALSE(watchdog.finish()) << "the game stood still behind the frozen disk";
  EXPECT_TRUE(opened);
  EXPECT_FALSE(host->quitRequested());

  EXPECT_NE(savedLevel(host->dataDir()), 77) << "the save waits for the disk";
  eng::file_io::injectFault(eng::file_io::Fault::None);
  std::thread reader([&] { logFile.drain(); });
  EXPECT_TRUE(DataManager::Instance().flushSaves());
  eng::Log::closeFileSink();
  reader.join();
  EXPECT_EQ(savedLevel(host->dataDir()), 77) << "the waiting save lands once the disk is back";
}

}  // namespace
