#include "engine/render/frame_pacer.hpp"

#include <thread>

namespace eng {

float FramePacer::endFrame() {
  auto now = Clock::now();
  auto due = last_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period_));
  if (now < due) {
    std::this_thread::sleep_until(due);
    now = Clock::now();
  }
  double elapsed = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return capFrameTime(elapsed);
}

}  // namespace eng
