/*
 * Holds the one clock state, built on the first call.
 */
#include "game/shell/game_clock.hpp"

GameClockState& gameClockState() {
  static GameClockState state;
  return state;
}
