// The log stays bounded whatever it is handed: long lines are cut, and the
// log file rotates into one older file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log.hpp"
#include "support/stalled_pipe.hpp"

using namespace eng;

namespace {

std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Whether a line of the log file starts with its local time and UTC offset,
// "2026-05-04 13:02:07.123 +0800 ".
bool stamped(std::string_view line) {
  static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd.ddd sdddd ";
  if (line.size() < kShape.size()) return false;
  for (size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = line[i] >= '0' && line[i] <= '9';
    if (kShape[i] == 's'   ? line[i] != '+' && line[i] != '-'
        : kShape[i] == 'd' ? !digit
                           : line[i] != kShape[i])
      return false;
  }
  return true;
}

// The log file's text without the time each line starts with; a line without
// one fails the test.
std::string unstamped(const std::string& text) {
  std::string out;
  std::istringstream lines(text);
  for (std::string l; std::getline(lines, l);) {
    EXPECT_TRUE(stamped(l)) << l;
    out += stamped(l) ? l.substr(30) : l;
    out += '\n';
  }
  return out;
}

TEST(LogLimits, ALongLineKeepsItsStartAndSaysHowMuchWasLeftOut) {
  LogCapture capture;
  Log::setStderrEnabled(false);
  const std::string start = "onRankGetSuccess ";
  struct Case {
    std::string line;
    std::string want;
  };
  // "灵" is three bytes: a cut never splits a character.
  std::string chinese = start + std::string(kMaxLogLineBytes - start.size() - 1, 'a') + "灵灵";
  const Case cases[] = {
      {std::string(kMaxLogLineBytes, 'x'), std::string(kMaxLogLineBytes, 'x')},
      {start + std::string(100000, 'y'), start + std::string(kMaxLogLineBytes - start.size(), 'y') + " [" +
                                             std::to_string(100000 + start.size() - kMaxLogLineBytes) +
                                             " more bytes left out]"},
      {chinese, chinese.substr(0, kMaxLogLineBytes - 1) + " [6 more bytes left out]"},
  };
  for (const Case& c : cases) {
    capture.clear();
    Log::error(c.line);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].text, c.want);
  }
  Log::setStderrEnabled(true);
}

// A process finds its log file only after its first steps (the data
// folder's lock): what those steps logged is written there first.
TEST(LogLimits, LinesLoggedBeforeTheFileOpensAreWrittenToItFirst) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("glimmer-log-held-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const auto path = dir / "glimmerfall.log";
  Log::setStderrEnabled(false);
  Log::holdLinesForFile();
  Log::error("before the file, first");
  Log::info("before the file, second");
  ASSERT_TRUE(Log::openFileSink(path.string()));
  Log::info("after the file");
  Log::closeFileSink();
  Log::setStderrEnabled(true);
  const std::string text = unstamped(readAll(path));
  const size_t first = text.find("E before the file, first");
  const size_t second = text.find("I before the file, second");
  const size_t after = text.find("I after the file");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  ASSERT_NE(after, std::string::npos) << text;
  EXPECT_LT(first, second);
  EXPECT_LT(second, after);
  std::filesystem::remove_all(dir);
}

