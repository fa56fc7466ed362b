#pragma once
// What changed from one frame to the next, for a kept frame (a window's own
// pixels, which stay from one present to the next): each drawing command of
// a frame comes with a key of everything its pixels depend on (what it draws
// from and what that holds, where, its tint and alpha, its clip) and the
// output pixels it may touch; the frame with its clear colour and scale.
// Commands both frames queue in the same order with the same key are left
// as they stand; what differs, appeared or vanished is redrawn where it was
// and where it is. A command the frame's whole redraw draws nothing of (one
// wholly under a later opaque cover, or wholly outside its clip) is left out
// of the comparison in the frame it is hidden in. A frame of another clear colour or scale, or mostly
// new, is drawn whole.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace eng {

class FrameChanges {
 public:
  // Output pixels from the canvas's corner.
  struct Box {
    int x, y, w, h;
  };

  // A command's key, fed a field at a time.
  class Key {
   public:
    template <class T>
    Key& add(const T& v) {
      return bytes(&v, sizeof v);
    }
    Key& bytes(const void* p, size_t n);
    uint64_t value() const { return h_; }

   private:
    void word(uint64_t v);
    uint64_t h_ = 0x9E3779B97F4A7C15ull;
  };

  // A new frame of `commands` commands, cleared to `clearColour` (ARGB) and
  // drawn at `scale`; `whole`: drawn whole whatever it holds (a resize, an
  // expose, the first frame).
  void begin(size_t commands, uint32_t clearColour, float scale, bool whole);
  // `shown` false: the frame's whole redraw draws nothing of the command
  // (wholly under a later opaque cover, or wholly outside its clip), so
  // whatever it is, it changes no pixel of the frame: it is neither matched
  // nor redrawn (compare() says why that keeps the whole redraw's pixels).
  void add(uint64_t key, Box touches, bool shown = true);
  // The frame's changes against the last one begun: false when it is drawn
  // whole, else damage() holds the output boxes to redraw (disjoint).
  bool compare();
  const std::vector<Box>& damage() const { return damage_; }
  // Adds a box to be redrawn (what a command that cannot be drawn in part
  // touches), the boxes kept disjoint.
  void redraw(Box b);
  // What the command i of this frame may touch.
  const Box& touches(size_t i) const { return touches_[i]; }

  static long area(const Box& b) { return long(b.w) * b.h; }
  static Box meet(const Box& a, const Box& b);
  static bool within(const Box& outer, const Box& inner);

 private:
  std::vector<uint64_t> keys_, lastKeys_;
  std::vector<Box> touches_, lastTouches_;
  std::vector<char> shown_, lastShown_;
  std::vector<Box> damage_;
  uint32_t clear_ = 0, lastClear_ = 0;
  float scale_ = 0, lastScale_ = 0;
  bool whole_ = true;
};

}  // namespace eng
