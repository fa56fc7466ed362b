/*
 * Ties two component classes to their text names in the engine's registry, then lets the scene
 * utilities register their own.
 */
#include "game/battle/battle_components.hpp"

#include "engine/core/component_registry.hpp"
#include "game/battle/battle_object.hpp"
#include "game/battle/my_sprite_effect.hpp"
#include "game/battle/scene_utils.hpp"

void registerBattleComponents() {
  eng::ComponentRegistry::registerType<SceneObjectProperty>("SceneObjectProperty");
  eng::ComponentRegistry::registerType<MySpriteEffect>("MySpriteEffect");
  registerSceneUtilComponents();
}
