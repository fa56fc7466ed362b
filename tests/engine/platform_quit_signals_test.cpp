// How the quit signals are heard: a desktop sends them in pairs, and a user
// who asks again much later, or whose request the frame loop never takes up,
// gets the process ended, unless the quit's save is waiting for the disk; so
// does a teardown after the quit that never ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/platform/process_start.hpp"

using namespace eng;

namespace {

// Past the time within which signals are one request.
void waitPastOneRequest() {
  std::this_thread::sleep_for(std::chrono::duration<double>(process_start::kOneRequestSeconds + 0.2));
}

TEST(QuitSignals, SignalsTogetherAreOneRequest) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        process_start::catchQuitSignals();
        // A stopping session: SIGTERM, then SIGHUP; a closing terminal: SIGHUP twice.
        ::raise(SIGTERM);
        ::raise(SIGHUP);
        ::raise(SIGCONT);
        ::raise(SIGHUP);
        if (process_start::takeQuitSignal() != SIGTERM) ::_exit(10);
        if (process_start::takeQuitSignal() != 0) ::_exit(11);
        // The quit under way: another signal than the first, or SIGHUP, ends nothing.
        ::raise(SIGINT);
        ::raise(SIGHUP);
        ::_exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// A frame loop that never looks (a frame that does not return): the request
// alone ends the process once its time is up.
TEST(QuitSignals, ARequestTheFrameLoopDoesNotTakeUpEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        process_start::catchQuitSignals();
        ::raise(SIGTERM);
        std::this_thread::sleep_for(std::chrono::duration<double>(process_start::kUntakenSeconds + 5));
        ::_exit(0);
      },
      ::testing::KilledBySignal(SIGTERM),
      "^glimmerfall: the game did not take up the request to quit; it ends now, the last save kept\n$");
}

// After the quit, closing the display or the scene may hang (a display that
// never answers): the run ends with its own status and one line; a teardown
// that ends in time ends nothing.
TEST(QuitSignals, ATeardownThatDoesNotEndEndsTheProcessWithTheRunsStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        process_start::catchQuitSignals();
        ::raise(SIGTERM);
        if (process_start::takeQuitSignal() != SIGTERM) ::_exit(10);
        process_start::teardownBegins(3);
        std::this_thread::sleep_for(std::chrono::duration<double>(process_start::kUntakenSeconds + 5));
        ::_exit(0);
      },
      ::testing::ExitedWithCode(3),
      "^glimmerfall: the game did not finish closing; it ends now, the last save kept\n$");
  EXPECT_EXIT(
      {
        process_start::catchQuitSignals();
        process_start::teardownBegins(3);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        process_start::teardownEnded();
        std::this_thread::sleep_for(std::chrono::duration<double>(process_start::kUntakenSeconds + 1));
        ::_exit(0);
      },
      ::testing::ExitedWithCode(0), "^$");
}

TEST(QuitSignals, TheSameSignalAgainLaterEndsTheProcessUnlessTheSaveWaitsForTheDisk) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        process_start::catchQuitSignals();
        ::raise(SIGINT);
        if (process_start::takeQuitSignal() != SIGINT) ::_exit(10);
        ::raise(SIGINT);  // within the first's time: the same request
        waitPastOneRequest();
        {
          // The process could not end before the disk answers: it says so, once.
          process_start::DiskWait save;
          ::raise(SIGINT);
          ::raise(SIGINT);
        }
        ::raise(SIGINT);
        ::_exit(0);
      },
      ::testing::KilledBySignal(SIGINT),
      "^glimmerfall: the save waits for the disk; the game ends as soon as the disk has taken it\n$");
}

}  // namespace
