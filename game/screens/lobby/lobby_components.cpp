#include "game/screens/lobby/lobby_components.hpp"

#include "engine/core/component_registry.hpp"
#include "game/screens/lobby/ui_lobby_view.hpp"
#include "game/screens/lobby/ui_offline_view.hpp"

// The stage and welfare screens beside the lobby bring their own lists.
#if __has_include("game/screens/lobby/ui_map_view.hpp")
#include "game/screens/lobby/ui_map_view.hpp"
#define GLIMMER_STAGE_SCREENS 1
#endif
#if __has_include("game/screens/lobby/ui_player_view.hpp")
#include "game/screens/lobby/ui_player_view.hpp"
#define GLIMMER_WELFARE_SCREENS 1
#endif

void registerLobbyComponents() {
  using eng::ComponentRegistry;
  ComponentRegistry::registerType<UILobbyView>("UILobbyView");
  ComponentRegistry::registerType<UIOfflineView>("UIOfflineView");
#ifdef GLIMMER_STAGE_SCREENS
  registerStageScreenComponents();
#endif
#ifdef GLIMMER_WELFARE_SCREENS
  registerWelfareScreenComponents();
#endif
}
