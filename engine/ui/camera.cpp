#include "engine/ui/camera.hpp"

#include "engine/core/engine.hpp"

namespace eng {

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Engine::get().scenes().findAllComponents<Camera>(false)) {
    if (c->ui_ || !c->isActiveAndEnabled()) continue;
    if (c->tag_ == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

Camera* Camera::uiCamera() {
  for (Camera* c : Engine::get().scenes().findAllComponents<Camera>(false))
    if (c->ui_ && c->isActiveAndEnabled()) return c;
  return nullptr;
}

void Camera::configure(const PropertyBag& f) {
  setOrthographicSize(f.getFloat("orthographicSize", orthoSize_));
  background_ = f.getColor("backgroundColor", background_);
  if (f.has("ui")) ui_ = f.getBool("ui"), uiSet_ = true;
  tag_ = f.getString("tag", tag_);
}

void Camera::awake() {
  if (!uiSet_ && sceneObject()->name() == "UICamera") ui_ = true;
}

WorldCamera Camera::view() const {
  WorldCamera v;
  Vec3 p = sceneObject() ? sceneObject()->position() : Vec3{};
  v.position = {p.x, p.y};
  v.pixelsPerUnit = pixelsPerUnit();
  return v;
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  if (ui_) return world;
  Vec2 s = view().worldToScreenPoint({world.x, world.y});
  return {s.x, s.y, world.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  if (ui_) return screen;
  Vec2 w = view().screenToWorldPoint({screen.x, screen.y});
  return {w.x, w.y, screen.z};
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  Vec3 s = worldToScreenPoint(world);
  return {s.x / pixelWidth(), s.y / pixelHeight(), s.z};
}

}  // namespace eng
