/*
 * Finds or makes the persistent object that created managers are parented to. Loaded scenes are
 * searched first, so a Boot found there is reused, not doubled.
 */
#include "game/shell/scene_singleton.hpp"

namespace scene_singleton_detail {

eng::SceneObject* findLoadedRoot(const std::string& name) {
  for (eng::Scene* s : eng::Engine::get().scenes().loadedScenes())
    if (eng::SceneObject* r = s->findRoot(name)) return r;
  return nullptr;
}

eng::SceneObject* bootObject() {
  if (eng::SceneObject* boot = findLoadedRoot("Boot")) return boot;
  eng::SceneObject* boot = eng::SceneObject::create("Boot");
  eng::SceneObject::dontDestroyOnLoad(boot);
  return boot;
}

}  // namespace scene_singleton_detail
