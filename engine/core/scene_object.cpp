/*
 * Implements the object tree: ownership, component life cycle, active state and lazily computed
 * poses. A parent, or a scene for roots, owns each placed object, and moving one goes through
 * detach() and then adopt() or a scene's root list. Setters only mark poses stale; pose()
 * recomputes on demand from the parent down. Destruction happens in two steps: objects and
 * components are marked and their handles released at once, then the engine's queue takes them
 * over. Handles, canvas size, birth counter and the one tree listener are shared globals without a
 * lock.
 */
#include "engine/core/scene_object.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <iterator>

#include "engine/core/engine.hpp"
#include "engine/core/lookup_misses.hpp"
#include "engine/log/log.hpp"

namespace eng {

namespace detail {

HandleTable& HandleTable::get() {
  static HandleTable t;
  return t;
}

// Takes the most recently freed slot before growing the table. Its generation was raised on
// release, so a handle to the former holder carries an older number and does not match the new
// one.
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

// Index 0 stands for no handle. A repeated release is ignored while the slot is free, but once the
// slot is reused it would hit the new holder; callers therefore clear their index or check
// destroyed_ first.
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
uint32_t g_canvasEpoch = 1;
uint64_t g_births = 0;
TreeChangeListener* g_treeListener = nullptr;

struct WorldXf {
  Vec3 pos;
  Quat rot;
  Vec3 scale{1, 1, 1};
};

// A zero scale has no inverse; the axis collapses to 0 instead of yielding infinity or NaN.
float safeDiv(float a, float b) { return b == 0 ? 0 : a / b; }

// Undoes the steps of pose() in reverse: position, then rotation, then scale. With position (10,
// 0, 0), no rotation and scale 2, world (14, 0, 0) becomes (4, 0, 0) and then (2, 0, 0).
Vec3 inverseXf(const WorldXf& xf, Vec3 world) {
  Vec3 v = xf.rot.inverse().rotate(world - xf.pos);
  return {safeDiv(v.x, xf.scale.x), safeDiv(v.y, xf.scale.y), safeDiv(v.z, xf.scale.z)};
}

// Bit equality: a stored -0 stays apart from 0, so skipping an unchanged
// write never changes a computed result.
// The differing bits of two floats: a few instructions, no branch (the
// drawing pass asks this of every sprite's rotation).
uint32_t bitsApart(float a, float b) { return std::bit_cast<uint32_t>(a) ^ std::bit_cast<uint32_t>(b); }
// Unlike ==, this treats a NaN as equal to itself when the bits match, so storing the same NaN
// again counts as unchanged.
bool sameBits(float a, float b) { return bitsApart(a, b) == 0; }
bool sameBits(Vec2 a, Vec2 b) { return (bitsApart(a.x, b.x) | bitsApart(a.y, b.y)) == 0; }
bool sameBits(Vec3 a, Vec3 b) {
  return (bitsApart(a.x, b.x) | bitsApart(a.y, b.y) | bitsApart(a.z, b.z)) == 0;
}
bool sameBits(Quat a, Quat b) {
  return (bitsApart(a.x, b.x) | bitsApart(a.y, b.y) | bitsApart(a.z, b.z) | bitsApart(a.w, b.w)) == 0;
}

}  // namespace

std::string demangledTypeName(const std::type_info& t) {
  int status = 0;
  // The buffer comes from malloc and belongs to the caller, hence the free below, which also
  // accepts the null returned on failure.
  char* s = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string out = (status == 0 && s) ? s : t.name();
  std::free(s);
  // Engine types read better without the namespace.
  if (out.rfind("eng::", 0) == 0) out = out.substr(5);
  return out;
}

// Stores slot index and generation rather than the pointer. A null or destroyed object leaves the
// handle's fields at their defaults.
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
  // destroy() and markDestroyed() clear the index after releasing it, so this covers components
  // that are deleted without having passed through either.
  if (handleIndex_) detail::HandleTable::get().release(handleIndex_);
}

