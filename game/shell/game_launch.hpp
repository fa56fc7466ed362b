#pragma once
// The launch object that the launch scene holds. When it starts it brings the
// managers up in their fixed order, asks the server whether this build may
// run, logs in with the device identifier and starts the game shell.
#include <string>

#include "game/shell/scene_singleton.hpp"

class GameLaunch : public SceneSingleton<GameLaunch> {
 public:
  // Logs "GameLaunch init".
  void Init() override;

  void onCheckGameVersionSuccess(const std::string& reply);
  void onCheckGameVersionFail(const std::string& error);
  void StartLogin();
  void StartNormalLogin();
  void StartTapLogin();
  // Audio, the ad and store bridge, the per-frame driver, then the title
  // screen. The account-login screen calls it after a successful login.
  void StartGame();

 protected:
  void start() override;
};
