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
  shown_.swap(lastShown_);
  keys_.clear();
  touches_.clear();
  shown_.clear();
  keys_.reserve(commands);
  touches_.reserve(commands);
  shown_.reserve(commands);
  lastClear_ = clear_, lastScale_ = scale_;
  clear_ = clearColour, scale_ = scale;
  whole_ = whole;
  damage_.clear();
}

void FrameChanges::add(uint64_t key, Box touches, bool shown) {
  keys_.push_back(key);
  touches_.push_back(touches);
  shown_.push_back(shown);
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
  // Why what is left outside the boxes is this frame's whole redraw: at an
  // output pixel p outside every box, each shown command of this frame that
  // may touch p is matched, and so is each shown command of the last frame
  // (an unmatched one has its box redrawn); the matches keep the order and
  // the keys (all a command's pixels depend on), so both frames draw p with
  // the same commands in the same order: the same pixel. That holds only
  // for the commands a whole redraw draws; a hidden one (wholly under a
  // later opaque cover in its frame, or outside its clip) draws nothing, whatever it is,
  // so it is left out on the side it is hidden on and the pixel is still
  // the same. It is left out only on that side: one hidden in the last frame
  // and shown in this one (its cover moved or went away) is unmatched here
  // and redrawn, and so is what its cover's move uncovers, as the cover is
  // itself a changed command. A command cut around a cover or only partly
  // under one is shown.
  std::vector<int> lastShown;
  lastShown.reserve(lastKeys_.size());
  for (size_t j = 0; j < lastKeys_.size(); ++j)
    if (lastShown_[j]) lastShown.push_back(int(j));
  const int m = int(lastShown.size());
  std::vector<char> matched(size_t(m), 0);
  size_t shown = 0;
  for (char s : shown_) shown += s != 0;
  int last = -1;
  size_t unmatched = 0;
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (!shown_[i]) continue;
    const int end = std::min(m, last + 1 + kMostSkipped);
    int at = last + 1;
    while (at < end && lastKeys_[size_t(lastShown[size_t(at)])] != keys_[i]) ++at;
    if (at < end) {
      last = at;
      matched[size_t(at)] = 1;
    } else {
      redraw(touches_[i]);
      // A frame mostly new (a screen opening) is drawn whole.
      if (++unmatched * 2 > shown + 64) return false;
    }
  }
  for (int j = 0; j < m; ++j)
    if (!matched[size_t(j)]) redraw(lastTouches_[size_t(lastShown[size_t(j)])]);
  return true;
}

}  // namespace eng
