/*
 * Hands the queued pointer events and text to the caller by swapping out the member vector, so a
 * second take returns nothing until something new is posted.
 */
#include "engine/core/input.hpp"

namespace eng {

Input& Input::get() {
  static Input in;
  return in;
}

std::vector<PointerEvent> Input::takePointerEvents() {
  std::vector<PointerEvent> out;
  out.swap(pointer_);
  return out;
}

std::vector<std::string> Input::takeText() {
  std::vector<std::string> out;
  out.swap(text_);
  return out;
}

float Input::axis(const std::string& name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void Input::clear() {
  pointer_.clear();
  text_.clear();
  axes_.clear();
  pointerPos_ = {};
}

}  // namespace eng
