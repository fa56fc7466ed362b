/*
 * Plays the greedy turn but holds the stage steps around two set minutes, and after the lines of
 * those minutes quits and returns twelve hours later.
 */
#include <algorithm>
#include <iterator>

#include "players.hpp"

namespace {
constexpr int64_t kAwayMillis = 12LL * 3600 * 1000;
constexpr int kReturnMinutes[] = {60, 240};
}  // namespace

void ReturnerPlayer::turn(Runner& runner) {
  holdSteps_ = false;
  for (int m : kReturnMinutes) {
    // At minute 58.5 ahead is 1.5 and steps are held; at 61 it is -1 and they resume.
    const double ahead = m - static_cast<double>(runner.played()) / Runner::kFramesPerMinute;
    holdSteps_ = holdSteps_ || (ahead > -0.5 && ahead <= 2.0);
  }
  GreedyPlayer::turn(runner);
}

bool ReturnerPlayer::afterMinute(Runner& runner, int minute, int lastMinute) {
  if (std::find(std::begin(kReturnMinutes), std::end(kReturnMinutes), minute) == std::end(kReturnMinutes) ||
      minute >= lastMinute)
    return true;
  return runner.returnAfter(kAwayMillis);
}
