#include "engine/core/scene_object.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/engine.hpp"
#include "engine/core/lookup_misses.hpp"
#include "engine/log/log.hpp"

namespace eng {

namespace detail {

HandleTable& HandleTable::get() {
  static HandleTable t;
  return t;
}

uint32_t HandleTable::acquire(void* p) {
  uint32_t idx;
  if (!free_.empty()) {
    idx = free_.back();
    free_.pop_back();
  } else {
    idx = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{});
  }
  slots_[idx].ptr = p;
  ++live_;
  return idx;
}

void HandleTable::release(uint32_t index) {
  if (index == 0 || index >= slots_.size() || !slots_[index].ptr) return;
  slots_[index].ptr = nullptr;
  ++slots_[index].gen;
  free_.push_back(index);
  --live_;
}

}  // namespace detail

namespace {

Vec2 g_canvasSize{720, 1280};

struct WorldXf {
  Vec3 pos;
  Quat rot;
  Vec3 scale{1, 1, 1};
};

WorldXf worldXfOf(const SceneObject* o) {
  std::vector<const SceneObject*> chain;
  for (const SceneObject* n = o; n; n = n->parent()) chain.push_back(n);
  WorldXf xf;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const SceneObject* n = *it;
    xf.pos = xf.pos + xf.rot.rotate(Vec3::scale(xf.scale, n->localPosition()));
    xf.rot = xf.rot * n->localRotation();
    xf.scale = Vec3::scale(xf.scale, n->localScale());
  }
  return xf;
}

float safeDiv(float a, float b) { return b == 0 ? 0 : a / b; }

Vec3 inverseXf(const WorldXf& xf, Vec3 world) {
  Vec3 v = xf.rot.inverse().rotate(world - xf.pos);
  return {safeDiv(v.x, xf.scale.x), safeDiv(v.y, xf.scale.y), safeDiv(v.z, xf.scale.z)};
}

}  // namespace

std::string demangledTypeName(const std::type_info& t) {
  int status = 0;
  char* s = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string out = (status == 0 && s) ? s : t.name();
  std::free(s);
  // Engine types read better without the namespace.
  if (out.rfind("eng::", 0) == 0) out = out.substr(5);
  return out;
}

ObjHandle::ObjHandle(const SceneObject* obj) {
  if (obj && !obj->isDestroyed() && obj->handleIndex_) {
    index_ = obj->handleIndex_;
    gen_ = detail::HandleTable::get().generation(index_);
  }
}

ComponentHandleBase::ComponentHandleBase(const Component* c) {
  if (c && !c->destroyed_ && c->handleIndex_) {
    index_ = c->handleIndex_;
    gen_ = detail::HandleTable::get().generation(index_);
  }
}

// ---------------------------------------------------------------- Component

Component::~Component() {
  if (handleIndex_) detail::HandleTable::get().release(handleIndex_);
}

std::string Component::className() const {
  if (registeredName_) return registeredName_;
  return demangledTypeName(typeid(*this));
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!awoken_ || destroyed_ || !owner_ || !owner_->activeInHierarchy()) return;
  if (enabled && !enabledNotified_) {
    enabledNotified_ = true;
    onEnable();
  } else if (!enabled && enabledNotified_) {
    enabledNotified_ = false;
    onDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return awoken_ && !destroyed_ && enabled_ && owner_ && !owner_->isDestroyed() &&
         owner_->activeInHierarchy();
}

void Component::destroy(Component* c) {
  if (!c || c->destroyed_) return;
  c->destroyed_ = true;
  if (c->handleIndex_) {
    detail::HandleTable::get().release(c->handleIndex_);
    c->handleIndex_ = 0;
  }
  if (c->ownsRoutines_) Engine::get().scheduler().stopOwnedBy(c);
  Engine::get().queueDestroyedComponent(c);
}

RoutineId Component::startRoutine(Routine routine) {
  if (destroyed_) return 0;
  ownsRoutines_ = true;
  return Engine::get().scheduler().start(this, std::move(routine));
}

RoutineId Component::startSteps(StepFunction step) {
  if (destroyed_) return 0;
  ownsRoutines_ = true;
  return Engine::get().scheduler().start(this, std::move(step));
}

void Component::stopRoutine(RoutineId id) { Engine::get().scheduler().stop(id); }
void Component::stopAllRoutines() {
  if (ownsRoutines_) Engine::get().scheduler().stopOwnedBy(this);
}

void ComponentAccess::wake(Component* c) {
  if (!c || c->awoken_ || c->destroyed_) return;
  c->awoken_ = true;
  c->awake();
  if (c->isActiveAndEnabled() && !c->enabledNotified_) {
    c->enabledNotified_ = true;
    c->onEnable();
  }
}

