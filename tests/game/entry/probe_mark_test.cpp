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
  int status = -1;
  const std::string out = run(GLIMMER_BINARY_PATH " --gl-renderer-answer-for 1 2>&1", &status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << out;
  EXPECT_NE(out.find("unrecognized option"), std::string::npos) << out;
}

}  // namespace
