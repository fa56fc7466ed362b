/*
 * Turns pointer, wheel, key and text input into calls on UI components, tracking one press at a
 * time. process() hands pointer events to down(), move() and up(), then delivers text, then the
 * queued wheel and key events. A hit is found by raycast() over the shared draw list, and
 * handlerFor() climbs from it to a component that takes the event. down() picks the press and drag
 * targets, which move() and up() use until the release clears them.
 */
#include "engine/ui/event_system.hpp"

#include <cmath>

#include "engine/ui/camera.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/input_field.hpp"

namespace eng {

namespace {
PointerHandler* asHandler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }
bool takes(Component* c, uint32_t kind) {
  PointerHandler* h = asHandler(c);
  return h && (h->pointerKinds() & kind);
}
}  // namespace

EventSystem& EventSystem::get() {
  static EventSystem s;
  return s;
}

// Drops the state without calling any handler, so a press or drag under way gets no up or end.
void EventSystem::reset() {
  queued_.clear();
  pressed_ = dragging_ = eligibleForClick_ = false;
  pressTarget_.reset();
  dragTarget_.reset();
  focused_.reset();
}

InputField* EventSystem::focusedField() const { return dynamic_cast<InputField*>(focused_.getBase()); }
void EventSystem::setFocusedField(InputField* f) { focused_ = ComponentHandleBase(f); }

void EventSystem::postWheel(Vec2 p, float wheelY) { queued_.push_back({Queued::Kind::Wheel, p, wheelY}); }
void EventSystem::postBackspace() { queued_.push_back({Queued::Kind::Backspace, {}, 0}); }
void EventSystem::postEnter() { queued_.push_back({Queued::Kind::Enter, {}, 0}); }

SceneObject* EventSystem::raycast(Vec2 screen) const {
  const DrawList& list = collectDrawList();
  // Screen y grows upward while the draw list's rectangles count from the top: on a canvas 1280
  // high, y 100 becomes 1180.
  const Vec2 p{screen.x, RectTransform::canvasSize().y - screen.y};
  // Later items are drawn on top, so the walk runs backwards and the first hit wins, even if
  // nothing on it handles events.
  for (auto it = list.ui.rbegin(); it != list.ui.rend(); ++it) {
    if (!it->shown() || !it->graphic->raycastTarget()) continue;
    if (const RectF* clip = list.clipOf(*it); clip && !clip->contains(p)) continue;
    if (it->graphic->canvasRect().contains(p)) return it->graphic->sceneObject();
  }
  return nullptr;
}

Component* EventSystem::handlerFor(SceneObject* node, uint32_t kind) {
  for (SceneObject* o = node; o; o = o->parent()) {
    for (size_t i = 0; i < o->componentCount(); ++i) {
      Component* c = o->componentAt(i);
      if (c && !c->isDestroyed() && c->isActiveAndEnabled() && takes(c, kind)) return c;
    }
  }
  return nullptr;
}

PointerEventData EventSystem::makeData(Vec2 p) const {
  PointerEventData d;
  d.position = p;
  d.pressPosition = pressPos_;
  d.delta = p - lastPos_;
  d.pressEventCamera = d.enterEventCamera = Camera::uiCamera();
  d.dragging = dragging_;
  return d;
}

void EventSystem::down(Vec2 p) {
  if (pressed_) up(lastPos_);  // a lost release: finish the old press first
  SceneObject* hit = raycast(p);
  Component* press = handlerFor(hit, kPointerDown);
  // An element that takes only clicks must still become the press target, or up() would have
  // nothing to match the click against.
  if (!press) press = handlerFor(hit, kPointerClick);
  Component* drag = handlerFor(hit, kPointerDrag);
  pressed_ = true;
  dragging_ = false;
  eligibleForClick_ = true;
  // Both are set before makeData(), so a press reports a zero delta.
  pressPos_ = lastPos_ = p;
  pressTarget_ = ComponentHandleBase(press);
  dragTarget_ = ComponentHandleBase(drag);
  // Pressing anywhere but the focused field ends its edit.
  if (InputField* f = focusedField(); f && static_cast<Component*>(f) != press) f->deactivate();
  PointerEventData d = makeData(p);
  d.pointerCurrentRaycast = hit;
  if (takes(press, kPointerDown)) asHandler(press)->onPointerDown(d);
}

