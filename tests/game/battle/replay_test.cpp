// Two ten-minute runs from the same seed, clock and time zone end with the
// same save.
#include <string>

#include "battle_fixture.hpp"

using namespace battle_test;

namespace {

struct RunResult {
  std::string save;
  int64_t elementsMade = 0;
};

RunResult tenMinutes() {
  eng::TestHostOptions options;
  options.seed = 20261218;
  // 1/8 s frames keep the two runs within a few seconds.
  auto host = bootToLobby(options, 0.125f);
  host->runSeconds(600.0f);
  return {DataManager::Instance().getSaveJson(), battle().elementId};
}

TEST(Replay, SameSeedSameSave) {
  RunResult a = tenMinutes();
  RunResult b = tenMinutes();
  EXPECT_GT(a.elementsMade, 1000) << "the battle ran";
  EXPECT_EQ(a.elementsMade, b.elementsMade);
  EXPECT_EQ(a.save, b.save);
}

}  // namespace
