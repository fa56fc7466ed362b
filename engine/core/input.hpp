#pragma once
// Input arrives as data: the platform backend (or the test driver) posts
// pointer events and text, the pointer event system consumes them in the
// frame's input slot. Positions are canvas pixels, origin lower-left, y up.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

struct PointerEvent {
  enum class Type { Down, Up, Move };
  Type type = Type::Down;
  Vec2 position;
  int pointerId = 0;
};

class Input {
 public:
  static Input& get();

  void postPointer(PointerEvent e) { pointer_.push_back(e); }
  void postText(std::string text) { text_.push_back(std::move(text)); }
  // Taken by the pointer event system each frame; left-overs are dropped at
  // the end of the input slot.
  std::vector<PointerEvent> takePointerEvents();
  std::vector<std::string> takeText();

  // Named axes ("Horizontal", "Vertical") set by the platform backend, -1..1.
  void setAxis(const std::string& name, float value) { axes_[name] = value; }
  float axis(const std::string& name) const;

  Vec2 pointerPosition() const { return pointerPos_; }
  void setPointerPosition(Vec2 p) { pointerPos_ = p; }

  void clear();

 private:
  std::vector<PointerEvent> pointer_;
  std::vector<std::string> text_;
  std::unordered_map<std::string, float> axes_;
  Vec2 pointerPos_;
};

}  // namespace eng
