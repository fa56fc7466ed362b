#pragma once
// Pointer events of the UI. The event system hit-tests graphics in drawing
// order (the top-most hit target wins) and hands each kind of event to the
// nearest component, on the hit node or above it, that takes that kind: a
// button inside a scroll view gets the press and the click, the scroll view
// gets the drag (and a drag that starts cancels the button's press).
#include <cstdint>

#include "engine/core/math.hpp"

namespace eng {

class Camera;
class SceneObject;

struct PointerEventData {
  Vec2 position;       // screen point: canvas pixels, origin lower-left, y up
  Vec2 pressPosition;  // where the press began
  Vec2 delta;          // movement since the previous event
  float scrollDelta = 0;
  // The camera the canvas is seen through (the UI camera), or none.
  Camera* pressEventCamera = nullptr;
  Camera* enterEventCamera = nullptr;
  SceneObject* pointerCurrentRaycast = nullptr;  // node under the pointer now
  bool dragging = false;
};

enum PointerKinds : uint32_t {
  kPointerDown = 1 << 0,
  kPointerUp = 1 << 1,
  kPointerClick = 1 << 2,
  kPointerDrag = 1 << 3,  // begin, move and end
  kPointerScroll = 1 << 4,
};

// Mixed into a Component. `pointerKinds` says which events the component
// takes; the rest pass on to its ancestors.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual uint32_t pointerKinds() const = 0;
  virtual void onPointerDown(const PointerEventData&) {}
  virtual void onPointerUp(const PointerEventData&) {}
  virtual void onPointerClick(const PointerEventData&) {}
  virtual void onBeginDrag(const PointerEventData&) {}
  virtual void onDrag(const PointerEventData&) {}
  virtual void onEndDrag(const PointerEventData&) {}
  virtual void onScroll(const PointerEventData&) {}
};

}  // namespace eng
