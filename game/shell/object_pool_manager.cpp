/*
 * Hands out scene objects from one queue per template path and takes them back. The queues hold
 * handles rather than pointers, so an object destroyed while waiting reads as null and is skipped
 * instead of handed out.
 */
#include "game/shell/object_pool_manager.hpp"

#include "engine/log/log.hpp"
#include "engine/resources/resources.hpp"

void ObjectPoolManager::Init() {
  eng::Log::info("ObjectPoolManager init");
  poolDict.clear();
}

eng::SceneObject* ObjectPoolManager::getGameObject(const std::string& path) {
  // Still used after InitPrefabByCount, which looks up this same key and so adds no entry to the
  // dictionary.
  auto& queue = poolDict[path];
  // Copies made in an earlier scene went with it; they never come back.
  while (!queue.empty() && !queue.front().get()) queue.pop_front();
  if (queue.empty()) InitPrefabByCount(path, 10);
  while (!queue.empty() && !queue.front().get()) queue.pop_front();
  if (queue.empty()) return nullptr;
  eng::SceneObject* obj = queue.front().get();
  queue.pop_front();
  obj->setActive(true);
  return obj;
}

void ObjectPoolManager::recycleGameObject(const std::string& path, eng::SceneObject* obj) {
  auto& queue = poolDict[path];
  if (!obj) return;
  obj->setActive(false);
  queue.push_back(obj->handle());
}

void ObjectPoolManager::InitPrefabByCount(const std::string& path, int count) {
  auto& queue = poolDict[path];
  auto tmpl = eng::Resources::get().loadTemplate(path);
  if (!tmpl) return;
  for (int i = 0; i < count; ++i) {
    eng::SceneObject* obj = eng::instantiateTemplate(tmpl->root, nullptr, tmpl->path);
    if (!obj) return;
    obj->setActive(false);
    queue.push_back(obj->handle());
  }
}

size_t ObjectPoolManager::pooledCount(const std::string& path) const {
  const auto* queue = poolDict.find(path);
  if (!queue) return 0;
  size_t n = 0;
  // getGameObject drops dead handles only from the front of a queue, so others may still sit
  // behind live ones.
  for (const auto& h : *queue) n += h.get() ? 1 : 0;
  return n;
}
