#pragma once
// Creates components by class name: templates and scene files name their
// components, and screens are attached by the class named in a table.
// Register explicitly from a setup function (static initialisers in static
// libraries are dropped by the linker).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/scene_object.hpp"

namespace eng {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  template <class T>
  static void registerType(std::string_view className) {
    registerFactory(className, [] { return std::make_unique<T>(); });
  }
  static void registerFactory(std::string_view className, Factory factory);
  static bool has(std::string_view className);
  // A new, unattached component, or nullptr for an unknown name.
  static std::unique_ptr<Component> create(std::string_view className);
  // Creates and attaches (and wakes) a component; nullptr and a recorded miss
  // for an unknown name.
  static Component* addTo(SceneObject* obj, std::string_view className);
  static std::vector<std::string> names();
  // The stable copy of a registered name (used as the component's className).
  static const char* internName(std::string_view className);
};

}  // namespace eng
