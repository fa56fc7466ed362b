#pragma once
// Frame pacing of a windowed run. Presenting with vsync already waits for the
// display; without it (SDL's software renderer, a driver that refuses vsync)
// the pacer sleeps to hold frames to the display's refresh rate. The frame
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
  // minimised window presents at once and would otherwise spin. A refresh
  // rate outside 24-500 is taken for a display that does not know its own.
  // Vsync that a driver reports but that does not hold (kVsyncCheckFrames
  // presented frames in a row at more than kMostVsyncRateRatio times the
  // display's rate) is given up: frames are held to the refresh rate from
  // then on, with one log line.
  FramePacer(bool vsync, double refreshRate);

  static constexpr int kVsyncCheckFrames = 30;
  // Above the rate of a display that says nothing of its own (60 taken) but
  // runs at 144.
  static constexpr double kMostVsyncRateRatio = 2.5;

  bool vsyncHolds() const { return vsync_; }

  // Call once per frame after presenting: waits out the rest of the frame
  // when there is no vsync, then returns the frame time for the next frame.
  // A frame that presented nothing (the window is hidden) had no vsync to
  // wait for: it is held to the undrawn rate, so the game's updates keep
  // the pace they have on screen while the process sleeps between them.
  float endFrame(bool presented = true);

 private:
  void checkVsync(bool presented, Clock::time_point now);

  bool vsync_;
  double refreshPeriod_;
  double period_;
  int checkFrames_ = 0;
  Clock::time_point checkStart_;
  // Updates of undrawn frames keep the pace of drawn ones on a 60 Hz display.
  double undrawnPeriod_ = 1.0 / 60;
  Clock::time_point last_ = Clock::now();
  Clock::time_point due_ = last_;
};

}  // namespace eng
