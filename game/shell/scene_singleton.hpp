#pragma once
// Managers that need a scene object of their own (a per-frame step, engine
// notices, children). The instance is the one found among the loaded scene's
// objects, or else one created on first use under the persistent object
// "Boot". Every instance survives scene loads and runs Init as it wakes.
//
//   class GameManager : public SceneSingleton<GameManager> { ... };
//   GameManager::Startup();              // create (and Init) now
//   GameManager::Instance().switchScene(1);
#include <string>
#include <typeinfo>

#include "engine/core/engine.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"

namespace scene_singleton_detail {
// The persistent object "Boot", created (and kept across loads) when missing.
eng::SceneObject* bootObject();
// A root called name in any loaded scene, without recording a lookup miss.
eng::SceneObject* findLoadedRoot(const std::string& name);
}  // namespace scene_singleton_detail

template <class T>
class SceneSingleton : public eng::Component {
 public:
  // The stored instance; when missing (never made, or its object destroyed),
  // the first active one in the loaded scenes, else a new one under "Boot".
  static T& Instance() {
    if (T* t = stored().get()) return *t;
    if (T* found = eng::Engine::get().scenes().template findFirstComponent<T>()) {
      stored() = eng::CompHandle<T>(found);
      return *found;
    }
    eng::SceneObject* obj = eng::SceneObject::create(className());
    T* made = obj->template addComponent<T>();  // wakes: stores itself, Init
    if (!stored().get()) stored() = eng::CompHandle<T>(made);
    obj->setParent(scene_singleton_detail::bootObject());
    return *stored().get();
  }

  // The stored instance if present; never creates one.
  static T* InstanceOrNull() { return stored().get(); }
  static bool HasInstance() { return stored().get() != nullptr; }

  // Forces the creation (and with it Init) at a chosen point of start-up.
  static void Startup() { Instance(); }

  void DestroySelf() {
    Dispose();
    if (stored().get() == static_cast<T*>(this)) stored().reset();
    eng::SceneObject::destroy(sceneObject());
  }

  virtual void Init() {}
  virtual void Dispose() {}

  // The class name, which also names a created manager's scene object.
  static std::string className() { return eng::demangledTypeName(typeid(T)); }

 protected:
  void awake() override {
    if (!stored().get()) stored() = eng::CompHandle<T>(static_cast<T*>(this));
    eng::SceneObject::dontDestroyOnLoad(sceneObject());
    Init();
  }

 private:
  static eng::CompHandle<T>& stored() {
    static eng::CompHandle<T> handle;
    return handle;
  }
};