std::string Component::className() const {
  if (registeredName_) return registeredName_;
  return demangledTypeName(typeid(*this));
}

// The flag is stored even when no notice can go out yet; wake() or refreshActiveInTree() picks it
// up later. enabledNotified_ records which notice was sent last, so onEnable and onDisable
// strictly alternate. It is changed before the callback, so a callback that toggles the component
// again finds the right state.
void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SceneObject::noteTreeChangeAt(owner_);
  if (!awoken_ || destroyed_ || !owner_ || !owner_->activeInHierarchy()) return;
  if (enabled && !enabledNotified_) {
    enabledNotified_ = true;
    onEnable();
  } else if (!enabled && enabledNotified_) {
    enabledNotified_ = false;
    onDisable();
  }
}

void Component::setUpdatesPaused(bool paused) {
  if (updatesPaused_ == paused) return;
  updatesPaused_ = paused;
  if (paused)
    Engine::get().pauseUpdates(this);
  else
    Engine::get().resumeUpdates(this);
}

bool Component::isActiveAndEnabled() const {
  return awoken_ && !destroyed_ && enabled_ && owner_ && !owner_->isDestroyed() &&
         owner_->activeInHierarchy();
}

// The component stays in its owner's list, marked, and is handed to the engine's queue. Neither
// onDisable nor onDestroy is called here: finalNotice() sends those. The index is cleared so the
// destructor does not release the slot a second time.
void Component::destroy(Component* c) {
  if (!c || c->destroyed_) return;
  c->destroyed_ = true;
  SceneObject::noteTreeChangeAt(c->owner_);
  if (c->handleIndex_) {
    detail::HandleTable::get().release(c->handleIndex_);
    c->handleIndex_ = 0;
  }
  if (c->ownsRoutines_) Engine::get().scheduler().stopOwnedBy(c);
  Engine::get().queueDestroyedComponent(c);
}

// A destroyed component starts nothing and gets id 0. The ownership flag is never lowered here; it
// spares components that never started a routine the search in the scheduler when they are
// destroyed.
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
  // Set before the callback, so waking again from inside awake() does nothing.
  c->awoken_ = true;
  c->awake();
  // Tested after awake(), which may have disabled or destroyed the component or switched its
  // object off.
  if (c->isActiveAndEnabled() && !c->enabledNotified_) {
    c->enabledNotified_ = true;
    c->onEnable();
  }
}

// onDisable comes before onDestroy, and only if an onEnable is still unanswered. A component that
// never woke gets neither.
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

void RectTransform::setCanvasSize(Vec2 size) {
  if (sameBits(size, g_canvasSize)) return;
  g_canvasSize = size;
  ++g_canvasEpoch;
  // Every rectangle hangs off the canvas.
  for (Scene* s : Engine::get().scenes().loadedScenes())
    for (size_t i = 0; i < s->rootCount(); ++i) s->root(i)->markPoseDirty();
}
Vec2 RectTransform::canvasSize() { return g_canvasSize; }

// Both marks are needed: the object's own subtree has to be placed anew, and the parent's layout
// depends on the rectangles of its children.
void RectTransform::changed() {
  owner_->markPoseDirty();
  if (owner_->parent_) owner_->parent_->childLayoutDirty_ = true;
}

// The writes to the rectangle's data go through here, so an unchanged value costs no
// recomputation.
void RectTransform::set(Vec2& field, Vec2 v) {
  if (sameBits(field, v)) return;
  field = v;
  changed();
}

void RectTransform::setData(const RectTransformData& d) {
  set(d_.anchorMin, d.anchorMin);
  set(d_.anchorMax, d.anchorMax);
  set(d_.pivot, d.pivot);
  set(d_.anchoredPosition, d.anchoredPosition);
  set(d_.sizeDelta, d.sizeDelta);
}

