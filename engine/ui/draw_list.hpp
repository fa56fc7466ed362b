#pragma once
// The one walk over the scene graph that both drawing and pointer hit tests
// use, so that what is drawn on top is what a press reaches. UI graphics come
// in tree pre-order (parents under children, earlier siblings under later
// ones), each with the clip of the masks above it; world sprites and trails
// come sorted by their sorting order.
#include <vector>

#include "engine/render/geometry.hpp"

namespace eng {

class Graphic;
class SpriteRenderer;
class TrailRenderer;

struct UiDrawItem {
  Graphic* graphic;
  bool clipped;
  RectF clip;  // renderer coordinates
};

struct WorldDrawItem {
  SpriteRenderer* sprite = nullptr;
  TrailRenderer* trail = nullptr;
  int order = 0;
};

struct DrawList {
  std::vector<UiDrawItem> ui;
  std::vector<WorldDrawItem> world;
};

DrawList collectDrawList();

}  // namespace eng
