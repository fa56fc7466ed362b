#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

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
