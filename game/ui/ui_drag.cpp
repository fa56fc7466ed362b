/*
 * Moves its object with the pointer and passes each pointer event on to an optional callback. The
 * handlers move first and call back last, so a callback sees the new position. Without a rectangle
 * transform nothing moves, but the callbacks still run.
 */
#include "game/ui/ui_drag.hpp"

#include "engine/log/log.hpp"

void UIDrag::awake() {
  m_rect = sceneObject()->rectTransform();
  m_offset = {0, 0, 0};
}

bool UIDrag::pointOnPlane(const eng::PointerEventData& e, eng::Vec3& world) const {
  if (!m_rect) return false;
  world = {e.position.x, e.position.y, sceneObject()->position().z};
  return true;
}

void UIDrag::move(const eng::PointerEventData& e) {
  eng::Vec3 world;
  if (pointOnPlane(e, world)) sceneObject()->setPosition(world + m_offset);
}

void UIDrag::onBeginDrag(const eng::PointerEventData& e) {
  eng::Log::info("UIDrag OnBeginDrag");
  eng::Vec3 world;
  // Object at x 100 grabbed at 90 gives an offset of 10; a pointer at 150 then puts it at 160.
  if (pointOnPlane(e, world)) m_offset = sceneObject()->position() - world;
  move(e);
  if (dragBeginCallback) dragBeginCallback(e);
}

void UIDrag::onDrag(const eng::PointerEventData& e) {
  move(e);
  if (dragMovedCallback) dragMovedCallback(e);
}

void UIDrag::onEndDrag(const eng::PointerEventData& e) {
  eng::Log::info("UIDrag OnEndDrag");
  move(e);
  if (dragEndedCallback) dragEndedCallback(e);
}

void UIDrag::onPointerClick(const eng::PointerEventData& e) {
  eng::Log::info("UIDrag OnPointerClick");
  if (dragClickCallback) dragClickCallback(e);
}
