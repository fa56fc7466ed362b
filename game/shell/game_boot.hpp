#pragma once
// Plugs the game into the engine's runner and boots it. The game binary and
// every headless test go through here, so a test runs the real start-up.
//
//   auto host = bootGameHeadless();               // fresh data folder, seed, fake clock
//   host->runUntil([] { return UIManager::Instance().getUIView("UIStart"); });
//   host->press("@UIStart/ContentRoot/StartButton");
//
// Component classes: the shell registers its own; every other subsystem that
// brings components provides `void register<Area>Components();` in
// game/<area>/<area>_components.hpp (game/battle/battle_components.hpp,
// game/screens/entry/entry_components.hpp, game/screens/lobby/lobby_components.hpp,
// game/screens/growth/growth_components.hpp), which is called at every boot.
#include <memory>

#include "engine/testing/test_host.hpp"

// Installs the game's hooks into the engine runner (components, "@Screen"
// paths, the script commands "open" and "close"). Idempotent.
void installGameHooks();

// Forgets the previous run's plain singletons, game clock and events, so that
// the next boot starts a fresh game in the same process.
void resetGameState();

// Registers the component classes of the shell and the screen kit.
void registerShellComponents();

// Boots the real game into a new headless TestHost (by default a fresh data
// folder per host, removed with it).
std::unique_ptr<eng::TestHost> bootGameHeadless(eng::TestHostOptions options = {});
// Boots the game again into an existing host (same data folder: a restart).
bool bootGameHeadless(eng::TestHost& host);