// The time of a line says its zone: read in another one, or across a change
// of summer time, the lines still order.
TEST(LogLimits, EachLineOfTheFileSaysItsTimesOffsetFromUtc) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("glimmer-log-zone-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const char* before = std::getenv("TZ");
  const std::string kept = before ? before : "";
  int n = 0;
  for (const auto& [zone, offset] : {std::pair{"Asia/Shanghai", " +0800 "}, std::pair{"UTC", " +0000 "},
                                     std::pair{"America/Caracas", " -0400 "}}) {
    ::setenv("TZ", zone, 1);
    ::tzset();
    const auto path = dir / (std::to_string(++n) + ".log");
    Log::setStderrEnabled(false);
    ASSERT_TRUE(Log::openFileSink(path.string()));
    Log::info("a line");
    Log::closeFileSink();
    Log::setStderrEnabled(true);
    const std::string text = readAll(path);
    EXPECT_EQ(text.substr(23, 7), offset) << zone << ": " << text;
    EXPECT_EQ(unstamped(text), "I a line\n");
  }
  if (before)
    ::setenv("TZ", kept.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
  std::filesystem::remove_all(dir);
}

TEST(LogLimits, TheFileRotatesKeepingOneOlderFile) {
  const auto dir = std::filesystem::temp_directory_path() / ("glimmer-log-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto path = dir / "glimmerfall.log";
  Log::setStderrEnabled(false);
  ASSERT_TRUE(Log::openFileSink(path.string(), 1000));
  for (int i = 0; i < 100; ++i) Log::info("line " + std::to_string(i) + std::string(40, '.'));
  Log::closeFileSink();
  Log::setStderrEnabled(true);

  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"glimmerfall.log", "glimmerfall.log.1"}));
  const std::string now = readAll(path);
  const std::string older = readAll(dir / "glimmerfall.log.1");
  EXPECT_LE(now.size(), 1100u);
  EXPECT_GE(older.size(), 1000u);
  EXPECT_LE(older.size(), 1100u);
  EXPECT_NE(now.find("I line 99."), std::string::npos) << "the newest line is in the current file";
  EXPECT_EQ(older.find("I line 99."), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST(LogLimits, AStalledLogFileNeverHoldsUpTheCallerAndTheDropIsToldAfterwards) {
  StalledPipe file;
  Log::setStderrEnabled(false);
  ASSERT_TRUE(Log::openFileSink(file.path()));
  LogCapture capture;
  // Far more than the pipe, the writer's batch and its queue together hold.
  const std::string body(1000, '.');
  constexpr int kLines = 8192;
  // Only when logging does block: the pipe is read to set the caller free,
  // and the test fails below.
  StallWatchdog watchdog([&](const std::function<bool()>& finished) { file.drain(finished); });
  for (int i = 0; i < kLines; ++i) Log::info("line " + std::to_string(i) + " " + body);
  ASSERT_FALSE(watchdog.finish()) << "logging stood still behind the stalled file";
  EXPECT_EQ(capture.lines().size(), static_cast<size_t>(kLines)) << "the sinks see every line at once";

  std::string written;
  std::thread reader([&] { written = file.drain(); });
  EXPECT_TRUE(Log::flush(60));
  Log::info("after the stall");
  Log::closeFileSink();
  reader.join();
  Log::setStderrEnabled(true);
  written = unstamped(written);

  // The writer may have caught a breath during the flood: a note follows
  // each run of dropped lines, the last one written by the flush, before
  // any later line.
  EXPECT_NE(written.find(" lines were dropped while the log's disk did not keep up\nI after the stall\n"),
            std::string::npos)
      << "the flush says so";
  int kept = 0, dropped = 0;
  std::istringstream lines(written);
  for (std::string l; std::getline(lines, l);) {
    if (l.rfind("I line ", 0) == 0) ++kept;
    if (l.rfind("E log: ", 0) == 0) dropped += std::stoi(l.substr(7));
  }
  EXPECT_GT(dropped, 0);
  EXPECT_EQ(kept + dropped, kLines) << "every line is either written or counted";
  EXPECT_NE(written.find("I line 0 "), std::string::npos) << "the oldest lines are kept";
}

}  // namespace

