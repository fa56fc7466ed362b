#pragma once
// The game clock's two values: the server's time as last reported and the
// frame time counted since. The data hub exposes them as its serverTime and
// systemDeltaTime; the clock functions of CommonUtil read them here.
#include <cstdint>

struct GameClockState {
  // Whole seconds since 1970 UTC; 0 until known.
  int64_t serverTime = 0;
  // Counted in double precision: a float stops advancing by a 60 Hz frame
  // after about five days without a server answer.
  double systemDeltaTime = 0.0;

  void setServerTime(int64_t time) {
    serverTime = time;
    systemDeltaTime = 0.0;
  }
  void addSystemDeltaTime(float time) { systemDeltaTime += static_cast<double>(time); }
  void reset() { *this = GameClockState{}; }
};

GameClockState& gameClockState();