// Lower corner relative to the anchors. With anchored position (50, 0), size delta (100, 40) and
// pivot (0.5, 0.5) it is (0, -20), and offsetMax() is (100, 20).
Vec2 RectTransform::offsetMin() const { return d_.anchoredPosition - Vec2::scale(d_.sizeDelta, d_.pivot); }

Vec2 RectTransform::offsetMax() const {
  return d_.anchoredPosition + Vec2::scale(d_.sizeDelta, Vec2{1, 1} - d_.pivot);
}

void RectTransform::setOffsetMin(Vec2 v) {
  // Taken before the writes, which change what offsetMin() returns. The opposite corner stays put:
  // moving the minimum x from 0 to 10 at size 100, position 50 and pivot 0.5 gives size 90 and
  // position 55, and the maximum is still 55 + 45 = 100.
  Vec2 offset = v - offsetMin();
  set(d_.sizeDelta, d_.sizeDelta - offset);
  set(d_.anchoredPosition, d_.anchoredPosition + Vec2::scale(offset, Vec2{1, 1} - d_.pivot));
}

void RectTransform::setOffsetMax(Vec2 v) {
  // The mirror case: moving the maximum x from 100 to 120 gives size 120 and position 60, and the
  // minimum stays at 0.
  Vec2 offset = v - offsetMax();
  set(d_.sizeDelta, d_.sizeDelta + offset);
  set(d_.anchoredPosition, d_.anchoredPosition + Vec2::scale(offset, d_.pivot));
}

void RectTransform::stretchToParent() {
  set(d_.anchorMin, {0, 0});
  set(d_.anchorMax, {1, 1});
  set(d_.anchoredPosition, {0, 0});
  set(d_.sizeDelta, {0, 0});
}

// An object with no parent, or one whose parent has no rectangle, is laid out against the canvas,
// whose origin is a corner and not the centre.
Rect RectTransform::parentRect() const {
  SceneObject* p = owner_->parent();
  if (p && p->rectTransform()) return p->uiPose().rect;
  return Rect{0, 0, g_canvasSize.x, g_canvasSize.y};
}

Vec2 RectTransform::size() const {
  const Rect& r = owner_->uiPose().rect;
  return {r.width, r.height};
}

Rect RectTransform::rect() const { return owner_->uiPose().rect; }

// Size delta is what is added to the span between the anchors. In a parent 200 wide, anchors at
// 0.25 and 0.75 already give 100, so a wanted width of 150 stores 50. With spread anchors the size
// still follows later changes of the parent.
void RectTransform::setSize(Vec2 s) {
  Rect p = parentRect();
  Vec2 span = d_.anchorMax - d_.anchorMin;
  set(d_.sizeDelta, s - Vec2{span.x * p.width, span.y * p.height});
}

Vec2 RectTransform::pivotLocalPosition() const { return owner_->uiPose().pivotLocal; }

Rect RectTransform::worldRect() const {
  // Must come first: pose() refreshes uiPose_ and clears worldRectValid when the object was stale.
  // Reading the cache before it could return an old rectangle.
  const SceneObject::Pose& xf = owner_->pose();
  const SceneObject::UiPose& ui = owner_->uiPose_;
  if (ui.worldRectValid) return ui.worldRect;
  const Rect& r = ui.rect;
  Vec3 corners[4] = {
      {r.x, r.y, 0}, {r.x + r.width, r.y, 0}, {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}};
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  // The four corners are transformed and enclosed in an upright box, so a turned rectangle reports
  // a larger area than it covers. The first corner initialises the bounds.
  for (int i = 0; i < 4; ++i) {
    Vec3 w = xf.pos + xf.rot.rotate(Vec3::scale(xf.scale, corners[i]));
    if (i == 0 || w.x < minX) minX = w.x;
    if (i == 0 || w.y < minY) minY = w.y;
    if (i == 0 || w.x > maxX) maxX = w.x;
    if (i == 0 || w.y > maxY) maxY = w.y;
  }
  ui.worldRect = Rect{minX, minY, maxX - minX, maxY - minY};
  ui.worldRectValid = true;
  return ui.worldRect;
}

