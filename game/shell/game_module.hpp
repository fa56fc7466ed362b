#pragma once
// The lobby's game module: runs the player module and asks the server for its
// time every 30 seconds.
#include <string>

#include "engine/core/failure_streak.hpp"
#include "game/shell/singleton.hpp"

class GameModule : public Singleton<GameModule> {
 public:
  float getServerTimeTimer = 0.0f;

  void Init() override;
  void onUpdate(float delta);
  void onUpdateSecond();
  void onGetServerTimeSuccess(const std::string& reply);
  void onGetServerTimeFail(const std::string& error);

 private:
  // Without a server the request fails every 30 s; its line is written once.
  eng::FailureStreak serverTimeFailures_;
};
