#pragma once
// Scene objects and components.
//
// Lifecycle of a component, the one order the engine keeps:
//   1. created   - addComponent<T>() constructs it; components built by a
//                  template get configure(fields) right after construction.
//   2. awake()   - once, inside addComponent(); for a template instance,
//                  inside instantiate() after the whole copy exists, for every
//                  component in pre-order, inactive nodes included.
//   3. onEnable()- after awake and whenever the object becomes active in the
//                  tree (with the component enabled); onDisable() the reverse.
//   4. start()   - once, in the start pass of the first frame in which the
//                  object is active in the tree and the component enabled;
//                  always before its first update, never later than the next
//                  frame after its creation (if active).
//   5. update(dt)- every frame, in creation order, while active and enabled.
//                  A component whose update is this base one (it does not
//                  override it) is left out of the pass once that is seen;
//                  an override therefore never calls Component::update. One
//                  whose update has nothing to do for now pauses it
//                  (setUpdatesPaused) and is not visited until it resumes.
//   6. onApplicationFocus/Pause/Quit - delivered in the notice slot of the
//                  next frame after the platform reported them, to active
//                  and enabled components, in creation order.
//   7. onDestroy()- at the end of the frame in which destroy() was called.
//
// Frame order (Engine::runFrame): drain the cross-thread queue -> application
// notices, then input -> start pass -> updates in creation order -> timed
// steps (routines) and frame pollers (HTTP completions) -> scene activation ->
// end of frame (onDestroy and freeing of destroyed objects, layout, draw).
//
// Destroy is deferred: destroy() at once detaches the subtree from its parent,
// marks it destroyed (no start, update, input, drawing or lookups; handles read
// as none; its routines are cancelled), and frees it at the end of the frame.
// A raw pointer stays valid until then, so a click handler may destroy its own
// screen and keep running. Keep handles, not pointers, across frames.
//
// Inactive subtrees get no start, update, input or drawing but stay findable.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object_arena.hpp"
#include "engine/core/property_bag.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/tree_changes.hpp"

namespace eng {

class Scene;
class SceneObject;
class Engine;

// Readable name of a C++ type, for lookup-miss records.
std::string demangledTypeName(const std::type_info& t);

class Component : public ArenaAllocated {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject* sceneObject() const { return owner_; }
  // The class name under which the component registry created it, or the
  // demangled C++ type name.
  std::string className() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Awake, not destroyed, enabled and its object active in the tree.
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyed_; }
  bool hasStarted() const { return started_; }
  // Kind bits a subclass sets in its constructor (the widget layer defines
  // them), so that walks over the tree pick components without a cast.
  uint32_t kinds() const { return kinds_; }

  // Deferred like SceneObject::destroy: onDestroy runs at the end of the frame.
  static void destroy(Component* c);

  // Timed asynchronous steps owned by this component; cancelled when it (or
  // its object) is destroyed. Both start running at once, up to their first wait.
  RoutineId startRoutine(Routine routine);
  RoutineId startSteps(StepFunction step);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Fields authored in a layout template, given right after construction and
  // before awake. Unknown fields are ignored.
  virtual void configure(const PropertyBag& fields) { (void)fields; }
  // Read or write a named value for the test driver and tools. Widgets answer
  // the keys they have: "text", "color", "sprite", "value", "fillAmount",
  // "interactable". Returns false for keys the component does not have.
  virtual bool getProperty(std::string_view key, PropertyValue& out) const {
    (void)key, (void)out;
    return false;
  }
  virtual bool setProperty(std::string_view key, const PropertyValue& value) {
    (void)key, (void)value;
    return false;
  }

 protected:
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update(float dt) {
    (void)dt;
    updateIsNoop_ = true;
  }
  virtual void onDestroy() {}
  virtual void onApplicationFocus(bool focused) { (void)focused; }
  virtual void onApplicationPause(bool paused) { (void)paused; }
  virtual void onApplicationQuit() {}
  void addKinds(uint32_t kinds) { kinds_ |= kinds; }
  // While paused, update is not called: for an update that would return at
  // once, so that the pass need not read the component at all. Resuming puts
  // it back in its place in creation order; during the update pass, in time
  // for this frame's call when its turn is still to come.
  void setUpdatesPaused(bool paused);

