#pragma once
// Frame pacing of a windowed run. Presenting with vsync already waits for the
// display; without it the pacer sleeps to hold 60 frames a second. The frame
// time handed to the game is the real time since the previous frame, capped
// at 1/3 s, so a suspended or dragged window never arrives as one huge frame.
// Headless runs do not use it: they pass exactly the frame time they are given.
#include <chrono>

namespace eng {

inline constexpr float kMaxFrameTime = 1.0f / 3.0f;

inline float capFrameTime(double realSeconds) {
  if (!(realSeconds > 0)) return 0;
  return realSeconds > kMaxFrameTime ? kMaxFrameTime : static_cast<float>(realSeconds);
}

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // With vsync the pacer still holds frames to at least 1/240 s: a hidden or
  // minimised window presents at once and would otherwise spin.
  explicit FramePacer(bool vsync, double targetFps = 60) : period_(vsync ? 1.0 / 240 : 1.0 / targetFps) {}

  // Call once per frame after presenting: waits out the rest of the frame
  // when there is no vsync, then returns the frame time for the next frame.
  // A frame that presented nothing (the window is hidden) had no vsync to
  // wait for: it is held to the undrawn rate, so the game's updates keep
  // the pace they have on screen while the process sleeps between them.
  float endFrame(bool presented = true);

 private:
  double period_;
  double undrawnPeriod_ = 1.0 / 60;
  Clock::time_point last_ = Clock::now();
};

}  // namespace eng
