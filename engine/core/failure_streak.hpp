#pragma once
// Keeps a log readable when something fails the same way again and again (a
// request with no server to answer it, saves on a full disk): the first
// failure is logged, repeats of it are only counted, and the line that says it
// works again gives the count. One instance per thing that can fail, used on
// one thread.
//
//   if (streak.failed(why)) Log::error("saving failed: " + why);
//   ...
//   if (uint64_t n = streak.succeeded()) Log::info("saving works again after " + std::to_string(n) + "
//   failures");
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

class FailureStreak {
 public:
  // Counts a failure described by `how`. True when it is worth a line: the
  // first one since the last success, or one that fails another way than the
  // failure logged before it.
  bool failed(std::string_view how) {
    ++failures_;
    if (failures_ > 1 && how == logged_) return false;
    logged_ = how;
    return true;
  }

  // A success: the number of failures since the one before (0 when the last
  // attempt worked too), and the count starts over.
  uint64_t succeeded() {
    const uint64_t n = failures_;
    failures_ = 0;
    logged_.clear();
    return n;
  }

  bool failing() const { return failures_ > 0; }
  uint64_t failures() const { return failures_; }

 private:
  uint64_t failures_ = 0;
  std::string logged_;
};

}  // namespace eng
