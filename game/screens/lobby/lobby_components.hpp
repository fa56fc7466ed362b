#pragma once
// The lobby screen (over the battle) and the offline-earnings screen,
// registered under their class names.
void registerLobbyComponents();