void ComponentAccess::finalNotice(Component* c) {
  // Once only, even when a component and then its object were both destroyed.
  if (!c->awoken_) return;
  c->awoken_ = false;
  if (c->enabledNotified_) {
    c->enabledNotified_ = false;
    c->onDisable();
  }
  c->onDestroy();
}

// ------------------------------------------------------------ RectTransform

void RectTransform::setCanvasSize(Vec2 size) { g_canvasSize = size; }
Vec2 RectTransform::canvasSize() { return g_canvasSize; }

Vec2 RectTransform::offsetMin() const { return d_.anchoredPosition - Vec2::scale(d_.sizeDelta, d_.pivot); }

Vec2 RectTransform::offsetMax() const {
  return d_.anchoredPosition + Vec2::scale(d_.sizeDelta, Vec2{1, 1} - d_.pivot);
}

void RectTransform::setOffsetMin(Vec2 v) {
  Vec2 offset = v - offsetMin();
  d_.sizeDelta = d_.sizeDelta - offset;
  d_.anchoredPosition = d_.anchoredPosition + Vec2::scale(offset, Vec2{1, 1} - d_.pivot);
}

void RectTransform::setOffsetMax(Vec2 v) {
  Vec2 offset = v - offsetMax();
  d_.sizeDelta = d_.sizeDelta + offset;
  d_.anchoredPosition = d_.anchoredPosition + Vec2::scale(offset, d_.pivot);
}

void RectTransform::stretchToParent() {
  d_.anchorMin = {0, 0};
  d_.anchorMax = {1, 1};
  d_.anchoredPosition = {0, 0};
  d_.sizeDelta = {0, 0};
}

Rect RectTransform::parentRect() const {
  SceneObject* p = owner_->parent();
  if (p && p->rectTransform()) return p->rectTransform()->rect();
  return Rect{0, 0, g_canvasSize.x, g_canvasSize.y};
}

Vec2 RectTransform::size() const {
  Rect p = parentRect();
  Vec2 span = d_.anchorMax - d_.anchorMin;
  return Vec2{span.x * p.width, span.y * p.height} + d_.sizeDelta;
}

Rect RectTransform::rect() const {
  Vec2 s = size();
  return Rect{-d_.pivot.x * s.x, -d_.pivot.y * s.y, s.x, s.y};
}

void RectTransform::setSize(Vec2 s) {
  Rect p = parentRect();
  Vec2 span = d_.anchorMax - d_.anchorMin;
  d_.sizeDelta = s - Vec2{span.x * p.width, span.y * p.height};
}

Vec2 RectTransform::pivotLocalPosition() const {
  Rect p = parentRect();
  Vec2 aMin{p.x + d_.anchorMin.x * p.width, p.y + d_.anchorMin.y * p.height};
  Vec2 aMax{p.x + d_.anchorMax.x * p.width, p.y + d_.anchorMax.y * p.height};
  Vec2 ref{aMin.x + (aMax.x - aMin.x) * d_.pivot.x, aMin.y + (aMax.y - aMin.y) * d_.pivot.y};
  return ref + d_.anchoredPosition;
}

Rect RectTransform::worldRect() const {
  Rect r = rect();
  WorldXf xf = worldXfOf(owner_);
  Vec3 corners[4] = {
      {r.x, r.y, 0}, {r.x + r.width, r.y, 0}, {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}};
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (int i = 0; i < 4; ++i) {
    Vec3 w = xf.pos + xf.rot.rotate(Vec3::scale(xf.scale, corners[i]));
    if (i == 0 || w.x < minX) minX = w.x;
    if (i == 0 || w.y < minY) minY = w.y;
    if (i == 0 || w.x > maxX) maxX = w.x;
    if (i == 0 || w.y > maxY) maxY = w.y;
  }
  return Rect{minX, minY, maxX - minX, maxY - minY};
}

bool RectTransform::screenPointToLocalPoint(Vec2 screenPoint, Vec2& localPoint) const {
  WorldXf xf = worldXfOf(owner_);
  if (xf.scale.x == 0 || xf.scale.y == 0) return false;
  localPoint = inverseXf(xf, {screenPoint.x, screenPoint.y, xf.pos.z}).xy();
  return true;
}

// -------------------------------------------------------------- SceneObject

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {
  handleIndex_ = detail::HandleTable::get().acquire(this);
}

SceneObject::~SceneObject() {
  children_.clear();
  components_.clear();
  if (handleIndex_ && !destroyed_) detail::HandleTable::get().release(handleIndex_);
}

