// The script runner's player commands: print the save record, load one back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/device_clock.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/testing/script_runner.hpp"
#include "engine/testing/test_host.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/db_json.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/game_clock.hpp"
#include "game/shell/singleton.hpp"

namespace fs = std::filesystem;

namespace {

// Fixture that sends commands to the script runner as text lines and checks the printed answer
// beside the player's state. Each test gets a folder named after the process id, a host that is
// not booted, and singletons built afresh.
class PlayerCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("glimmer-save-cmd-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    eng::TestHostOptions options;
    options.boot = false;
    host_ = std::make_unique<eng::TestHost>(options);
    eng::Log::setStderrEnabled(false);
    eng::Platform::setDataDir(dir_.string());
    // Released once the data folder is set, so the DataManager made below starts without a player
    // left by an earlier test.
    ReleaseAllSingletons();
    gameClockState().reset();
    DataManager::Instance().setServerTime(1765000000);
    DataManager::Instance().Init();
    runner_ = std::make_unique<eng::ScriptRunner>(*host_);
    DataManager::RegisterScriptCommands(*runner_);
  }
  void TearDown() override {
    // The runner was built on the host, so it goes first.
    runner_.reset();
    host_.reset();
    ReleaseAllSingletons();
    eng::Log::setStderrEnabled(true);
    fs::remove_all(dir_);
  }
  // Trailing newlines are stripped, so an answer can be compared whole with "player-load = ok".
  // Newlines inside the text stay, which lets a test check that a record is printed on one line.
  std::string run(const std::string& line) {
    std::ostringstream out;
    runner_->runLine(line, out);
    std::string text = out.str();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  std::string writeFile(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is handed out.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  fs::path dir_;
  std::unique_ptr<eng::TestHost> host_;
  std::unique_ptr<eng::ScriptRunner> runner_;
};

TEST_F(PlayerCommands, PrintedRecordLoadsBackOntoAFreshPlayer) {
  DataManager& dm = DataManager::Instance();
  dm.player->level = 42;
  // Thirty digits do not fit in 64 bits, so the coin survives the round trip only if it is never
  // narrowed.
  dm.player->coin = eng::BigInt("123456789012345678901234567890");
  dm.player->item_array.set(1001, PlyItem::Create(1001, eng::BigInt(25)));
  const std::string printed = run("player");
  EXPECT_EQ(printed.find('\n'), std::string::npos);
  ASSERT_TRUE(DBPlayerJson::read(printed)) << printed.substr(0, 80);

  // The new save brings the level back to 0, so the 42 found later can only come from the file.
  // The newline added to the file must not make the load fail.
  dm.createNewSave();
  ASSERT_EQ(dm.player->level, 0);
  EXPECT_EQ(run("player-load " + writeFile("p.json", printed + "\n")), "player-load = ok");
  EXPECT_EQ(dm.player->level, 42);
  EXPECT_EQ(dm.player->coin, eng::BigInt("123456789012345678901234567890"));
  EXPECT_EQ(dm.player->item_array.at(1001).count, 25);
}

TEST_F(PlayerCommands, LoadRefusalsSayWhyAndChangeNothing) {
  DataManager& dm = DataManager::Instance();
  dm.player->level = 7;
  struct Case {
    const char* name;
    std::string line;
    const char* startsWith;
  };
  // The files are written while this table is built, so they exist before the first command runs.
  // The text "1_2_3" splits into the three parts that its message counts.
  const Case cases[] = {
      {"no file named", "player-load", "player-load = error a file is needed"},
      {"missing file", "player-load " + (dir_ / "nope.json").string(), "player-load = error cannot read"},
      {"not JSON", "player-load " + writeFile("a.json", "{\"level\":"), "player-load = error not JSON"},
      {"wrong kind", "player-load " + writeFile("b.json", "{\"level\":\"9\"}"),
       "player-load = error level: "},
      {"short equipment text",
       "player-load " + writeFile("c.json", "{\"equip_array\":[{\"s\":\"1_2_3\",\"a\":\"\"}]}"),
       "player-load = error equipment text has 3 parts"},
  };
  for (const Case& c : cases) {
    const std::string out = run(c.line);
    // Searching backwards from position 0 matches only a prefix, so the rest of each message may
    // vary.
    EXPECT_EQ(out.rfind(c.startsWith, 0), 0u) << c.name << ": " << out;
    EXPECT_EQ(dm.player->level, 7) << c.name;
  }
}

}  // namespace
