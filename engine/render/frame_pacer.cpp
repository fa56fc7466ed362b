#include "engine/render/frame_pacer.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>

#include "engine/log/log.hpp"

namespace eng {

FramePacer::FramePacer(bool vsync, double refreshRate) : vsync_(vsync) {
  if (!(refreshRate >= 24 && refreshRate <= 500)) refreshRate = 60;
  refreshPeriod_ = 1.0 / refreshRate;
  period_ = vsync ? 1.0 / 240 : refreshPeriod_;
}

void FramePacer::checkVsync(bool presented, Clock::time_point now) {
  if (!presented) {
    checkFrames_ = 0;
    return;
  }
  if (checkFrames_++ == 0) {
    checkStart_ = now;
    return;
  }
  if (checkFrames_ <= kVsyncCheckFrames) return;
  const double took = std::chrono::duration<double>(now - checkStart_).count();
  checkFrames_ = 0;
  if (took * kMostVsyncRateRatio >= kVsyncCheckFrames * refreshPeriod_) return;
  vsync_ = false;
  period_ = refreshPeriod_;
  Log::info("presenting does not wait for the display although vsync was granted: frames are held to " +
            std::to_string(static_cast<int>(std::lround(1 / refreshPeriod_))) + " a second");
}

float FramePacer::endFrame(bool presented) {
  auto now = Clock::now();
  const double period = presented ? period_ : std::max(period_, undrawnPeriod_);
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
  // Frames are due on a grid, so that waking a little late from one sleep
  // does not make every frame late: 60 a second stays 60, not 57. A frame
  // more than a period behind its point starts the grid again from now.
  due_ += step;
  if (due_ + step < now) due_ = now;
  if (now < due_) {
    std::this_thread::sleep_until(due_);
    now = Clock::now();
  }
  double elapsed = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  if (vsync_) checkVsync(presented, now);
  return capFrameTime(elapsed);
}

}  // namespace eng