// The point is taken to lie at the object's own z. When x or y is scaled to zero no inverse
// exists: the call returns false and leaves localPoint untouched.
bool RectTransform::screenPointToLocalPoint(Vec2 screenPoint, Vec2& localPoint) const {
  const SceneObject::Pose& p = owner_->pose();
  WorldXf xf{p.pos, p.rot, p.scale};
  if (xf.scale.x == 0 || xf.scale.y == 0) return false;
  localPoint = inverseXf(xf, {screenPoint.x, screenPoint.y, xf.pos.z}).xy();
  return true;
}

// -------------------------------------------------------------- SceneObject

bool SceneObject::setTreeChangeListener(TreeChangeListener* listener) {
  // There is a single slot. Null is refused here, since clearing needs the current holder's
  // pointer; setting the same listener again succeeds.
  if (!listener) return false;
  if (g_treeListener && g_treeListener != listener) {
    Log::engineMessage(LogLevel::Error,
                       "setTreeChangeListener refused: the tree already has a change listener; "
                       "share that one, or clear it with clearTreeChangeListener first");
    return false;
  }
  g_treeListener = listener;
  return true;
}

bool SceneObject::clearTreeChangeListener(TreeChangeListener* listener) {
  if (g_treeListener != listener) {
    Log::engineMessage(LogLevel::Error,
                       "clearTreeChangeListener refused: that listener does not hold the tree's slot");
    return false;
  }
  g_treeListener = nullptr;
  return true;
}

TreeChangeListener* SceneObject::treeChangeListener() { return g_treeListener; }
uint64_t SceneObject::lastBirth() { return g_births; }

void SceneObject::noteTreeChange() {
  if (g_treeListener) g_treeListener->changedAnywhere();
}

void SceneObject::noteTreeChangeAt(const SceneObject* o) {
  if (g_treeListener) g_treeListener->changedAt(o);
}

void SceneObject::notePlaced(SceneObject* o) {
  if (g_treeListener) g_treeListener->placed(*o);
}

uint32_t SceneObject::canvasEpoch() { return g_canvasEpoch; }

// Births count up from 1 and are not reused, so a greater number means a younger object.
SceneObject::SceneObject(std::string name) : name_(std::move(name)) {
  birth_ = ++g_births;
  handleIndex_ = detail::HandleTable::get().acquire(this);
}

// Children go before this object's own components. markDestroyed() releases the slot but leaves
// handleIndex_ set, so destroyed_ has to be checked to avoid a second release.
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

// The rectangle is added before the object is placed, so the listener sees the finished kind. A
// root without a given scene goes to the active one. Its active state can be set directly, because
// a new object has no components to notify.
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
    notePlaced(raw);
  }
  return raw;
}

// Marking comes before detaching, so the listener hears of the destruction while the object still
// has its place in the tree. Ownership then passes to the engine's queue, and the memory outlives
// this call's caller only as long as that queue keeps it.
void SceneObject::destroy(SceneObject* obj) {
  if (!obj || obj->destroyed_) return;
  obj->markDestroyed();
  Engine::get().queueDestroyed(obj->detach());
}

// Runs down the whole subtree, so handles and routines below stop working at once as well.
// Components already destroyed are skipped: their slot may belong to someone else by now. No
// component callback is called from here.
void SceneObject::markDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  noteTreeChangeAt(this);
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