SceneObject* SceneObject::create(std::string name, SceneObject* parent) {
  return createIn(std::move(name), parent, nullptr, false);
}

SceneObject* SceneObject::createUI(std::string name, SceneObject* parent) {
  return createIn(std::move(name), parent, nullptr, true);
}

SceneObject* SceneObject::createRoot(std::string name, Scene* scene, bool ui) {
  return createIn(std::move(name), nullptr, scene, ui);
}

SceneObject* SceneObject::createIn(std::string name, SceneObject* parent, Scene* scene, bool ui) {
  std::unique_ptr<SceneObject> obj(new SceneObject(std::move(name)));
  SceneObject* raw = obj.get();
  if (ui) raw->rect_.reset(new RectTransform(raw));
  if (parent) {
    parent->adopt(std::move(obj));
    // A child made under a destroyed parent goes with it.
    if (parent->destroyed_) raw->markDestroyed();
  } else {
    if (!scene) scene = Engine::get().scenes().activeScene();
    raw->scene_ = scene;
    scene->roots_.push_back(std::move(obj));
    raw->activeInTree_ = raw->activeSelf_;
  }
  return raw;
}

void SceneObject::destroy(SceneObject* obj) {
  if (!obj || obj->destroyed_) return;
  obj->markDestroyed();
  Engine::get().queueDestroyed(obj->detach());
}

void SceneObject::markDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  detail::HandleTable::get().release(handleIndex_);
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    c->destroyed_ = true;
    if (c->handleIndex_) {
      detail::HandleTable::get().release(c->handleIndex_);
      c->handleIndex_ = 0;
    }
    if (c->ownsRoutines_) Engine::get().scheduler().stopOwnedBy(c.get());
  }
  for (auto& ch : children_) ch->markDestroyed();
}

std::unique_ptr<SceneObject> SceneObject::detach() {
  std::unique_ptr<SceneObject> self;
  auto take = [&](std::vector<std::unique_ptr<SceneObject>>& v) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (it->get() == this) {
        self = std::move(*it);
        v.erase(it);
        return;
      }
    }
  };
  if (parent_) {
    take(parent_->children_);
  } else if (scene_) {
    take(scene_->roots_);
  }
  parent_ = nullptr;
  scene_ = nullptr;
  return self;
}

void SceneObject::adopt(std::unique_ptr<SceneObject> child) {
  SceneObject* c = child.get();
  c->parent_ = this;
  c->scene_ = nullptr;
  children_.push_back(std::move(child));
  c->refreshActiveInTree(activeInTree_);
}

void SceneObject::refreshActiveInTree(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInTree_) return;
  activeInTree_ = now;
  if (destroyed_) return;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->awoken_ || c->destroyed_ || !c->enabled_) continue;
    if (now && !c->enabledNotified_) {
      c->enabledNotified_ = true;
      c->onEnable();
    } else if (!now && c->enabledNotified_) {
      c->enabledNotified_ = false;
      c->onDisable();
    }
  }
  for (SceneObject* ch : children()) ch->refreshActiveInTree(activeInTree_);
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  bool parentActive = parent_ ? parent_->activeInTree_ : true;
  refreshActiveInTree(parentActive);
}

std::string SceneObject::path() const {
  std::vector<const SceneObject*> chain;
  for (const SceneObject* n = this; n; n = n->parent_) chain.push_back(n);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->name_;
  }
  return out;
}

bool SceneObject::setParent(SceneObject* newParent) {
  if (destroyed_) return false;
  if (newParent == parent_ && newParent) {
    setAsLastSibling();
    return true;
  }
  if (newParent && (newParent == this || newParent->isChildOf(this))) {
    Log::engineMessage(LogLevel::Error, "setParent refused: \"" + newParent->path() + "\" is inside \"" +
                                            path() + "\"; pick a parent outside it");
    return false;
  }
  Scene* sc = scene();
  auto self = detach();
  if (newParent) {
    newParent->adopt(std::move(self));
    if (newParent->destroyed_) markDestroyed();
  } else {
    if (!sc) sc = Engine::get().scenes().activeScene();
    scene_ = sc;
    sc->roots_.push_back(std::move(self));
    refreshActiveInTree(true);
  }
  return true;
}

std::vector<SceneObject*> SceneObject::children() const {
  std::vector<SceneObject*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

int SceneObject::siblingIndex() const {
  const auto& v = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].get() == this) return static_cast<int>(i);
  return 0;
}

