#pragma once
// The alpha channel of a sprite's picture, read once per file, for checks
// that ask how much of a rectangle a picture really covers (an icon's
// transparent margin covers nothing).
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct AlphaMap {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;  // row-major, 0..255
  // The alpha at a point in sprite pixels (clamped to the picture).
  float at(float x, float y) const;
};

// Null when the file cannot be read (the renderer then draws its opaque
// placeholder shape). Kept for the process: pictures do not change while it runs.
const AlphaMap* spriteAlpha(const std::string& assetRoot, const std::string& path);

}  // namespace eng