// Hands the owning pointer to the caller, who must store it or the object dies with it. The result
// is null if neither a parent nor a scene held the object.
std::unique_ptr<SceneObject> SceneObject::detach() {
  std::unique_ptr<SceneObject> self;
  auto take = [&](ObjectList& v) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (it->get() == this) {
        self = std::move(*it);
        v.erase(it);
        // Erasing invalidated the iterator, so the loop must not go on.
        return;
      }
    }
  };
  if (parent_) {
    take(parent_->children_);
    parent_->childrenChanged();
  } else if (scene_) {
    take(scene_->roots_);
  }
  parent_ = nullptr;
  scene_ = nullptr;
  // The pose was computed from the former parent and no longer holds.
  markPoseDirty();
  // Reported where it is put next; a destroyed object is reported as such.
  return self;
}

// Only a root carries a scene pointer, so it is cleared here. The placement is reported before the
// active state is refreshed, because the refresh may run onEnable and onDisable callbacks that
// change the tree further.
void SceneObject::adopt(std::unique_ptr<SceneObject> child) {
  SceneObject* c = child.get();
  c->parent_ = this;
  c->scene_ = nullptr;
  children_.push_back(std::move(child));
  c->markPoseDirty();
  childrenChanged();
  notePlaced(c);
  c->refreshActiveInTree(activeInTree_);
}

// The change itself is reported by the caller, which knows which child moved.
void SceneObject::childrenChanged() { childLayoutDirty_ = true; }

// Rebuilt from the whole list: several components can share a bit, so taking one component's bits
// out of the mask could hide another.
void SceneObject::recomputeComponentKinds() {
  uint32_t k = 0;
  for (auto& c : components_) k |= c->kinds_;
  componentKinds_ = k;
}

void SceneObject::markPoseDirty() {
  // A stale object's descendants are all stale too: pose() makes an object
  // fresh only after its parent (so a fresh object never sits below a stale
  // one), and an object put under a parent is marked with its whole subtree.
  // Whatever clears poseDirty_ or moves an object keeps this, or marks that
  // stop here leave a descendant with its old pose.
  if (poseDirty_) return;
  poseDirty_ = true;
  for (auto& ch : children_) ch->markPoseDirty();
}

// Brings the parent chain up to date first, then derives this object's pose. Results go to cached
// members, so a const read can write. For a parent rectangle (-100, -50, 200, 100) and a child
// with both anchors at (1, 1), pivot (0.5, 0.5), anchored position (-20, -10) and size delta (40,
// 20), the child's rectangle is (-20, -10, 40, 20), the anchor point is (100, 50) and the pivot
// lands at (80, 40).
const SceneObject::Pose& SceneObject::pose() const {
  if (!poseDirty_) return pose_;
  const Pose* up = parent_ ? &parent_->pose() : nullptr;
  Pose& p = pose_;
  UiPose& ui = uiPose_;
  if (rect_) {
    // The parent's uiPose_ can be read directly, because the pose() call above has just refreshed
    // it.
    const Rect pr =
        parent_ && parent_->rect_ ? parent_->uiPose_.rect : Rect{0, 0, g_canvasSize.x, g_canvasSize.y};
    const RectTransformData& d = rect_->d_;
    Vec2 span = d.anchorMax - d.anchorMin;
    Vec2 size = Vec2{span.x * pr.width, span.y * pr.height} + d.sizeDelta;
    ui.rect = Rect{-d.pivot.x * size.x, -d.pivot.y * size.y, size.x, size.y};
    Vec2 aMin{pr.x + d.anchorMin.x * pr.width, pr.y + d.anchorMin.y * pr.height};
    Vec2 aMax{pr.x + d.anchorMax.x * pr.width, pr.y + d.anchorMax.y * pr.height};
    Vec2 ref{aMin.x + (aMax.x - aMin.x) * d.pivot.x, aMin.y + (aMax.y - aMin.y) * d.pivot.y};
    ui.pivotLocal = ref + d.anchoredPosition;
    ui.worldRectValid = false;
  }
  // A rectangle's x and y come from its anchors; only z is taken from localPos_.
  const Vec3 local = rect_ ? Vec3{ui.pivotLocal.x, ui.pivotLocal.y, localPos_.z} : localPos_;
  const WorldXf base = up ? WorldXf{up->pos, up->rot, up->scale} : WorldXf{};
  p.pos = base.pos + base.rot.rotate(Vec3::scale(base.scale, local));
  const Quat rot = base.rot * localRot_;
  // Moving without turning keeps the angles worked out before.
  if (!sameBits(rot, p.rot)) worldEulerValid_ = false;
  p.rot = rot;
  // Scales multiply per axis, whatever the rotation, so a turned child of an unevenly scaled
  // parent is not skewed.
  p.scale = Vec3::scale(base.scale, localScale_);
  poseDirty_ = false;
  return p;
}

