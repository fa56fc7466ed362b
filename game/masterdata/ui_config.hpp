#pragma once
// One row of the screen table "Config/GameUIConfig".
#include <string>

#include "engine/resources/json_value.hpp"

class UIConfig {
 public:
  // The screen's name, such as "UILobby"; the table is keyed by it.
  std::string name;
  // One of the seven layer names ("BackgroudLayer", "NormalLayer", …).
  std::string layer;
  // The screen class to attach: "UI<Name>View".
  std::string view;
  // Layout template path, such as "Prefabs/UI/UILobby".
  std::string prefab_path;

  UIConfig() = default;
  explicit UIConfig(const eng::JsonValue& row);
};
