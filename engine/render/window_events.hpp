#pragma once
// The SDL event pump of a windowed run. Pointer presses, moves and committed
// text (input methods included) go to the engine's Input, window and quit
// events to the application notices, arrow/WASD keys to the input axes. What
// Input has no slot for comes back as WindowEvents for the UI layer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/geometry.hpp"

namespace eng {

struct WindowEvent {
  enum class Type { Wheel, Backspace, Enter };
  Type type = Type::Wheel;
  Vec2 position{};   // canvas pixels, origin lower-left, y up (as Input)
  float wheelY = 0;  // positive: scrolled away from the user
};

// Drains SDL's queue. Does nothing when SDL video is not running.
std::vector<WindowEvent> pumpWindowEvents();

// Whether the window can be seen, as its events last told: false while it
// is hidden (unmapped), minimised, or has no area. A window nobody sees is
// neither drawn nor presented; the game's updates go on as before. SDL 2
// reports no covering by other windows, so a covered window still draws.
bool windowShown();
// Whether the window has the input focus, as its events last told (a new
// window counts as focused until told otherwise).
bool windowFocused();
// Counts the events after which a kept frame is drawn whole: an expose, a
// resize, the window shown or restored, the focus gained or lost.
uint64_t windowRedraws();
// Forgets what the events told (a new window starts shown and focused).
void resetWindowShown();

// Turns SDL's text input (and so the input method window) on or off. The
// area (canvas pixels, origin top-left) tells the input method where the
// field is, so its candidate window opens beside it.
void setTextInputActive(bool active, const RectF* area = nullptr);

}  // namespace eng
