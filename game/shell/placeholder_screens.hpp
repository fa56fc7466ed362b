#pragma once
// Simple title and lobby screens that let the game start and switch into the
// lobby scene before the real screens exist. Registered under the real
// screens' class names ("UIStartView", "UILobbyView"); a real screen
// registered afterwards under the same name replaces them.
#include "game/ui/ui_base_view.hpp"

class UIScaleButton;

class PlaceholderStartView : public UIBaseView {
 protected:
  void awake() override;
};

class PlaceholderLobbyView : public UIBaseView {};

void registerPlaceholderScreens();
