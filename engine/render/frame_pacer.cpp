#include "engine/render/frame_pacer.hpp"

#include <algorithm>
#include <thread>

namespace eng {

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
  return capFrameTime(elapsed);
}

}  // namespace eng
