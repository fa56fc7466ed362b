/*
 * Registers screen classes under the names the component registry knows them by, two directly and
 * the stage and welfare screens through their own functions.
 */
#include "game/screens/lobby/lobby_components.hpp"

#include "engine/core/component_registry.hpp"
#include "game/screens/lobby/ui_lobby_view.hpp"
#include "game/screens/lobby/ui_map_view.hpp"
#include "game/screens/lobby/ui_offline_view.hpp"
#include "game/screens/lobby/ui_player_view.hpp"

void registerLobbyComponents() {
  using eng::ComponentRegistry;
  ComponentRegistry::registerType<UILobbyView>("UILobbyView");
  ComponentRegistry::registerType<UIOfflineView>("UIOfflineView");
  registerStageScreenComponents();
  registerWelfareScreenComponents();
}