void SceneObject::refreshActiveInTree(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // An unchanged result ends the walk: the descendants depend on nothing else above them.
  if (now == activeInTree_) return;
  activeInTree_ = now;
  // A destroyed object still records the state but sends no notices, and its children are left
  // alone.
  if (destroyed_) return;
  // Goes by index and reads the size anew each time, because a callback may attach components and
  // make the vector move its storage.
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
  // A snapshot: the notices may change the tree. Pooled objects have few
  // children, so the snapshot lives on the stack.
  const size_t n = children_.size();
  if (n == 0) return;
  SceneObject* few[8];
  std::vector<SceneObject*> many;
  SceneObject** list = few;
  if (n <= std::size(few)) {
    for (size_t i = 0; i < n; ++i) few[i] = children_[i].get();
  } else {
    many = children();
    list = many.data();
  }
  // Passes the member and not the local result: a callback above may have switched this object
  // over again, and the children must follow the latest state.
  for (size_t i = 0; i < n; ++i) list[i]->refreshActiveInTree(activeInTree_);
}

// Under an inactive parent only the object's own flag changes; the notices wait until the parent
// becomes active. A root counts as having an active parent. The parent's layout is marked either
// way.
void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (parent_) parent_->childLayoutDirty_ = true;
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

// Local position, rotation and scale are kept, so the object generally moves in world space. The
// new parent may not be the object itself or lie below it, which would cut a loop loose from the
// tree. With null the object becomes the last root of its current scene.
bool SceneObject::setParent(SceneObject* newParent) {
  if (destroyed_) return false;
  // Already there: the child keeps its place among its siblings.
  if (newParent == parent_ && newParent) return true;
  if (newParent && (newParent == this || newParent->isChildOf(this))) {
    Log::engineMessage(LogLevel::Error, "setParent refused: \"" + newParent->path() + "\" is inside \"" +
                                            path() + "\"; pick a parent outside it");
    return false;
  }
  // Read before detach(), which clears the links that lead to the scene.
  Scene* sc = scene();
  auto self = detach();
  if (newParent) {
    newParent->adopt(std::move(self));
    // Joining a destroyed parent destroys the object too, though the call still returns true.
    if (newParent->destroyed_) markDestroyed();
  } else {
    if (!sc) sc = Engine::get().scenes().activeScene();
    scene_ = sc;
    sc->roots_.push_back(std::move(self));
    notePlaced(this);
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

// An object with neither parent nor scene searches its own children, does not find itself there
// and gets 0.
int SceneObject::siblingIndex() const {
  const auto& v = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].get() == this) return static_cast<int>(i);
  return 0;
}

// The index is the final position, as the object is taken out before it is put back. In A, B, C,
// D, moving A to 2 gives B, C, A, D. A negative or too large index means the last place.
void SceneObject::setSiblingIndex(int index) {
  auto* v = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!v) return;
  int last = static_cast<int>(v->size()) - 1;
  if (index < 0 || index > last) index = last;
  // The last place is asked for most: check it without a search.
  if (index == last && last >= 0 && (*v)[static_cast<size_t>(last)].get() == this) return;
  int cur = siblingIndex();
  if (index == cur) return;
  auto self = std::move((*v)[cur]);
  v->erase(v->begin() + cur);
  v->insert(v->begin() + index, std::move(self));
  if (parent_) parent_->childrenChanged();
  if (g_treeListener) g_treeListener->reordered(*this);
}

