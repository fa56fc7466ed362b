#pragma once
// The one per-frame driver: counts the game clock's seconds, ticks the lobby
// scene each frame, and runs the one-second tick (the requested save first,
// then the lobby's rules). It also switches from the launch scene into the
// lobby scene.
#include <memory>

#include "engine/core/scene_manager.hpp"
#include "game/shell/lobby_scene.hpp"
#include "game/shell/scene_singleton.hpp"

class GameManager : public SceneSingleton<GameManager> {
 public:
  GameManager();
  ~GameManager() override;

  bool isInit = false;
  std::unique_ptr<LobbyScene> lobbyScene;
  float secondTimer = 0.0f;
  bool saveFlag = false;

  void Init() override;
  void onUpdateSecond();
  // Records a save request; the next one-second tick saves once.
  void onSavePlayerData();
  // The run's first failed save, told once in toasts: why (the first text
  // and the reason in Chinese), and that play goes on unsaved until saving
  // works again (the second).
  void tellSaveFailure();
  static constexpr const char* kSaveFailedToast = "存档失败：";
  static constexpr const char* kPlayGoesOnUnsavedToast = "游戏照常进行，但存档恢复正常前进度不会保存";
  // Loads scene `scene` in the background and enters the lobby when it is in;
  // a copy of the title's picture covers the change until the lobby has
  // written the player's values.
  void switchScene(int scene);

  // One-second ticks run so far (for tests and the benchmark).
  int secondTicks() const { return secondTicks_; }
  // Saves the driver has run (ticks and the quit save).
  int savesDone() const { return savesDone_; }

 protected:
  void update(float dt) override;
  void onApplicationFocus(bool focused) override;
  void onApplicationPause(bool paused) override;
  void onApplicationQuit() override;
  void onDestroy() override;

 private:
  eng::Routine startEnterScene(int scene);
  void enterLobby();

  int saveListener_ = 0;
  int secondTicks_ = 0;
  int savesDone_ = 0;
  bool quitSaved_ = false;
};
