#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// A log file nobody reads: a named pipe whose reader never takes a byte, so
// that a write to it blocks once the pipe's buffer is full, the way writes
// block on a frozen disk.
class StalledPipe {
 public:
  StalledPipe() {
    dir_ = std::filesystem::temp_directory_path() / ("glimmer-stall-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    path_ = dir_ / "glimmerfall.log";
    EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    reader_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(reader_, 0);
  }
  ~StalledPipe() {
    if (reader_ >= 0) ::close(reader_);
    std::filesystem::remove_all(dir_);
  }
  std::string path() const { return path_.string(); }

  // Reads everything until the writer closes its end, or until `enough`.
  std::string drain(const std::function<bool()>& enough = [] { return false; }) {
    std::string all;
    pollfd p{reader_, POLLIN, 0};
    char buf[65536];
    while (!enough()) {
      ::poll(&p, 1, 100);
      const ssize_t n = ::read(reader_, buf, sizeof buf);
      if (n > 0) {
        all.append(buf, static_cast<size_t>(n));
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        break;
      }
    }
    return all;
  }

 private:
  std::filesystem::path dir_, path_;
  int reader_ = -1;
};

// Guards a step that must not block: when it has not finished a minute after
// the guard was made, `rescue` sets the blocked caller free (reading the pipe,
// say; it is given a test for the step's end), so that the test ends and
// reports the stall instead of hanging.
class StallWatchdog {
 public:
  explicit StallWatchdog(std::function<void(const std::function<bool()>& finished)> rescue)
      : thread_([this, rescue = std::move(rescue)] {
          std::unique_lock lock(m_);
          if (cv_.wait_for(lock, std::chrono::seconds(60), [&] { return done_.load(); })) return;
          rescued_ = true;
          lock.unlock();
          rescue([this] { return done_.load(); });
        }) {}
  ~StallWatchdog() {
    if (thread_.joinable()) finish();
  }
  // Ends the guarded step; true when it had to be rescued.
  bool finish() {
    {
      std::lock_guard lock(m_);
      done_ = true;
    }
    cv_.notify_all();
    thread_.join();
    return rescued_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::atomic<bool> done_{false};
  bool rescued_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};
