#pragma once
// The game's colours are the engine's: red, green, blue, alpha in 0..1.
#include "engine/core/math.hpp"

using Color = eng::Color;
inline constexpr Color kColorWhite{1.0f, 1.0f, 1.0f, 1.0f};
