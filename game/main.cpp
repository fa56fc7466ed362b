// The game binary: the engine's runner with the game plugged in (see
// engine/app/app_options.hpp for the flags).
#include "engine/app/app_main.hpp"
#include "game/shell/game_boot.hpp"

int main(int argc, char** argv) {
  installGameHooks();
  eng::endApp(eng::runApp(argc, argv));
}
