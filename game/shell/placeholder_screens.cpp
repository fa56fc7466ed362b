/*
 * Starts the move into scene 1 from the title's start button and registers both screens for
 * creation by name.
 */
#include "game/shell/placeholder_screens.hpp"

#include "engine/core/component_registry.hpp"
#include "game/shell/game_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void PlaceholderStartView::awake() {
  UIBaseView::awake();
  // Without a button at this path the screen still wakes, with no start action.
  if (UIScaleButton* startButton = UIUtil::FindScaleButton(sceneObject(), "ContentRoot/StartButton"))
    startButton->onClick.addListener([] { GameManager::Instance().switchScene(1); });
}

void registerPlaceholderScreens() {
  eng::ComponentRegistry::registerType<PlaceholderStartView>("UIStartView");
  eng::ComponentRegistry::registerType<PlaceholderLobbyView>("UILobbyView");
}