// Strict: an object is not a child of itself, which is why setParent() tests that case separately.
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

// Orders objects as a pre-order walk meets them: parents before children, earlier siblings first.
// It is a strict comparison, false for equal arguments. For depths 3 and 1, the first is raised
// two steps before both climb together.
bool SceneObject::treeOrderLess(const SceneObject* a, const SceneObject* b) {
  if (a == b) return false;
  // Up to the same depth, then up together to the first step where they part.
  auto depthOf = [](const SceneObject* n) {
    size_t d = 0;
    for (; n->parent_; n = n->parent_) ++d;
    return d;
  };
  size_t da = depthOf(a), db = depthOf(b);
  const SceneObject* x = a;
  const SceneObject* y = b;
  for (; da > db; --da) x = x->parent_;
  for (; db > da; --db) y = y->parent_;
  if (x == y) return x == a;  // one is an ancestor of the other: it comes first
  while (x->parent_ != y->parent_) x = x->parent_, y = y->parent_;
  // Among siblings the later one is found first from the end, where the
  // ones just added are: a map holds thousands of children.
  if (!x->parent_) {
    // Roots of different scenes follow the order of loadedScenes(), which puts the persistent
    // scene first.
    if (x->scene_ != y->scene_) {
      for (Scene* s : Engine::get().scenes().loadedScenes()) {
        if (s == x->scene_) return true;
        if (s == y->scene_) return false;
      }
      return false;
    }
    if (!x->scene_) return false;
    for (auto it = x->scene_->roots_.rbegin(); it != x->scene_->roots_.rend(); ++it) {
      if (it->get() == x) return false;
      if (it->get() == y) return true;
    }
    return false;
  }
  const auto& siblings = x->parent_->children_;
  // Searching backwards, whichever of the two is met first is the later sibling, so meeting x
  // means a does not come first.
  for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
    if (it->get() == x) return false;
    if (it->get() == y) return true;
  }
  return false;
}

// Follows one child name per step without recording a miss. There is no backtracking: if two
// children are called A, "A/B" looks only in the first that is not destroyed. An empty step, as in
// "A//B" or "A/", finds nothing, while an empty path gives the object itself.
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

// Owner, handle, kind mask and list entry are all in place before waking, so awake() can already
// look the component up on its object. Attaching to a destroyed object destroys the component at
// once, unwoken, and still returns its pointer. With wake false, the caller has to call
// ComponentAccess::wake() later, or the component gets no notices.
Component* SceneObject::attach(std::unique_ptr<Component> c, const char* registeredName, bool wake) {
  Component* raw = c.get();
  raw->owner_ = this;
  if (registeredName) raw->registeredName_ = registeredName;
  raw->handleIndex_ = detail::HandleTable::get().acquire(raw);
  componentKinds_ |= raw->kinds_;
  components_.push_back(std::move(c));
  noteTreeChangeAt(this);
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
    // The cheap comparison goes first and avoids building a string. A component with a registered
    // name answers to that name alone; the others answer to their type name.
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
    // The anchor point, found by taking the anchored offset away from the pivot. If it is (100,
    // 50), asking for (80, 40) stores an anchored position of (-20, -10).
    Vec2 ref = rect_->pivotLocalPosition() - rect_->d_.anchoredPosition;
    rect_->setAnchoredPosition(p.xy() - ref);
    // Rectangle data has no z, so depth is compared and stored separately.
    if (!sameBits(localPos_.z, p.z)) {
      localPos_.z = p.z;
      markPoseDirty();
    }
  } else if (!sameBits(localPos_, p)) {
    localPos_ = p;
    markPoseDirty();
  }
}

// After setLocalRotation() the angles are worked out on the first read and then kept.
Vec3 SceneObject::localEulerAngles() const {
  if (eulerStale_) {
    localEuler_ = localRot_.toEuler();
    eulerStale_ = false;
  }
  return localEuler_;
}

