// The renderer probe's copy of the game is the game's own doing: no
// variable a user sets makes a start one, and its mark is no option a person
// can give.
#include <gtest/gtest.h>

#include <string>

#include "support/game_process.hpp"

namespace {

using test_game::Output;

TEST(ProbeMark, NothingAUserSetsMakesAStartTheProbesCopy) {
  for (const char* value : {"0", "1", ""}) {
    SCOPED_TRACE(value);
    const test_game::GameRun run = test_game::runGame(
        {.args = {"--help"}, .env = {{"GLIMMER_GL_PROBE", value}}, .output = Output::Both});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("Usage"), std::string::npos) << run.output;
  }
  const test_game::GameRun run =
      test_game::runGame({.args = {"--gl-renderer-answer-for", "1"}, .output = Output::Both});
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("unrecognized option"), std::string::npos) << run.output;
}

}  // namespace