 private:
  friend class SceneObject;
  friend class Engine;
  friend class ComponentHandleBase;
  friend struct ComponentAccess;

  // What every frame's passes read comes first.
  SceneObject* owner_ = nullptr;
  uint32_t kinds_ = 0;
  uint32_t handleIndex_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool enabledNotified_ = false;  // onEnable delivered and not yet undone
  bool ownsRoutines_ = false;
  bool updateIsNoop_ = false;
  bool updatesPaused_ = false;
  bool inUpdateList_ = false;  // in the engine's update list
  const char* registeredName_ = nullptr;
  uint64_t serial_ = 0;
};

struct RectTransformData {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
};

// The rectangle part of a UI node. Coordinates are canvas pixels with y up:
// a top-level rectangle is laid out in the canvas (720x1280 unless set),
// whose lower-left corner is the origin. A node's local position is its pivot
// relative to the parent's pivot.
class RectTransform {
 public:
  static void setCanvasSize(Vec2 size);
  static Vec2 canvasSize();

  Vec2 anchorMin() const { return d_.anchorMin; }
  Vec2 anchorMax() const { return d_.anchorMax; }
  Vec2 pivot() const { return d_.pivot; }
  Vec2 anchoredPosition() const { return d_.anchoredPosition; }
  Vec2 sizeDelta() const { return d_.sizeDelta; }
  void setAnchorMin(Vec2 v) { set(d_.anchorMin, v); }
  void setAnchorMax(Vec2 v) { set(d_.anchorMax, v); }
  void setAnchors(Vec2 min, Vec2 max) { set(d_.anchorMin, min), set(d_.anchorMax, max); }
  void setPivot(Vec2 v) { set(d_.pivot, v); }
  void setAnchoredPosition(Vec2 v) { set(d_.anchoredPosition, v); }
  void setSizeDelta(Vec2 v) { set(d_.sizeDelta, v); }
  // Corner offsets from the anchors (lower-left and upper-right).
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void setOffsetMin(Vec2 v);
  void setOffsetMax(Vec2 v);
  // Stretch over the whole parent with both offsets 0.
  void stretchToParent();

  // The computed size, and the rectangle relative to the own pivot.
  Vec2 size() const;
  Rect rect() const;
  // Sets sizeDelta so that the computed size becomes `size`.
  void setSize(Vec2 size);
  // The rectangle of the parent (or the canvas) in the parent's local space.
  Rect parentRect() const;
  // Local position (x, y) of the pivot that the anchors and anchored position give.
  Vec2 pivotLocalPosition() const;

  // Canvas-space rectangle (scale applied, rotation ignored); used for hit
  // tests and for the test driver's presses.
  Rect worldRect() const;
  // A canvas point in this node's local space (relative to its pivot).
  bool screenPointToLocalPoint(Vec2 screenPoint, Vec2& localPoint) const;

  const RectTransformData& data() const { return d_; }
  void setData(const RectTransformData& d);
  SceneObject* sceneObject() const { return owner_; }

 private:
  friend class SceneObject;
  explicit RectTransform(SceneObject* owner) : owner_(owner) {}
  // Stores v; a value that changes a bit invalidates the cached rectangles.
  void set(Vec2& field, Vec2 v);
  void changed();
  SceneObject* owner_;
  RectTransformData d_;
};

// Aligned so that the pose and the flags every frame reads share one cache line.
// A list of owned objects (children, a scene's roots).
using ObjectList = std::vector<std::unique_ptr<SceneObject>, ArenaAllocator<std::unique_ptr<SceneObject>>>;

