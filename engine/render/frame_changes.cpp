#include "engine/render/frame_changes.hpp"

#include <algorithm>

namespace eng {

namespace {

using Box = FrameChanges::Box;

Box unite(const Box& a, const Box& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Two boxes close together are redrawn as one: a box more costs a pass over
// everything drawn there.
constexpr long kJoinSlack = 48 * 48;
// Commands of the last frame looked ahead for one that matches.
constexpr int kMostSkipped = 512;

}  // namespace

void FrameChanges::Key::word(uint64_t v) {
  h_ ^= v + 0x9E3779B97F4A7C15ull + (h_ << 6) + (h_ >> 2);
  h_ *= 0xBF58476D1CE4E5B9ull;
}

FrameChanges::Key& FrameChanges::Key::bytes(const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (; n >= 8; n -= 8, b += 8) {
    uint64_t v;
    std::memcpy(&v, b, 8);
    word(v);
  }
  uint64_t rest = 0;
  std::memcpy(&rest, b, n);
  word(rest ^ uint64_t(n) << 56);
  return *this;
}

Box FrameChanges::meet(const Box& a, const Box& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool FrameChanges::within(const Box& outer, const Box& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

void FrameChanges::begin(size_t commands, uint32_t clearColour, float scale, bool whole) {
  keys_.swap(lastKeys_);
  touches_.swap(lastTouches_);
  keys_.clear();
  touches_.clear();
  keys_.reserve(commands);
  touches_.reserve(commands);
  lastClear_ = clear_, lastScale_ = scale_;
  clear_ = clearColour, scale_ = scale;
  whole_ = whole;
  damage_.clear();
}

void FrameChanges::add(uint64_t key, Box touches) {
  keys_.push_back(key);
  touches_.push_back(touches);
}

void FrameChanges::redraw(Box b) {
  if (b.w <= 0 || b.h <= 0) return;
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t k = 0; k < damage_.size(); ++k) {
      const Box u = unite(damage_[k], b);
      if (area(meet(damage_[k], b)) > 0 || area(u) <= area(damage_[k]) + area(b) + kJoinSlack) {
        b = u;
        damage_.erase(damage_.begin() + long(k));
        joined = true;
        break;
      }
    }
  }
  damage_.push_back(b);
}

bool FrameChanges::compare() {
  damage_.clear();
  // Another clear colour shows wherever nothing is drawn; another scale
  // moves every pixel.
  if (whole_ || clear_ != lastClear_ || scale_ != lastScale_) return false;
  const size_t n = keys_.size();
  const int m = int(lastKeys_.size());
  std::vector<char> matched(size_t(m), 0);
  int last = -1;
  size_t unmatched = 0;
  for (size_t i = 0; i < n; ++i) {
    const int end = std::min(m, last + 1 + kMostSkipped);
    int at = last + 1;
    while (at < end && lastKeys_[size_t(at)] != keys_[i]) ++at;
    if (at < end) {
      last = at;
      matched[size_t(at)] = 1;
    } else {
      redraw(touches_[i]);
      // A frame mostly new (a screen opening) is drawn whole.
      if (++unmatched * 2 > n + 64) return false;
    }
  }
  for (size_t j = 0; j < matched.size(); ++j)
    if (!matched[j]) redraw(lastTouches_[j]);
  return true;
}

}  // namespace eng
