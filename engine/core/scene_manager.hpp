#pragma once
// Scenes: numbered asset files (index 0 the launch scene, 1 the next), loaded
// in single mode (the new scene replaces every scene object except those kept
// across loads). Background loads hold their activation: progress climbs to
// 0.9 and waits there until activation is allowed; the scene then activates
// in the scene-activation slot of a later frame, and at that moment the
// scene-loaded notice fires (listeners of non-permanent events are dropped,
// then the scene-loaded listeners run), before any waiting step resumes.
// The notice comes after the new scene's objects have woken, so listeners
// that those add in awake() to non-permanent events are dropped as well; add
// them in start() instead. The boot load (loadScene) sends the notice too.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.hpp"

namespace eng {

class Scene {
 public:
  const std::string& name() const { return name_; }
  int index() const { return index_; }
  size_t rootCount() const { return roots_.size(); }
  SceneObject* root(size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
  std::vector<SceneObject*> roots() const;
  // First root of that name (no miss recorded).
  SceneObject* findRoot(std::string_view name) const;

 private:
  friend class SceneManager;
  friend class SceneObject;
  friend class Engine;
  std::string name_;
  int index_ = -1;
  ObjectList roots_;
};

// What a scene file provides: its name and a builder that creates its roots
// in the given scene (with every component woken).
struct SceneSource {
  std::string name;
  std::function<void(Scene&)> build;
};
using SceneSourceLoader = std::function<std::optional<SceneSource>(int index)>;

class SceneLoad {
 public:
  int sceneIndex() const { return index_; }
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // The scene file could not be read: the load never completes.
  bool failed() const { return failed_; }
  bool allowSceneActivation() const { return allow_; }
  void setAllowSceneActivation(bool allow);

 private:
  friend class SceneManager;
  int index_ = -1;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  bool allow_ = false;
  uint64_t startFrame_ = 0;
  uint64_t allowFrame_ = 0;
  std::optional<SceneSource> source_;
};

class SceneManager {
 public:
  // Installed by the resources module (reads the scene files).
  void setSourceLoader(SceneSourceLoader loader) { loader_ = std::move(loader); }

  // Loads and activates at once (start-up). False when the scene cannot be read.
  bool loadScene(int index);
  // Background load in single mode; activation held until allowed.
  std::shared_ptr<SceneLoad> loadSceneAsync(int index, bool allowActivation = false);

  Scene* activeScene() const { return active_; }
  Scene* persistentScene() const { return persistent_.get(); }
  // Loaded scenes, the persistent one first.
  std::vector<Scene*> loadedScenes() const;

  // A root object by name in any loaded scene (records a miss).
  SceneObject* findRoot(std::string_view name) const;
  // A rooted slash path: the first step names a root ("UIRoot/UICamera"; a
  // leading "/" is allowed).
  SceneObject* findPath(std::string_view path) const;
  // First enabled component of type T on an active object of the loaded
  // scenes, pre-order, persistent scene first.
  template <class T>
  T* findFirstComponent() const {
    for (Scene* s : loadedScenes())
      for (auto& r : s->roots_)
        if (T* t = r->getComponentInChildren<T>(false))
          if (!t->isDestroyed() && t->enabled()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findAllComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Scene* s : loadedScenes())
      for (auto& r : s->roots_) r->getComponentsInChildren<T>(out, includeInactive);
    return out;
  }

  int addSceneLoadedListener(std::function<void(Scene&)> fn);
  void removeSceneLoadedListener(int id);

  // Frame loop's activation slot.
  void processLoads(uint64_t frame);
  void reset();
  SceneManager();
  ~SceneManager();

 private:
  void activate(SceneLoad& load);
  Scene* newScene(const std::string& name, int index);

  SceneSourceLoader loader_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  std::vector<std::shared_ptr<SceneLoad>> loads_;
  std::vector<std::pair<int, std::function<void(Scene&)>>> loadedListeners_;
  int nextListener_ = 1;
};

}  // namespace eng