namespace {

// The test binary run again as a game whose stderr is a pipe nobody reads:
// it logs to a file named by the environment, then ends.
constexpr const char* kUnreadStderrFile = "GLIMMER_TEST_LOG_UNREAD_STDERR_FILE";
constexpr int kUnreadStderrLines = 20000;

const bool kUnreadStderrChild = [] {
  const char* file = std::getenv(kUnreadStderrFile);
  if (!file) return false;
  if (!Log::openFileSink(file, kLogFileRotateBytes, "a run with a paused terminal starts")) std::_Exit(10);
  for (int i = 0; i < kUnreadStderrLines; ++i) {
    Log::info("line " + std::to_string(i) + " of a game whose terminal is paused");
    // In steps the file keeps up with, so that the queue never drops a line.
    if (i % 500 == 499 && !Log::flush(60)) std::_Exit(11);
  }
  Log::info("quit");
  Log::closeFileSink();
  std::_Exit(0);
}();

TEST(LogLimits, AStderrNobodyReadsNeverHoldsUpTheFile) {
  const auto dir = std::filesystem::temp_directory_path() / ("glimmer-log-tty-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "glimmerfall.log").string();
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  const std::string env = std::string(kUnreadStderrFile) + "=" + file;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(fds[1], STDERR_FILENO);
    char self[] = "/proc/self/exe";
    char filter[] = "--gtest_list_tests";
    char* argv[] = {self, filter, nullptr};
    char* envp[] = {const_cast<char*>(env.c_str()), nullptr};
    ::execve(self, argv, envp);
    ::_exit(127);
  }
  ::close(fds[1]);
  ASSERT_GT(child, 0);
  // Only when the child is stuck on its stderr: the pipe is read to set it
  // free, and the test fails.
  std::string readLate;
  StallWatchdog watchdog([&](const std::function<bool()>& finished) {
    char buf[65536];
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    while (!finished()) {
      const ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n > 0) readLate.append(buf, static_cast<size_t>(n));
      if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_FALSE(watchdog.finish()) << "the log stood still behind its stderr";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // What stderr took is still in the pipe.
  std::string toStderr = readLate;
  ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  char buf[65536];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) toStderr.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  const std::string written = unstamped(readAll(file));
  std::filesystem::remove_all(dir);

  int inFile = 0, onStderr = 0, leftOut = 0, streakNotes = 0;
  std::istringstream fileLines(written);
  for (std::string l; std::getline(fileLines, l);) {
    if (l.rfind("I line ", 0) == 0) ++inFile;
    if (l.rfind("E log: stderr does not take lines", 0) == 0) ++streakNotes;
    const size_t note = l.find(" left out of stderr, which did not take them");
    if (l.rfind("E log: ", 0) == 0 && note != std::string::npos) leftOut += std::stoi(l.substr(7));
  }
  std::istringstream errLines(toStderr);
  for (std::string l; std::getline(errLines, l);)
    onStderr += l.rfind("[info]  line ", 0) == 0 || l == "[info]  quit";
  EXPECT_EQ(written.rfind("I a run with a paused terminal starts\n", 0), 0u) << "the run's first line";
  EXPECT_EQ(inFile, kUnreadStderrLines) << "the file has every line";
  EXPECT_NE(written.find("\nI quit\n"), std::string::npos);
  EXPECT_EQ(streakNotes, 1);
  EXPECT_GT(leftOut, 0) << "the count of what stderr missed reaches the file";
  EXPECT_EQ(onStderr + leftOut, kUnreadStderrLines + 1) << "every line is on stderr or counted";
}

}  // namespace

namespace {

// A kept value (a window place, a GL renderer's name) written into a line:
// it can neither start a line of its own nor reach the terminal as a control
// sequence, and ordinary text, Chinese included, reads as it is.
TEST(LogLimits, ControlCharactersOfALoggedValueAreEscaped) {
  const struct {
    std::string value, logged;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "llvmpipe (LLVM 15.0.6, 256 bits)"},
      {"微光之境 1,2,3", "微光之境 1,2,3"},
      {"1,2\n2026-12-20 04:00:00 UTC E forged", "1,2\\n2026-12-20 04:00:00 UTC E forged"},
      {"\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
      {"a\tb\rc\x7f", "a\\tb\\rc\\x7f"},
      {R"({"msg":"\u4e2d\n"})", R"({"msg":"\u4e2d\n"})"},  // a reply's own escapes
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},  // U+009B, the one-byte CSI
      {"\x9b"
       "31m \xff \xe4\xbd",
       "\\x9b31m \\xff \\xe4\\xbd"},
      {"\xed\xa0\x80 \xc0\xaf", "\\xed\\xa0\\x80 \\xc0\\xaf"},  // a surrogate, an overlong '/'
      {std::string("a\0b", 3), "a\\x00b"},
      // Bidirectional controls and separators: U+202E, U+2066, U+2069,
      // U+200F, U+061C, U+2028, U+2029; U+2027 and U+202F beside them are kept.
      {"id \u202e\u2066gpj.exe\u2069", "id \\xe2\\x80\\xae\\xe2\\x81\\xa6gpj.exe\\xe2\\x81\\xa9"},
      {"\u200f\u061c\u202a\u200e", "\\xe2\\x80\\x8f\\xd8\\x9c\\xe2\\x80\\xaa\\xe2\\x80\\x8e"},
      {"a\u2028b\u2029c", "a\\xe2\\x80\\xa8b\\xe2\\x80\\xa9c"},
      {"\u2027\u202f\u2065", "\u2027\u202f\u2065"},
  };
  for (const auto& c : cases) EXPECT_EQ(logSafe(c.value), c.logged) << c.logged;
}

}  // namespace
