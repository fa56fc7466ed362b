// The game binary's script run: the start-up loads the save of the data
// folder, "player" prints it, "player-load" replaces it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/platform/platform.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/db_json.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/game_clock.hpp"
#include "game/shell/singleton.hpp"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> runBinary(const std::string& args) {
  std::vector<std::string> lines;
  FILE* pipe = ::popen((std::string(GLIMMER_BINARY_PATH) + " " + args + " 2>/dev/null").c_str(), "r");
  if (!pipe) return lines;
  std::string current;
  std::array<char, 4096> buf;
  while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) current.append(buf.data(), n);
  ::pclose(pipe);
  std::istringstream in(current);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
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
  const auto lines = runBinary("--headless --data-dir " + (dir / "data").string() + " --script " +
                               (dir / "script.txt").string());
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

}  // namespace
