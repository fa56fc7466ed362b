#pragma once
// The one walk over the scene graph that both drawing and pointer hit tests
// use, so that what is drawn on top is what a press reaches. UI graphics come
// in tree pre-order (parents under children, earlier siblings under later
// ones), each with the clip of the masks above it; world sprites and trails
// come sorted by their sorting order (equal orders in tree order).
//
// The list is kept between frames and walked again only when the tree
// reported a change (it keeps its own record of them, fed through
// TreeChangeListener); when the only changes are objects made
// or moved (pools filling up and handing out copies), just their subtrees
// are walked and put in place. It holds inactive objects' items too,
// so that activating and deactivating (pooled objects) needs no new walk:
// users skip an item whose node is not active (UiDrawItem::shown). The clips
// follow their masks' current rectangles at every call.
#include <cstdint>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/render/geometry.hpp"

namespace eng {

class Graphic;
class RectTransform;
class SpriteRenderer;
class TrailRenderer;

struct UiDrawItem {
  Graphic* graphic;
  SceneObject* node;
  int clip;  // index into DrawList::clips, -1 when unclipped
  bool shown() const { return node->activeInHierarchy(); }
};

struct WorldDrawItem {
  SpriteRenderer* sprite = nullptr;
  TrailRenderer* trail = nullptr;
  SceneObject* node = nullptr;
  int order = 0;
  bool shown() const { return node->activeInHierarchy(); }
};

struct DrawList {
  std::vector<UiDrawItem> ui;
  std::vector<WorldDrawItem> world;
  // Renderer coordinates; each clip already intersected with the ones above it.
  std::vector<RectF> clips;
  const RectF* clipOf(const UiDrawItem& item) const { return item.clip < 0 ? nullptr : &clips[item.clip]; }
};

// Valid until the tree next changes; take it again after running handlers.
const DrawList& collectDrawList();
// Counts the changes to the tree's make-up or order reported so far (from
// the first call of either function on).
uint64_t drawListTreeVersion();

}  // namespace eng
