#pragma once
// Pools of inactive scene objects by template path, so that the battle does
// not create and destroy an object for every monster, bullet, text and effect.
// A dry pool is refilled with 10 copies.
//
//   eng::SceneObject* m = ObjectPoolManager::Instance().getGameObject("Prefabs/Game/Monster");
//   ...
//   ObjectPoolManager::Instance().recycleGameObject("Prefabs/Game/Monster", m);
#include <deque>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/ordered_map.hpp"
#include "game/shell/scene_singleton.hpp"

class ObjectPoolManager : public SceneSingleton<ObjectPoolManager> {
 public:
  eng::OrderedMap<std::string, std::deque<eng::ObjHandle>> poolDict;

  void Init() override;

  // An active copy of the template at path, or none when it does not load.
  eng::SceneObject* getGameObject(const std::string& path);
  // Makes obj inactive and queues it; its parent and position stay.
  void recycleGameObject(const std::string& path, eng::SceneObject* obj);
  // Adds count inactive copies at the top of the current scene.
  void InitPrefabByCount(const std::string& path, int count);

  // Objects waiting in the pool of path.
  size_t pooledCount(const std::string& path) const;
};
