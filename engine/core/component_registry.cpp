/*
 * Keeps one process-wide table of factories by class name and builds components from it. Setup
 * code registers factories first; create then looks one up, runs it and stamps the result with its
 * interned name, and addTo also attaches it to an object.
 */
#include "engine/core/component_registry.hpp"

#include <map>
#include <set>

#include "engine/core/lookup_misses.hpp"

namespace eng {
namespace {

struct RegistryState {
  std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
  std::set<std::string, std::less<>> names;  // stable storage for className pointers
};

RegistryState& state() {
  static RegistryState s;
  return s;
}

}  // namespace

// Set nodes do not move on insertion and no name is erased, so the returned pointer stays valid
// while other names are added.
const char* ComponentRegistry::internName(std::string_view className) {
  auto& s = state();
  auto it = s.names.find(className);
  if (it == s.names.end()) it = s.names.emplace(className).first;
  return it->c_str();
}

void ComponentRegistry::registerFactory(std::string_view className, Factory factory) {
  internName(className);
  // Registering a name again replaces its factory.
  state().factories[std::string(className)] = std::move(factory);
}

bool ComponentRegistry::has(std::string_view className) {
  auto& f = state().factories;
  return f.find(className) != f.end();
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view className) {
  auto& f = state().factories;
  auto it = f.find(className);
  if (it == f.end()) return nullptr;
  auto c = it->second();
  if (c) ComponentAccess::setRegisteredName(c.get(), internName(className));
  return c;
}

Component* ComponentRegistry::addTo(SceneObject* obj, std::string_view className) {
  if (!obj) return nullptr;
  auto c = create(className);
  // A factory that returns null is recorded as a miss too, just like an unknown name.
  if (!c) {
    LookupMisses::record(obj->path(), className, "ComponentClass");
    return nullptr;
  }
  return obj->attach(std::move(c), internName(className), true);
}

std::vector<std::string> ComponentRegistry::names() {
  std::vector<std::string> out;
  for (auto& [k, v] : state().factories) out.push_back(k);
  return out;
}

}  // namespace eng
