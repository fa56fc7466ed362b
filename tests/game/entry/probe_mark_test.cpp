// The renderer probe's copy of the game is the game's own doing: no
// variable a user sets makes a start one, and its mark is no option a person
// can give.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

std::string run(const std::string& cmd, int* status) {
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    *status = ::pclose(p);
  }
  return out;
}

TEST(ProbeMark, NothingAUserSetsMakesAStartTheProbesCopy) {
  for (const char* value : {"0", "1", ""}) {
    SCOPED_TRACE(value);
    int status = -1;
    const std::string out =
        run("GLIMMER_GL_PROBE='" + std::string(value) + "' " GLIMMER_BINARY_PATH " --help 2>&1", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("Usage"), std::string::npos) << out;
  }
  // The mark with a number, with the pid of the shell that starts it (its
  // parent), and with a token the shell hands over in a pipe on the
  // descriptor the copy reads (the shell runs on after it, so it is the
  // parent): each is an option the options refuse.
  const struct {
    const char* what;
    std::string command;
  } marks[] = {
      {"a number", GLIMMER_BINARY_PATH " --gl-renderer-answer-for 1 2>&1"},
      {"the parent's pid", GLIMMER_BINARY_PATH " --gl-renderer-answer-for $$ 2>&1; exit $?"},
      {"a token in a pipe", "printf '0123456789abcdef0123456789abcdef\\n' | " GLIMMER_BINARY_PATH
                            " --gl-renderer-answer-for 0123456789abcdef0123456789abcdef 3<&0 2>&1; exit $?"},
  };
  for (const auto& m : marks) {
    SCOPED_TRACE(m.what);
    int status = -1;
    const std::string out = run("SDL_VIDEODRIVER=offscreen; export SDL_VIDEODRIVER; " + m.command, &status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << out;
    EXPECT_NE(out.find("unrecognized option"), std::string::npos) << out;
  }
}

}  // namespace