void SceneObject::setSiblingIndex(int index) {
  auto* v = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!v) return;
  int cur = siblingIndex();
  int last = static_cast<int>(v->size()) - 1;
  if (index < 0 || index > last) index = last;
  if (index == cur) return;
  auto self = std::move((*v)[cur]);
  v->erase(v->begin() + cur);
  v->insert(v->begin() + index, std::move(self));
}

bool SceneObject::isChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* n = parent_; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

SceneObject* SceneObject::root() {
  SceneObject* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

Scene* SceneObject::scene() const {
  const SceneObject* n = this;
  while (n->parent_) n = n->parent_;
  return n->scene_;
}

SceneObject* SceneObject::probe(std::string_view path) {
  if (destroyed_) return nullptr;
  SceneObject* cur = this;
  size_t pos = 0;
  if (path.empty()) return this;
  while (true) {
    size_t slash = path.find('/', pos);
    std::string_view step =
        path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    SceneObject* next = nullptr;
    if (!step.empty()) {
      for (auto& c : cur->children_) {
        if (c->name_ == step && !c->destroyed_) {
          next = c.get();
          break;
        }
      }
    }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) return cur;
    pos = slash + 1;
  }
}

SceneObject* SceneObject::find(std::string_view path) {
  SceneObject* o = probe(path);
  if (!o) LookupMisses::record(this->path(), path, "SceneObject");
  return o;
}

void SceneObject::recordComponentMiss(std::string_view path, const std::string& type) {
  LookupMisses::record(this->path(), path, type);
}

Component* SceneObject::attach(std::unique_ptr<Component> c, const char* registeredName, bool wake) {
  Component* raw = c.get();
  raw->owner_ = this;
  if (registeredName) raw->registeredName_ = registeredName;
  raw->handleIndex_ = detail::HandleTable::get().acquire(raw);
  components_.push_back(std::move(c));
  Engine::get().registerComponent(raw);
  if (destroyed_) {
    Component::destroy(raw);
    return raw;
  }
  if (wake) ComponentAccess::wake(raw);
  return raw;
}

Component* SceneObject::getComponentByName(std::string_view className) const {
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    if ((c->registeredName_ && className == c->registeredName_) || c->className() == className)
      return c.get();
  }
  return nullptr;
}

Vec3 SceneObject::localPosition() const {
  if (rect_) {
    Vec2 p = rect_->pivotLocalPosition();
    return {p.x, p.y, localPos_.z};
  }
  return localPos_;
}

void SceneObject::setLocalPosition(Vec3 p) {
  if (rect_) {
    Vec2 ref = rect_->pivotLocalPosition() - rect_->d_.anchoredPosition;
    rect_->d_.anchoredPosition = p.xy() - ref;
    localPos_.z = p.z;
  } else {
    localPos_ = p;
  }
}

void SceneObject::setLocalEulerAngles(Vec3 degrees) {
  localEuler_ = degrees;
  localRot_ = Quat::fromEuler(degrees);
}

void SceneObject::setLocalRotation(Quat q) {
  localRot_ = q;
  localEuler_ = q.toEuler();
}

Vec3 SceneObject::position() const { return worldXfOf(this).pos; }

void SceneObject::setPosition(Vec3 world) {
  if (!parent_) {
    setLocalPosition(world);
    return;
  }
  setLocalPosition(inverseXf(worldXfOf(parent_), world));
}

Quat SceneObject::rotation() const { return worldXfOf(this).rot; }

void SceneObject::setRotation(Quat world) {
  Quat parentRot = parent_ ? worldXfOf(parent_).rot : Quat{};
  setLocalRotation(parentRot.inverse() * world);
}

Vec3 SceneObject::lossyScale() const { return worldXfOf(this).scale; }

void SceneObject::setUp(Vec3 dir) {
  if (dir.length() < 1e-6f) return;
  setRotation(Quat::fromTo({0, 1, 0}, dir));
}

Vec3 SceneObject::transformPoint(Vec3 local) const {
  WorldXf xf = worldXfOf(this);
  return xf.pos + xf.rot.rotate(Vec3::scale(xf.scale, local));
}

Vec3 SceneObject::inverseTransformPoint(Vec3 world) const { return inverseXf(worldXfOf(this), world); }

RectTransform* SceneObject::addRectTransform() {
  if (!rect_) rect_.reset(new RectTransform(this));
  return rect_.get();
}

void SceneObject::dontDestroyOnLoad(SceneObject* obj) {
  if (!obj || obj->destroyed_) return;
  SceneObject* r = obj->root();
  Scene* target = Engine::get().scenes().persistentScene();
  if (r->scene_ == target) return;
  auto self = r->detach();
  r->scene_ = target;
  target->roots_.push_back(std::move(self));
}

}  // namespace eng
