/*
 * Checks two ways into the log through LoggerHelper: lines queued by a worker thread, which come
 * out at the next frame, and engine messages, which are passed on depending on the built-app flag
 * and their level. Both tests boot to the title and empty the captured log before acting, so
 * start-up lines don't count.
 */
#include "game/shell/logger_helper.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "shell_test_support.hpp"

namespace {

TEST(LoggerHelper, LinesFromOtherThreadsAreWrittenOnTheMainThreadInOrder) {
  REQUIRE_GAME_DATA();
  auto host = shell_test::bootToTitle();
  auto& forwarder = LoggerHelper::Instance();
  host->logs().take();
  std::thread worker([&] {
    forwarder.LogToMainThread(LOG_TYPE::LOG, "worker line 1");
    forwarder.LogToMainThread(LOG_TYPE::LOG_ERR, "worker line 2");
    // 7 is cast in as a type that must give no line; the filter below would collect its text, so
    // the count of two shows it was dropped.
    forwarder.LogToMainThread(static_cast<LOG_TYPE>(7), "never written");
  });
  worker.join();
  EXPECT_FALSE(host->logged("worker line 1"));  // nothing until the next frame
  host->runFrames(1);
  std::vector<eng::LogCapture::Line> worker_lines;
  for (auto& l : host->logs().take())
    if (l.text.rfind("worker", 0) == 0 || l.text == "never written") worker_lines.push_back(l);
  ASSERT_EQ(worker_lines.size(), 2u);
  EXPECT_EQ(worker_lines[0].text, "worker line 1");
  EXPECT_EQ(worker_lines[0].level, eng::LogLevel::Info);
  EXPECT_EQ(worker_lines[1].text, "worker line 2");
  EXPECT_EQ(worker_lines[1].level, eng::LogLevel::Error);
}

TEST(LoggerHelper, ForwardsOnlyTheEnginesErrorsInABuiltApp) {
  REQUIRE_GAME_DATA();
  struct Case {
    bool builtApp;
    eng::LogLevel level;
    bool forwarded;
  };
  const Case cases[] = {{true, eng::LogLevel::Error, true},
                        {true, eng::LogLevel::Info, false},
                        {false, eng::LogLevel::Error, false}};
  for (const auto& c : cases) {
    auto host = shell_test::bootToTitle();
    eng::Log::setBuiltApp(c.builtApp);
    LoggerHelper::Startup();
    host->logs().take();
    eng::Log::engineMessage(c.level, "engine trouble");
    bool found = false;
    // A forwarded message is recognised by the space and newline added to its text.
    for (auto& l : host->logs().take())
      if (l.text == "engine trouble \n" && l.level == eng::LogLevel::Error) found = true;
    EXPECT_EQ(found, c.forwarded) << c.builtApp << " " << static_cast<int>(c.level);
  }
  // The flag outlives each host, so it is put back for later tests.
  eng::Log::setBuiltApp(false);
}

}  // namespace
