/*
 * Keeps one down flag per key in a table shared by the whole process; every change to it
 * recomputes both axes from the full table and hands them to Input.
 */
#include "engine/render/keyboard_axes.hpp"

#include <array>

#include "engine/core/input.hpp"

namespace eng {

namespace {
std::array<bool, static_cast<size_t>(Key::Count)> gKeys{};

void publish() {
  Input::get().setAxis("Horizontal", KeyboardAxes::raw("Horizontal"));
  Input::get().setAxis("Vertical", KeyboardAxes::raw("Vertical"));
}
}  // namespace

void KeyboardAxes::setKey(Key key, bool down) {
  // Count is the table's size, so as an index it would land one past the end.
  if (key >= Key::Count) return;
  gKeys[static_cast<size_t>(key)] = down;
  publish();
}

bool KeyboardAxes::isDown(Key key) { return key < Key::Count && gKeys[static_cast<size_t>(key)]; }

void KeyboardAxes::releaseAll() {
  gKeys.fill(false);
  publish();
}

float KeyboardAxes::raw(std::string_view axis) {
  auto pair = [](Key neg1, Key neg2, Key pos1, Key pos2) {
    // A direction counts once however many of its keys are down: Left and A against Right give 1 -
    // 1 = 0, not -1.
    int v = 0;
    if (isDown(pos1) || isDown(pos2)) ++v;
    if (isDown(neg1) || isDown(neg2)) --v;
    return static_cast<float>(v);
  };
  if (axis == "Horizontal") return pair(Key::Left, Key::A, Key::Right, Key::D);
  if (axis == "Vertical") return pair(Key::Down, Key::S, Key::Up, Key::W);
  return 0;
}

}  // namespace eng