class alignas(64) SceneObject : public ArenaAllocated {
 public:
  // Creates an object under parent, or as a root of the active scene.
  static SceneObject* create(std::string name, SceneObject* parent = nullptr);
  // Same, with a rectangle transform (a UI node).
  static SceneObject* createUI(std::string name, SceneObject* parent = nullptr);
  // A root of a given scene (scene files); nullptr means the active scene.
  static SceneObject* createRoot(std::string name, Scene* scene, bool ui);
  static void destroy(SceneObject* obj);

  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }
  // Slash path from the scene root, such as "UIRoot/NormalLayer/UIStart".
  std::string path() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInTree_; }
  void setActive(bool active);
  bool isDestroyed() const { return destroyed_; }

  // Hierarchy. setParent appends the object as the last child of the new
  // parent and keeps its local values; nullptr makes it a root of its scene.
  // Refuses (with an engine message) to parent an object under itself.
  SceneObject* parent() const { return parent_; }
  bool setParent(SceneObject* newParent);
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  // A snapshot: safe to walk while handlers change the tree.
  std::vector<SceneObject*> children() const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling() { setSiblingIndex(-1); }
  void setAsFirstSibling() { setSiblingIndex(0); }
  bool isChildOf(const SceneObject* ancestor) const;
  SceneObject* root();
  Scene* scene() const;

  // Find by slash path: "" is this object; each step names a direct child
  // (first match, inactive children included). A miss is recorded with this
  // object's path as the base; probe() does the same without recording.
  SceneObject* find(std::string_view path);
  SceneObject* probe(std::string_view path);

  // Components.
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c), nullptr, true);
    return raw;
  }
  // Attaches a component made elsewhere (the registry); wakes it unless told not to.
  Component* attach(std::unique_ptr<Component> c, const char* registeredName, bool wake);
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Pre-order search of this object and its descendants.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInTree_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
    if (!includeInactive && !activeInTree_) return;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
  }
  // This object or the nearest ancestor carrying a T.
  template <class T>
  T* getComponentInParent() const {
    for (const SceneObject* n = this; n; n = n->parent_)
      if (T* t = n->getComponent<T>()) return t;
    return nullptr;
  }
  // Component by its registered class name.
  Component* getComponentByName(std::string_view className) const;
  // Component of type T on the node at path; records a miss naming T when the
  // node or the component is missing.
  template <class T>
  T* findComponent(std::string_view path) {
    SceneObject* o = find(path);
    if (!o) return nullptr;
    T* t = o->getComponent<T>();
    if (!t) recordComponentMiss(path, demangledTypeName(typeid(T)));
    return t;
  }
  size_t componentCount() const { return components_.size(); }
  Component* componentAt(size_t i) const { return i < components_.size() ? components_[i].get() : nullptr; }

  // Transform: local values relative to the parent. On a UI node the local
  // position's x, y follow from the rectangle (anchors, anchored position).
  Vec3 localPosition() const;
  void setLocalPosition(Vec3 p);
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(Vec3 degrees);
  Quat localRotation() const { return localRot_; }
  void setLocalRotation(Quat q);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);
  // World values (for UI nodes: canvas pixels).
  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat rotation() const;
  void setRotation(Quat world);
  Vec3 eulerAngles() const;
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::fromEuler(degrees)); }
  Vec3 lossyScale() const;
  // Turns the object so that its local up axis (0, 1, 0) points along dir.
  void setUp(Vec3 dir);
  Vec3 up() const { return rotation().rotate({0, 1, 0}); }
  Vec3 right() const { return rotation().rotate({1, 0, 0}); }
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;

  RectTransform* rectTransform() { return rect_.get(); }
  const RectTransform* rectTransform() const { return rect_.get(); }
  RectTransform* addRectTransform();

  // Marks the object's root to survive scene loads (moves it to the
  // persistent scene).
  static void dontDestroyOnLoad(SceneObject* obj);

  ObjHandle handle() const { return ObjHandle(this); }
  uint32_t handleIndex() const { return handleIndex_; }

  // Changes to the tree's make-up or order go to one listener (the draw
  // list's record of them; none: nobody keeps a walk): objects made,
  // destroyed or moved in the tree, components added, removed, enabled or
  // disabled, a sorting order set. The tree has one slot: registering while
  // another listener holds it is refused with an error line and false (the
  // holder keeps every report), so a second change log can never silently
  // take the first one's reports away.
  static bool setTreeChangeListener(TreeChangeListener* listener);
  // Empties the slot if listener holds it; false (and an error line) if not.
  static bool clearTreeChangeListener(TreeChangeListener* listener);
  static TreeChangeListener* treeChangeListener();
  // A change of unknown reach: whoever keeps a walk walks it all again.
  static void noteTreeChange();
  // A change on o alone (its components, a drawing order).
  static void noteTreeChangeAt(const SceneObject* o);
  // Creation count: an object made later has a higher one.
  uint64_t birth() const { return birth_; }
  // The birth of the object made last.
  static uint64_t lastBirth();
  // Bumped when the canvas size changes: every rectangle is laid out anew.
  static uint32_t canvasEpoch();
  // Set when a child came, went, moved in the sibling order, changed its own
  // active flag or its rectangle; a layout component clears it once it has
  // laid the children out.
  bool childLayoutDirty() const { return childLayoutDirty_; }
  void clearChildLayoutDirty() { childLayoutDirty_ = false; }
  // Whether one of the object's components carries any of these kind bits.
  bool hasComponentKinds(uint32_t kinds) const { return (componentKinds_ & kinds) != 0; }
  // Pre-order position in the loaded scenes (persistent scene first), for
  // registries that must answer in tree order.
  static bool treeOrderLess(const SceneObject* a, const SceneObject* b);

  // World pose (and, on UI nodes, the rectangle: UiPose) computed once from
  // the parent's and kept until this object or an ancestor changes. A dirty
  // object's descendants are all dirty too, so marking stops at the first
  // dirty one.
  struct Pose {
    Vec3 pos;
    Quat rot;
    Vec3 scale{1, 1, 1};
  };
  // Position, rotation and scale in one read (the drawing pass).
  const Pose& worldPose() const { return pose(); }
  // Asks for what the next worldPose() reads besides this object's first
  // line: the parent, when the pose is to be worked out again. Reads only
  // that first line.
  void prefetchPose() const {
    if (poseDirty_ && parent_) __builtin_prefetch(parent_);
  }

 private:
  friend class Engine;
  friend class Scene;
  friend class SceneManager;
  friend class RectTransform;
  friend class Component;
  friend class ObjHandle;

  explicit SceneObject(std::string name);
  static SceneObject* createIn(std::string name, SceneObject* parent, Scene* scene, bool ui);
  void recordComponentMiss(std::string_view path, const std::string& type);
  void refreshActiveInTree(bool parentActive);
  void markDestroyed();
  std::unique_ptr<SceneObject> detach();
  void adopt(std::unique_ptr<SceneObject> child);
  void childrenChanged();
  void recomputeComponentKinds();
  // The object was put under its parent (or among its scene's roots).
  static void notePlaced(SceneObject* o);

  struct UiPose {
    Rect rect;               // own rectangle about the pivot
    Vec2 pivotLocal;         // local x, y that the anchors give
    mutable Rect worldRect;  // canvas rectangle, worked out on first use
    mutable bool worldRectValid = false;
  };
  const Pose& pose() const;
  const UiPose& uiPose() const {
    pose();
    return uiPose_;
  }
  void markPoseDirty();

  // Read by every frame's drawing and update passes: on the first line.
  mutable Pose pose_;
  mutable bool poseDirty_ = true;
  bool activeInTree_ = true;
  bool destroyed_ = false;
  bool activeSelf_ = true;
  mutable bool worldEulerValid_ = false;
  mutable bool eulerStale_ = false;
  bool childLayoutDirty_ = true;
  SceneObject* parent_ = nullptr;
  uint32_t componentKinds_ = 0;
  mutable Vec3 worldEuler_{};  // worked out on first use
  std::unique_ptr<RectTransform> rect_;
  Vec3 localPos_{};
  Quat localRot_{};
  Vec3 localScale_{1, 1, 1};
  mutable Vec3 localEuler_{};
  mutable UiPose uiPose_;
  // In the object blocks too: activating a pooled copy walks both lists.
  ObjectList children_;
  std::vector<std::unique_ptr<Component>, ArenaAllocator<std::unique_ptr<Component>>> components_;
  std::string name_;
  Scene* scene_ = nullptr;  // only set on roots
  int layer_ = 0;
  uint32_t handleIndex_ = 0;
  uint64_t birth_ = 0;  // creation count
};

}  // namespace eng

namespace eng {
// Engine-internal access for the template instantiator.
struct ComponentAccess {
  // Runs awake (and onEnable when active) once; no-op when already awake.
  static void wake(Component* c);
  static void setRegisteredName(Component* c, const char* name) { c->registeredName_ = name; }
  // onDisable (when enabled) and onDestroy, at the end of the frame.
  static void finalNotice(Component* c);
};
}  // namespace eng
