// The renderer probe's copy of the game is the game's own doing: no
// variable a user sets makes a start one, and its mark is no option a person
// can give.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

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
  // The mark with a number, with the pid of the process that starts it (its
  // parent), and with a token handed over in a pipe on the descriptor the
  // copy reads: each is an option the options refuse, since no copy of the
  // game started them.
  const std::string token = "0123456789abcdef0123456789abcdef";
  const struct {
    const char* what;
    std::string mark;
    bool piped;
  } marks[] = {
      {"a number", "1", false},
      {"the parent's pid", std::to_string(::getpid()), false},
      {"a token in a pipe", token, true},
  };
  for (const auto& m : marks) {
    SCOPED_TRACE(m.what);
    int pipeFds[2] = {-1, -1};
    test_game::GameLaunch launch{.args = {"--gl-renderer-answer-for", m.mark},
                                 .env = {{"SDL_VIDEODRIVER", "offscreen"}},
                                 .output = Output::Both};
    if (m.piped) {
      ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
      const std::string line = token + "\n";
      ASSERT_EQ(::write(pipeFds[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
      ::close(pipeFds[1]);
      launch.given = {{pipeFds[0], 3}};
    }
    test_game::GameProcess game(launch);
    const int status = game.wait(60);
    if (pipeFds[0] >= 0) ::close(pipeFds[0]);
    EXPECT_EQ(status, 2) << game.output();
    EXPECT_NE(game.output().find("unrecognized option"), std::string::npos) << game.output();
  }
}

}  // namespace
