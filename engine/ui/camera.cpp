#include "engine/ui/camera.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/engine.hpp"

namespace eng {

namespace {
// Every camera alive, in creation order.
// Never destroyed: a scene kept in a static outlives every other static, and
// its components still leave the registry when it goes at exit.
std::vector<Camera*>& registry() {
  static auto* cameras = new std::vector<Camera*>;
  return *cameras;
}

// The first of the cameras passing keep() in tree order.
template <class Keep>
Camera* firstInTree(Keep keep) {
  Camera* best = nullptr;
  for (Camera* c : registry()) {
    if (!keep(c)) continue;
    if (!best || SceneObject::treeOrderLess(c->sceneObject(), best->sceneObject())) best = c;
  }
  return best;
}
}  // namespace

Camera::Camera() {
  addKinds(kinds::kCamera);
  registry().push_back(this);
}

Camera::~Camera() { std::erase(registry(), this); }

Camera* Camera::main() {
  auto world = [](Camera* c) { return !c->ui_ && c->isActiveAndEnabled(); };
  if (Camera* tagged = firstInTree([&](Camera* c) { return world(c) && c->mainTag_; })) return tagged;
  return firstInTree(world);
}

Camera* Camera::uiCamera() {
  return firstInTree([](Camera* c) { return c->ui_ && c->isActiveAndEnabled(); });
}

void Camera::configure(const PropertyBag& f) {
  setOrthographicSize(f.getFloat("orthographicSize", orthoSize_));
  background_ = f.getColor("backgroundColor", background_);
  if (f.has("ui")) ui_ = f.getBool("ui"), uiSet_ = true;
  tag_ = f.getString("tag", tag_);
  mainTag_ = tag_ == "MainCamera";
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
