/*
 * Opens the lobby screen on construction, then passes frame and second ticks to the game module
 * and the battle, in that order. Frame ticks have no effect until onComplete has run.
 */
#include "game/shell/lobby_scene.hpp"

#include "engine/log/log.hpp"
#include "game/battle/battle_module.hpp"
#include "game/shell/game_module.hpp"
#include "game/ui/ui_manager.hpp"

LobbyScene::LobbyScene() {
  isInit = false;
  onCreate();
}

void LobbyScene::onCreate() {
  eng::Log::info(" LobbyScene onCreate");
  // Opened before the battle starts: the battle takes it as its view.
  UIManager::Instance().OpenUI("UILobby");
}

void LobbyScene::onEnter() { eng::Log::info(" LobbyScene onEnter"); }

void LobbyScene::onComplete() {
  eng::Log::info(" LobbyScene onComplete");
  GameModule::Instance().Init();
  BattleModule::Instance().Init();
  // Set last, so onUpdate reaches neither module before both have finished Init.
  isInit = true;
}

void LobbyScene::onLeave() { eng::Log::info(" LobbyScene onLeave"); }

void LobbyScene::onUpdate(float delta) {
  if (!isInit) return;
  GameModule::Instance().onUpdate(delta);
  BattleModule::Instance().onUpdate(delta);
}

void LobbyScene::onUpdateSecond() {
  GameModule::Instance().onUpdateSecond();
  BattleModule::Instance().onUpdateSecond();
}
