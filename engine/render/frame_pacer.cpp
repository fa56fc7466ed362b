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
  auto due = last_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
  if (now < due) {
    std::this_thread::sleep_until(due);
    now = Clock::now();
  }
  double elapsed = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  if (vsync_) checkVsync(presented, now);
  return capFrameTime(elapsed);
}

}  // namespace eng
