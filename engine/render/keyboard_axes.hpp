#pragma once
// The input axes "Horizontal" and "Vertical" (raw: -1, 0 or 1) from the arrow
// and WASD keys. Key changes (from the SDL pump or a test) update the
// engine's Input axes at once.
#include <string_view>

namespace eng {

enum class Key { Left, Right, Up, Down, A, D, W, S, Count };

class KeyboardAxes {
 public:
  static void setKey(Key key, bool down);
  static bool isDown(Key key);
  static void releaseAll();
  // Right/D and up/W are positive; opposite keys together cancel.
  static float raw(std::string_view axis);
};

}  // namespace eng
