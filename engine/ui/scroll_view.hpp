#pragma once
// A scroll view: drags and the mouse wheel move its content inside its
// viewport, which clips what lies outside it. The content is kept covering
// the viewport (a content smaller than the viewport sits at its top / left).
// Put a graphic (an image, transparent if need be) on the scroll view's node
// so that drags between the cells reach it.
//
// Template fields ("ScrollRect" or "ScrollView"):
//   "horizontal"         bool, default false
//   "vertical"           bool, default true
//   "content"            path of the content node under the scroll view, default "Viewport/Content"
//   "viewport"           path of the viewport node, default "Viewport" (missing: the scroll view itself)
//   "movementType"       "Clamped" (default) or "Unrestricted"
//   "inertia"            bool, default true: the content glides on after a drag
//   "decelerationRate"   share of speed kept per second while gliding, default 0.135
//   "scrollSensitivity"  canvas pixels per wheel step, default 40
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/ui/listeners.hpp"
#include "engine/ui/pointer.hpp"

namespace eng {

class ScrollView : public Component, public PointerHandler {
 public:
  Listeners<Vec2> onValueChanged;  // normalized position

  bool horizontal() const { return horizontal_; }
  bool vertical() const { return vertical_; }
  void setHorizontal(bool v) { horizontal_ = v; }
  void setVertical(bool v) { vertical_ = v; }
  RectTransform* content() const;
  RectTransform* viewport() const;

  // 0 at the left / bottom end, 1 at the right / top end.
  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  void setHorizontalNormalizedPosition(float v);
  void setVerticalNormalizedPosition(float v);
  Vec2 velocity() const { return velocity_; }
  void stopMovement() { velocity_ = {}; }

  uint32_t pointerKinds() const override { return kPointerDrag | kPointerScroll; }
  void onBeginDrag(const PointerEventData& e) override;
  void onDrag(const PointerEventData& e) override;
  void onEndDrag(const PointerEventData& e) override;
  void onScroll(const PointerEventData& e) override;

  void configure(const PropertyBag& fields) override;

 protected:
  void awake() override;
  void update(float dt) override;

 private:
  // Moves the content by a canvas offset, then keeps it over the viewport.
  void moveContent(Vec2 offset);
  Vec2 clampOffset() const;

  ObjHandle content_, viewport_;
  std::string contentPath_ = "Viewport/Content", viewportPath_ = "Viewport";
  bool horizontal_ = false, vertical_ = true;
  bool clamped_ = true, inertia_ = true;
  float deceleration_ = 0.135f, sensitivity_ = 40;
  bool dragging_ = false;
  Vec2 dragStartPointer_, dragStartContent_;
  Vec2 velocity_;
};

}  // namespace eng
