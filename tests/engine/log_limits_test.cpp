// The log stays bounded whatever it is handed: long lines are cut, and the
// log file rotates into one older file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

  // The writer may have caught a breath during the flood: a note follows
  // each run of dropped lines, the last one just before the next line.
  EXPECT_NE(written.find(" lines were dropped while the log's disk did not keep up\nI after the stall\n"),
            std::string::npos)
      << "the line after the drop says so";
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
