/*
 * Moves a content node inside a clipping viewport by drag, wheel and glide. All three go through
 * moveContent, which shifts the anchored position, pulls the content back over the viewport and
 * tells the listeners if it really moved. A drag also measures the velocity that update later
 * spends as a glide. The normalized setters place the content directly, without that correction or
 * the listeners. The nodes are looked up in awake from the paths configure stores, so paths set
 * later don't change them.
 */
#include "engine/ui/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/ui/graphic.hpp"

namespace eng {

namespace {
// How far content [cMin, cMax] must move to cover view [vMin, vMax]; content
// smaller than the view aligns with the view's max (top) or min (left) edge.
float axisOffset(float cMin, float cMax, float vMin, float vMax, bool alignMax) {
  // Content 0 to 50 in a view 0 to 100 moves by 50 to meet the max edge, or by 0 for the min edge.
  if (cMax - cMin <= vMax - vMin) return alignMax ? vMax - cMax : vMin - cMin;
  // Content longer than the view can leave a gap at one end only. Content 10 to 210 over view 0 to
  // 100 moves by -10; content -150 to 50 moves by 50.
  if (cMin > vMin) return vMin - cMin;
  if (cMax < vMax) return vMax - cMax;
  return 0;
}
}  // namespace

// Resolved through the handle at each call; callers must expect null.
RectTransform* ScrollView::content() const {
  SceneObject* o = content_.get();
  return o ? o->rectTransform() : nullptr;
}

RectTransform* ScrollView::viewport() const {
  SceneObject* o = viewport_.get();
  if (!o) o = sceneObject();
  return o ? o->rectTransform() : nullptr;
}

void ScrollView::configure(const PropertyBag& f) {
  horizontal_ = f.getBool("horizontal", horizontal_);
  vertical_ = f.getBool("vertical", vertical_);
  contentPath_ = f.getString("content", contentPath_);
  viewportPath_ = f.getString("viewport", viewportPath_);
  // An absent field sets this back to clamped, while the other fields keep their current value.
  // Any word but "Unrestricted" clamps.
  clamped_ = f.getString("movementType", "Clamped") != "Unrestricted";
  inertia_ = f.getBool("inertia", inertia_);
  deceleration_ = f.getFloat("decelerationRate", deceleration_);
  sensitivity_ = f.getFloat("scrollSensitivity", sensitivity_);
}

void ScrollView::awake() {
  SceneObject* self = sceneObject();
  SceneObject* vp = self->probe(viewportPath_);
  viewport_ = vp;
  content_ = self->probe(contentPath_);
  if (!content_) content_ = self->find(contentPath_);  // a missing content is worth a record
  // Without a viewport node the scroll view's own node clips, the same fallback viewport() uses.
  SceneObject* clipNode = vp ? vp : self;
  if (!clipNode->getComponent<RectMask>()) clipNode->addComponent<RectMask>();
}

Vec2 ScrollView::clampOffset() const {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v || !clamped_) return {};
  Rect cr = c->worldRect(), vr = v->worldRect();
  Vec2 off;
  if (horizontal_) off.x = axisOffset(cr.x, cr.x + cr.width, vr.x, vr.x + vr.width, false);
  if (vertical_) off.y = axisOffset(cr.y, cr.y + cr.height, vr.y, vr.y + vr.height, true);
  return off;
}

