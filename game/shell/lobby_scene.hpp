#pragma once
// The running lobby scene: opens the lobby screen when built and, once the
// scene is complete, drives the game module and the battle.
class LobbyScene {
 public:
  LobbyScene();

  bool isInit = false;

  void onCreate();
  void onEnter();
  void onComplete();
  void onLeave();
  void onUpdate(float delta);
  void onUpdateSecond();
};
