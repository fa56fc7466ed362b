/*
 * Counts the time a player was away and pays it out as waves fought on one map.
 * reculateOfflineTime adds the gap since last_save_time to offline_time, which getOfflineReward
 * turns into kills, experience and coins before setting it to 0. offline_calculate_time marks when
 * a gap was last counted, and a save older than that mark adds nothing, so one gap is not counted
 * twice.
 */
#include <cmath>
#include <cstdint>

#include "engine/core/event_bus.hpp"
#include "engine/core/random.hpp"
#include "engine/log/log.hpp"
#include "game/masterdata/game_const.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/shared_records.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/drop_module.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/ui_manager.hpp"

namespace {
// In seconds, twelve hours. Time above it is lost at the claim, because offline_time is then set
// to 0 as a whole.
constexpr int kOfflineCap = 43200;
constexpr int kShortestWave = 5;
constexpr int kKillsPerWave = 100;

// Seconds pile up over years of a moved clock; they stop at the 32-bit top
// instead of wrapping to a negative count.
void addSaturated(int32_t& total, int32_t add) {
  int64_t sum = static_cast<int64_t>(total) + add;
  total = sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

void requestSave() { eng::EventBus::get().broadcast(GameEvent::OnSavePlayerData); }

// (rate / 10000 + 1) × kills, in single precision like the rest of the
// idle earnings.
float boosted(const eng::BigInt& rate, int kills) {
  // The volatile locals force each step to be stored as a float, so no wider intermediate changes
  // the result. A rate of 2500 with 100 kills gives 1.25 * 100 = 125.
  volatile float r = static_cast<float>(eng::bigToDouble(rate));
  volatile float factor = r / 10000.0f + 1.0f;
  volatile float out = factor * static_cast<float>(kills);
  return out;
}
}  // namespace

// Time is added only when offline_calculate_time <= last_save_time <= now; each failed check
// leaves all fields as they were. With a last save at 1000 and now 4600, 3600 seconds are added.
void PlyPlayer::reculateOfflineTime() {
  int32_t now = CommonUtil::GetCurrentTime();
  if (now < offline_calculate_time) {
    eng::Log::info("玩家修改了时间1，直接返回 当前时间:" + std::to_string(now) + " 上一次计算时间 " +
                   std::to_string(offline_calculate_time));
    return;
  }
  if (last_save_time < offline_calculate_time) {
    eng::Log::info("玩家修改了时间2，直接返回 上一次存储时间:" + std::to_string(last_save_time) +
                   " 上一次计算时间 " + std::to_string(offline_calculate_time));
    return;
  }
  if (now < last_save_time) {
    eng::Log::info("玩家修改了时间3，直接返回 当前时间:" + std::to_string(now) + " 上一次存储时间 " +
                   std::to_string(last_save_time));
    return;
  }
  int64_t away = static_cast<int64_t>(now) - last_save_time;
  int32_t d = away > INT32_MAX ? INT32_MAX : static_cast<int32_t>(away);
  addSaturated(offline_time, d);
  addSaturated(history_offline_time, d);
  offline_calculate_time = now;
  eng::Log::info("计算出本次离线时间:" + std::to_string(d) + " 累积未领奖时间 " +
                 std::to_string(offline_time));
  requestSave();
}

void PlyPlayer::getOfflineReward() {
  int mapId = 0, mapLevel = 0, clearTime = 0;
  // The chosen map wins over the furthest passed one. With a clear time for neither, offline_time
  // is kept.
  if (choose_map_time >= 1) {
    mapId = choose_map_id;
    mapLevel = choose_map_level;
    clearTime = choose_map_time;
  } else if (pass_max_map_time >= 1) {
    mapId = pass_max_map_id;
    mapLevel = pass_max_map_level;
    clearTime = pass_max_map_time;
  } else {
    return;
  }
  int waveTime = clearTime < kShortestWave ? kShortestWave : clearTime;
  // Less than one wave's time stays banked for a later claim.
  if (offline_time < waveTime) return;
  int paid = offline_time < kOfflineCap ? offline_time : kOfflineCap;
  // With 3600 seconds paid and 30 per wave, 3240 / 30 gives 108 waves and so 10800 kills.
  volatile float scaled = static_cast<float>(paid) * 0.9f;
  volatile float perWave = scaled / static_cast<float>(waveTime);
  int waves = static_cast<int>(std::floor(perWave));
  int kills = waves * kKillsPerWave;

  eng::BigInt expGain;
  eng::BigInt coinGain;
  if (const MstMap* map = MasterManager::Instance().getMap(mapId)) {
    eng::BigInt level(mapLevel);
    expGain = CommonUtil::EnhanceMult(map->base_exp + map->add_exp * level,
                                      boosted(getPropertyValue(BattleProperty::exp_rate), kills));
    coinGain = CommonUtil::EnhanceMult(map->base_coin + map->add_coin * level,
                                       boosted(getPropertyValue(BattleProperty::coin_rate), kills));
    eng::Random::Use stream(eng::Random::stream("offline"));
    DropModule::dropOne(*this, GainItemType::item, ItemConfigId::exp, expGain);
    DropModule::dropOne(*this, GainItemType::item, ItemConfigId::coin, coinGain);
  }
  checkMonsterDeadEvent(kills, 0);
  offline_time = 0;
  requestSave();

  auto param = std::make_shared<ParamInfo>();
  param->intParam1 = paid;
  param->intParam2 = waves;
  param->bigParam1 = expGain;
  param->bigParam2 = coinGain;
  // Set before OpenUI so the values are in place when the view opens.
  DataManager::Instance().viewCallBackParam = param;
  UIManager::Instance().OpenUI("UIOffline");
}
