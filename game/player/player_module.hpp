#pragma once
// The player's clock-driven side: the per-frame and one-second steps, the
// periodic ranking report and save request, rewarded actions and task
// progress for the data hub's player.
#include <string>

#include "engine/core/big_int.hpp"
#include "game/shell/refusal.hpp"
#include "game/shell/singleton.hpp"

class PlayerModule : public Singleton<PlayerModule> {
 public:
  float thirtySecondTimer = 0.0f;
  float autoSaveTimer = 0.0f;
  float specialTipsTimer = 0.0f;
  float specialTipsInterval = 0.1f;
  bool specialTipsState = false;
  eng::BigInt lastBattlePoint;

  // ---- ticks (player_module.cpp) ----
  void Init() override;
  void onUpdate(float delta);
  void onUpdateSecond();
  void onThirtySecondUpdate();
  void onRankReportSuccess(const std::string& responseJson);
  void onRankReportFail(const std::string& errorMsg);
  void battlePointChange();

  // ---- tasks (task_rules.cpp) ----
  // Advances the tasks of the finish type on the data hub's player; param2 is
  // not read. No event and no save request.
  static void doTask(int type, const eng::BigInt& param1, const eng::BigInt& param2);

  // ---- rewarded actions (ad_rules.cpp; videos through game/player/ad_bridge.hpp) ----
  // Why no video would play now: videos are closed (which says nothing). A
  // screen asks its reward's own refusal first.
  Refusal PlayAdRefusal() const;
  void PlayAd(int adType, bool isFree);
  void WatchAdSuccess(bool isFree, const std::string& adExtraInfo, int adType);
};
