// The game binary: the engine's runner with the game plugged in (see
// engine/testing/app_main.hpp for the flags).
#include "engine/testing/app_main.hpp"
#include "game/shell/game_boot.hpp"

int main(int argc, char** argv) {
  installGameHooks();
  eng::endApp(eng::runApp(argc, argv));
}