void ScrollView::moveContent(Vec2 offset) {
  RectTransform* c = content();
  if (!c) return;
  if (!horizontal_) offset.x = 0;
  if (!vertical_) offset.y = 0;
  Vec2 before = c->anchoredPosition();
  c->setAnchoredPosition(before + offset);
  // Measured after the shift, because clampOffset reads the rectangles as they stand now. A move
  // wholly undone here leaves the position equal to before, and the listeners stay silent.
  Vec2 fix = clampOffset();
  c->setAnchoredPosition(c->anchoredPosition() + fix);
  if (!(c->anchoredPosition() == before))
    onValueChanged.invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollView::onBeginDrag(const PointerEventData& e) {
  RectTransform* c = content();
  if (!c) return;
  dragging_ = true;
  velocity_ = {};
  // From the press point: the content stays under the finger, with no lag
  // of the drag threshold.
  dragStartPointer_ = e.pressPosition;
  dragStartContent_ = c->anchoredPosition();
}

void ScrollView::onDrag(const PointerEventData& e) {
  RectTransform* c = content();
  if (!c || !dragging_) return;
  // The target is counted from the drag's start, not the last event, so movement past an end
  // doesn't add up: the content follows again once the pointer is back in range.
  Vec2 target = dragStartContent_ + (e.position - dragStartPointer_);
  Vec2 before = c->anchoredPosition();
  moveContent(target - before);
  float dt = Engine::get().deltaTime();
  // Uses the distance left after clamping, so pushing against an end gives no glide. A zero frame
  // time keeps the previous velocity.
  if (dt > 0) velocity_ = (c->anchoredPosition() - before) * (1 / dt);
}

void ScrollView::onEndDrag(const PointerEventData&) {
  dragging_ = false;
  if (!inertia_) velocity_ = {};
}

void ScrollView::onScroll(const PointerEventData& e) {
  velocity_ = {};
  // Wheel up shows what lies above (or, for a horizontal list, to the left).
  float d = e.scrollDelta * sensitivity_;
  // A view that scrolls both ways gives the wheel to the vertical axis. With y up, one step at
  // sensitivity 40 lowers the content by 40.
  if (vertical_) {
    moveContent({0, -d});
  } else {
    moveContent({d, 0});
  }
}

void ScrollView::update(float dt) {
  if (dragging_ || !inertia_ || dt <= 0) return;
  if (std::fabs(velocity_.x) < 1 && std::fabs(velocity_.y) < 1) {
    velocity_ = {};
    return;
  }
  // The power makes the slowdown independent of frame rate: at 0.135, two half-second steps keep
  // about 0.367 each, together 0.135.
  float keep = std::pow(deceleration_, dt);
  velocity_ = velocity_ * keep;
  RectTransform* c = content();
  if (!c) return;
  Vec2 before = c->anchoredPosition();
  moveContent(velocity_ * dt);
  Vec2 moved = c->anchoredPosition() - before;
  // Gliding into an end stops there.
  if (std::fabs(moved.x) < std::fabs(velocity_.x * dt) * 0.5f) velocity_.x = 0;
  // Each axis is judged alone, so reaching the bottom doesn't end a sideways glide. If 10 was
  // asked and 4 was moved, the speed drops to zero; 6 would keep it.
  if (std::fabs(moved.y) < std::fabs(velocity_.y * dt) * 0.5f) velocity_.y = 0;
}

float ScrollView::horizontalNormalizedPosition() const {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return 0;
  Rect cr = c->worldRect(), vr = v->worldRect();
  float range = cr.width - vr.width;
  // Content 300 wide in a view of 100, its left edge 50 beyond the view's, gives 50 / 200 = 0.25.
  // Content that fits reads 0.
  return range > 0 ? std::clamp((vr.x - cr.x) / range, 0.0f, 1.0f) : 0;
}

float ScrollView::verticalNormalizedPosition() const {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return 1;
  Rect cr = c->worldRect(), vr = v->worldRect();
  float range = cr.height - vr.height;
  // Content that fits reads 1, the top, where clamping puts it.
  return range > 0 ? std::clamp((vr.y - cr.y) / range, 0.0f, 1.0f) : 1;
}

void ScrollView::setHorizontalNormalizedPosition(float t) {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return;
  Rect cr = c->worldRect(), vr = v->worldRect();
  float range = cr.width - vr.width;
  if (range <= 0) return;
  float wantX = vr.x - std::clamp(t, 0.0f, 1.0f) * range;
  c->setAnchoredPosition(c->anchoredPosition() + Vec2{wantX - cr.x, 0});
}

void ScrollView::setVerticalNormalizedPosition(float t) {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return;
  Rect cr = c->worldRect(), vr = v->worldRect();
  float range = cr.height - vr.height;
  if (range <= 0) return;
  // For content 500 high in a view of 100, t = 0.75 puts the content's bottom 300 below the
  // view's; t = 1 makes the top edges meet.
  float wantY = vr.y - std::clamp(t, 0.0f, 1.0f) * range;
  c->setAnchoredPosition(c->anchoredPosition() + Vec2{0, wantY - cr.y});
}

}  // namespace eng
