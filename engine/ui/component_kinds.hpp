#pragma once
// Kind bits of the widget components (Component::kinds()), so that the draw
// walk and the registries pick components without a cast.
#include <cstdint>

namespace eng::kinds {

inline constexpr uint32_t kGraphic = 1u << 0;
inline constexpr uint32_t kSprite = 1u << 1;
inline constexpr uint32_t kTrail = 1u << 2;
inline constexpr uint32_t kMask = 1u << 3;
inline constexpr uint32_t kCamera = 1u << 4;
inline constexpr uint32_t kGrid = 1u << 5;

}  // namespace eng::kinds