void EventSystem::move(Vec2 p) {
  if (!pressed_) {
    lastPos_ = p;
    return;
  }
  PointerEventData d = makeData(p);
  Component* drag = dragTarget_.getBase();
  if (drag && !dragging_) {
    float dx = p.x - pressPos_.x, dy = p.y - pressPos_.y;
    // The distance counts from the press, not the last move: with a threshold of 10, going from
    // (100,100) to (106,108) is exactly 10 and starts the drag.
    if (std::sqrt(dx * dx + dy * dy) >= dragThreshold) {
      dragging_ = true;
      d.dragging = true;
      asHandler(drag)->onBeginDrag(d);
      // A drag that starts cancels the press of another element.
      Component* press = pressTarget_.getBase();
      // When one component is both targets, its press survives the drag and can still end in a
      // click.
      if (press && press != drag) {
        if (takes(press, kPointerUp)) asHandler(press)->onPointerUp(d);
        eligibleForClick_ = false;
        pressTarget_.reset();
      }
    }
  }
  // Fetched again because the handlers above may have removed the target.
  drag = dragTarget_.getBase();
  if (dragging_ && drag) asHandler(drag)->onDrag(d);
  lastPos_ = p;
}

void EventSystem::up(Vec2 p) {
  if (!pressed_) return;
  // A release at a new position counts as a move first, so it can still start a drag and cancel
  // the click.
  if (!(p == lastPos_)) move(p);
  PointerEventData d = makeData(p);
  SceneObject* hit = raycast(p);
  d.pointerCurrentRaycast = hit;
  Component* press = pressTarget_.getBase();
  if (press) {
    if (takes(press, kPointerUp)) asHandler(press)->onPointerUp(d);
    // The click goes to the element pressed only if the release is over it.
    Component* again = pressTarget_.getBase();
    if (again && eligibleForClick_ && handlerFor(hit, kPointerClick) == again)
      asHandler(again)->onPointerClick(d);
  }
  Component* drag = dragTarget_.getBase();
  if (dragging_ && drag) asHandler(drag)->onEndDrag(d);
  pressed_ = dragging_ = eligibleForClick_ = false;
  pressTarget_.reset();
  dragTarget_.reset();
  lastPos_ = p;
}

void EventSystem::process() {
  Input& in = Input::get();
  for (const PointerEvent& e : in.takePointerEvents()) {
    switch (e.type) {
      case PointerEvent::Type::Down:
        down(e.position);
        break;
      case PointerEvent::Type::Move:
        move(e.position);
        break;
      case PointerEvent::Type::Up:
        up(e.position);
        break;
    }
  }
  // Text goes to the field focused after this round's presses; with no focus it is taken and
  // dropped.
  std::vector<std::string> typed = in.takeText();
  if (InputField* f = focusedField())
    for (const std::string& t : typed) f->typeText(t);
  std::vector<Queued> queued;
  // Swapped out first, so events posted by a handler wait for the next call and don't disturb the
  // loop.
  queued.swap(queued_);
  for (const Queued& q : queued) {
    if (q.kind == Queued::Kind::Wheel) {
      Component* c = handlerFor(raycast(q.position), kPointerScroll);
      if (c) {
        PointerEventData d = makeData(q.position);
        d.scrollDelta = q.wheel;
        asHandler(c)->onScroll(d);
      }
    } else if (InputField* f = focusedField()) {
      if (q.kind == Queued::Kind::Backspace) {
        f->backspace();
      } else {
        f->deactivate();
      }
    }
  }
}

}  // namespace eng
