/*
 * Keeps the loaded scenes and swaps them in single mode. A background load waits in a list that
 * processLoads() steps once per call: first its source is read, then, in a later frame and once
 * allowed, activate() replaces the old scenes. loadScene() goes straight to activate() without the
 * list or the frame checks. Name and path lookups search the persistent scene before the others.
 */
#include "engine/core/scene_manager.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/event_bus.hpp"
#include "engine/core/lookup_misses.hpp"
#include "engine/log/log.hpp"

namespace eng {

std::vector<SceneObject*> Scene::roots() const {
  std::vector<SceneObject*> out;
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

SceneObject* Scene::findRoot(std::string_view name) const {
  for (auto& r : roots_)
    if (r->name() == name && !r->isDestroyed()) return r.get();
  return nullptr;
}

void SceneLoad::setAllowSceneActivation(bool allow) {
  // Only the change from held to allowed records the frame, so repeating the call does not push
  // activation back.
  if (allow && !allow_) allowFrame_ = Engine::get().frameCount();
  allow_ = allow;
}

SceneManager::SceneManager() { reset(); }
SceneManager::~SceneManager() = default;

// The source loader and the listener counter survive a reset, so an id handed out earlier is not
// given to a new listener.
void SceneManager::reset() {
  scenes_.clear();
  loads_.clear();
  persistent_ = std::make_unique<Scene>();
  persistent_->name_ = "DontDestroyOnLoad";
  scenes_.push_back(std::make_unique<Scene>());
  scenes_.back()->name_ = "Untitled";
  active_ = scenes_.back().get();
  loadedListeners_.clear();
}

std::vector<Scene*> SceneManager::loadedScenes() const {
  std::vector<Scene*> out;
  out.push_back(persistent_.get());
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

Scene* SceneManager::newScene(const std::string& name, int index) {
  auto s = std::make_unique<Scene>();
  s->name_ = name;
  s->index_ = index;
  Scene* raw = s.get();
  scenes_.push_back(std::move(s));
  return raw;
}

bool SceneManager::loadScene(int index) {
  SceneLoad load;
  load.index_ = index;
  if (loader_) load.source_ = loader_(index);
  if (!load.source_) {
    Log::engineMessage(LogLevel::Error, "scene " + std::to_string(index) + " could not be read");
    return false;
  }
  activate(load);
  return true;
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(int index, bool allowActivation) {
  auto load = std::make_shared<SceneLoad>();
  load->index_ = index;
  load->startFrame_ = Engine::get().frameCount();
  load->allow_ = allowActivation;
  load->allowFrame_ = load->startFrame_;
  loads_.push_back(load);
  return load;
}

void SceneManager::processLoads(uint64_t frame) {
  // Works on a copy, because activation runs builders and listeners that may request another load
  // and so grow loads_. With activation allowed from the start, a request in frame 10 is read in
  // frame 11 and activated in frame 12.
  auto loads = loads_;
  for (auto& load : loads) {
    if (load->done_ || load->failed_) continue;
    if (!load->source_) {
      // The file is read in the first frame after the request.
      if (frame <= load->startFrame_) continue;
      if (loader_) load->source_ = loader_(load->index_);
      if (!load->source_) {
        load->failed_ = true;
        Log::engineMessage(LogLevel::Error, "scene " + std::to_string(load->index_) + " could not be read");
        continue;
      }
      load->progress_ = 0.9f;
      continue;
    }
    // Activation happens in a frame after the one in which it was allowed.
    if (load->allow_ && frame > load->allowFrame_) activate(*load);
  }
  loads_.erase(std::remove_if(loads_.begin(), loads_.end(), [](auto& l) { return l->done_ || l->failed_; }),
               loads_.end());
}

// The old roots are walked through roots(), which returns a copy: destroy() takes each one out of
// the scene's own list. The new scene becomes active before build runs, so a root created there
// without a named scene lands in it.
void SceneManager::activate(SceneLoad& load) {
  // Single mode: every scene but the persistent one goes.
  for (auto& s : scenes_)
    for (SceneObject* r : s->roots()) SceneObject::destroy(r);
  std::vector<std::unique_ptr<Scene>> old;
  old.swap(scenes_);
  Scene* scene = newScene(load.source_->name, load.index_);
  active_ = scene;
  // Old scenes are empty now (their roots sit in the engine's graveyard).
  old.clear();
  if (load.source_->build) load.source_->build(*scene);
  load.progress_ = 1.0f;
  load.done_ = true;
  // Lets go of the builder and whatever it captured; callers may hold the SceneLoad much longer.
  load.source_.reset();
  // Comes before the scene-loaded listeners, so that what they subscribe is not dropped with the
  // old scene's listeners.
  EventBus::get().dropNonPermanentListeners();
  // A copy, so a listener may add or remove listeners while it runs. One removed during the round
  // is still called in it; one added waits for the next load.
  auto listeners = loadedListeners_;
  for (auto& [id, fn] : listeners)
    if (fn) fn(*scene);
}

SceneObject* SceneManager::findRoot(std::string_view name) const {
  for (Scene* s : loadedScenes())
    if (SceneObject* r = s->findRoot(name)) return r;
  LookupMisses::record("Scenes", name, "SceneObject");
  return nullptr;
}

// "/UIRoot/UICamera" loses its leading slash, "UIRoot" picks the root and "UICamera" is probed
// below it. The first root of that name decides: others of the same name are not tried. "UIRoot/"
// yields the root itself, as probe() answers an empty path with its own object.
SceneObject* SceneManager::findPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  SceneObject* r = nullptr;
  for (Scene* s : loadedScenes())
    if ((r = s->findRoot(first))) break;
  if (!r) {
    LookupMisses::record("Scenes", path, "SceneObject");
    return nullptr;
  }
  if (slash == std::string_view::npos) return r;
  SceneObject* o = r->probe(path.substr(slash + 1));
  if (!o) LookupMisses::record("Scenes", path, "SceneObject");
  return o;
}

int SceneManager::addSceneLoadedListener(std::function<void(Scene&)> fn) {
  int id = nextListener_++;
  loadedListeners_.emplace_back(id, std::move(fn));
  return id;
}

void SceneManager::removeSceneLoadedListener(int id) {
  loadedListeners_.erase(std::remove_if(loadedListeners_.begin(), loadedListeners_.end(),
                                        [id](auto& p) { return p.first == id; }),
                         loadedListeners_.end());
}

}  // namespace eng