void SceneObject::setLocalEulerAngles(Vec3 degrees) {
  // The angles are stored as given, even when the rotation does not change, so 370 degrees reads
  // back as 370 and not as an equivalent angle.
  localEuler_ = degrees;
  eulerStale_ = false;
  Quat q = Quat::fromEuler(degrees);
  if (sameBits(q, localRot_)) return;
  localRot_ = q;
  markPoseDirty();
}

void SceneObject::setLocalRotation(Quat q) {
  // The angles follow from the rotation when someone asks for them.
  eulerStale_ = true;
  if (sameBits(q, localRot_)) return;
  localRot_ = q;
  markPoseDirty();
}

void SceneObject::setLocalScale(Vec3 s) {
  if (sameBits(s, localScale_)) return;
  localScale_ = s;
  markPoseDirty();
}

Vec3 SceneObject::position() const { return pose().pos; }

// Converts the target into the parent's space, since local values are what is stored. An axis on
// which the parent's scale is zero gets 0.
void SceneObject::setPosition(Vec3 world) {
  if (!parent_) {
    setLocalPosition(world);
    return;
  }
  const Pose& p = parent_->pose();
  setLocalPosition(inverseXf(WorldXf{p.pos, p.rot, p.scale}, world));
}

Quat SceneObject::rotation() const { return pose().rot; }

Vec3 SceneObject::eulerAngles() const {
  // Comes before the cache test below, because pose() is what clears worldEulerValid_ after a
  // turn.
  const Pose& p = pose();
  // What toEuler gives for the unturned rotation, without reading further.
  if (sameBits(p.rot, Quat{})) return {0, 0, 0};
  if (!worldEulerValid_) {
    worldEuler_ = p.rot.toEuler();
    worldEulerValid_ = true;
  }
  return worldEuler_;
}

void SceneObject::setRotation(Quat world) {
  Quat parentRot = parent_ ? parent_->pose().rot : Quat{};
  // World rotation is parent times local, so the local part is the parent's inverse times the
  // wanted one. The order of the factors matters.
  setLocalRotation(parentRot.inverse() * world);
}

Vec3 SceneObject::lossyScale() const { return pose().scale; }

// Turns the object so that its local (0, 1, 0) points along dir. A direction shorter than 1e-6 is
// ignored and the rotation stays.
void SceneObject::setUp(Vec3 dir) {
  if (dir.length() < 1e-6f) return;
  setRotation(Quat::fromTo({0, 1, 0}, dir));
}

Vec3 SceneObject::transformPoint(Vec3 local) const {
  const Pose& xf = pose();
  return xf.pos + xf.rot.rotate(Vec3::scale(xf.scale, local));
}

Vec3 SceneObject::inverseTransformPoint(Vec3 world) const {
  const Pose& p = pose();
  return inverseXf(WorldXf{p.pos, p.rot, p.scale}, world);
}

// Asking again returns the existing rectangle unchanged. From the first call on, x and y follow
// the anchors and no longer localPos_.
RectTransform* SceneObject::addRectTransform() {
  if (!rect_) {
    rect_.reset(new RectTransform(this));
    rect_->changed();
  }
  return rect_.get();
}

// Moves the whole root and not just the given object, which keeps its place below its parent.
// Siblings and ancestors therefore survive scene loads too. The active state needs no refresh, as
// a root depends on its own flag in either scene.
void SceneObject::dontDestroyOnLoad(SceneObject* obj) {
  if (!obj || obj->destroyed_) return;
  SceneObject* r = obj->root();
  Scene* target = Engine::get().scenes().persistentScene();
  if (r->scene_ == target) return;
  auto self = r->detach();
  r->scene_ = target;
  target->roots_.push_back(std::move(self));
  notePlaced(r);
}

}  // namespace eng
