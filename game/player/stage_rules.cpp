// Main-line stage choice, the starts of the other fights, and what each kill
// and won map reported by the battle pays.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/event_bus.hpp"
#include "game/battle/battle_module.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/drop_module.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"

namespace {

void toast(const char* text) { NoticeManager::Instance().addMessage(text); }
void broadcast(const char* event) { eng::EventBus::get().broadcast(event); }

float toSingle(const eng::BigInt& value) {
  const double d = eng::bigToDouble(value);
  if (std::isnan(d)) return 0.0f;
  if (d > 3.4028234663852886e38) return 3.4028234663852886e38f;
  if (d < -3.4028234663852886e38) return -3.4028234663852886e38f;
  return static_cast<float>(d);
}

}  // namespace

const MstMap* PlyPlayer::mapOfIndex(int64_t index) {
  const MstMap* best = nullptr;
  for (const auto& [id, row] : MasterManager::Instance().getMapArray()) {
    if (row->total_level < index && (!best || row->id > best->id)) best = row.get();
  }
  return best ? best : MasterManager::Instance().getMap(1);
}

int PlyPlayer::getMapIndex() const {
  const MstMap* row = MasterManager::Instance().getMap(choose_map_id);
  return row ? choose_map_level + row->total_level : 1;
}

int PlyPlayer::getMaxMapIndex() const {
  const MstMap* row = MasterManager::Instance().getMap(pass_max_map_id);
  return row ? pass_max_map_level + row->total_level : 1;
}

namespace {

// The stage a step lands on, after the ends of the table cap it; 0 without a
// map to land on. capAbove: the toast the cap shows, else none.
int64_t landingStage(int64_t target, bool capAbove, const char** capped) {
  const MstMap* map = PlyPlayer::mapOfIndex(target);
  if (!map) return 0;
  if (capAbove) {
    const int64_t cap = static_cast<int64_t>(map->total_level) + map->level_range;
    if (cap < target) {
      *capped = "已达最大地图等级";
      return cap;
    }
  }
  return target;
}

// Steps 3 and 5 to 8 of a map step, shared by both directions.
bool moveToStage(PlyPlayer& player, int64_t target, bool capAbove) {
  const char* capped = nullptr;
  target = landingStage(target, capAbove, &capped);
  if (capped) toast(capped);
  const MstMap* map = PlyPlayer::mapOfIndex(target);
  if (!map) return false;  // not even map 1: nowhere to go
  player.choose_map_id = map->id;
  player.choose_map_level = static_cast<int>(target - map->total_level);
  player.choose_map_time = 0;
  player.coinPerSec = 0;
  player.expPerSec = 0;
  player.perCoin = 0;
  player.perExp = 0;
  player.perTimer = 0;
  player.coinPerSecArray.clear();
  player.expPerSecArray.clear();
  BattleModule::Instance().changeMap(1, player.choose_map_id, player.choose_map_level);
  broadcast("OnSavePlayerData");
  broadcast("OnUILobbyRefresh");
  return true;
}

// Lifetime counters saturate instead of wrapping.
void addSaturated(int& counter, int count) {
  const int64_t sum = static_cast<int64_t>(counter) + count;
  counter = static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

namespace {

int64_t stepTarget(const PlyPlayer& player, const MstMap& row, int count) {
  // 64-bit so that a huge step cannot wrap around.
  return static_cast<int64_t>(row.total_level) + player.choose_map_level + count;
}

}  // namespace

// A capped step still succeeds: the toast tells the player, and the fight
// restarts on the stage reached even when it is the same one.
Refusal PlyPlayer::addMapRefusal(int count) const {
  const MstMap* row = MasterManager::Instance().getMap(choose_map_id);
  if (!row) return Refusal::silently();
  const char* capped = nullptr;
  if (landingStage(stepTarget(*this, *row, count), true, &capped) == 0) return Refusal::silently();
  return Refusal::none();
}

// Going down, the step of any size lands on stage 1 at the lowest.
Refusal PlyPlayer::reduceMapRefusal(int /*count*/) const {
  if (!MasterManager::Instance().getMap(choose_map_id)) return Refusal::silently();
  return Refusal::none();
}

bool PlyPlayer::addMap(int count) {
  if (refuse(addMapRefusal(count))) return false;
  const MstMap* row = MasterManager::Instance().getMap(choose_map_id);
  return moveToStage(*this, stepTarget(*this, *row, count), true);
}

bool PlyPlayer::reduceMap(int count) {
  if (refuse(reduceMapRefusal(count))) return false;
  const MstMap* row = MasterManager::Instance().getMap(choose_map_id);
  int64_t target = stepTarget(*this, *row, -count);
  if (target <= 0) {
    toast("已达最低地图等级");
    target = 1;
  }
  return moveToStage(*this, target, false);
}

Refusal PlyPlayer::startChallengeRefusal(int id) const {
  const MstChallenge* row = MasterManager::Instance().getChallenge(id);
  if (!row) return Refusal::silently();
  const PlyChallenge* record = challenge_array.find(id);
  if ((record ? record->count : 0) >= row->limit_count) return Refusal::because("次数不足");
  return Refusal::none();
}

bool PlyPlayer::startChallenge(int id) {
  if (!MasterManager::Instance().getChallenge(id)) return false;
  // Today's counter comes with the first attempt and stays even when refused.
  if (!challenge_array.find(id)) challenge_array.set(id, PlyChallenge::Create(id));
  if (refuse(startChallengeRefusal(id))) return false;
  BattleModule::Instance().changeMap(2, id, 1);
  return true;
}

Refusal PlyPlayer::startTowerRefusal() const {
  if (!MasterManager::Instance().getTower(tower_level + 1)) return Refusal::because("已达最大等级");
  return Refusal::none();
}

bool PlyPlayer::startTower() {
  if (refuse(startTowerRefusal())) return false;
  BattleModule::Instance().changeMap(3, tower_level + 1, 1);
  return true;
}

Refusal PlyPlayer::challengeEquipLevelRefusal() const {
  const MstEquipLevel* row = MasterManager::Instance().getEquipLevel(equip_level);
  if (!row) return Refusal::because("已达最大等级");
  if (getMaxMapIndex() < row->need_max_map_id) return Refusal::because("条件不满足");
  return Refusal::none();
}

bool PlyPlayer::challengeEquipLevel() {
  if (refuse(challengeEquipLevelRefusal())) return false;
  BattleModule::Instance().changeMap(4, equip_level, 1);
  return true;
}

void PlyPlayer::onMonsterDead(bool isWin, const MapInfo& mapInfo, bool hasRefreshBoss, int monsterConfigId) {
  const MasterManager& master = MasterManager::Instance();
  switch (mapInfo.mapType) {
    case 1: {
      const MstMap* map = master.getMap(mapInfo.param1);
      if (!map) {
        if (!isWin) checkMonsterDeadEvent(1, monsterConfigId);
        return;
      }
      const int level = mapInfo.param2;
      const float expFactor = toSingle(getPropertyValue(7)) / 10000.0f + 1.0f;
      const float coinFactor = toSingle(getPropertyValue(8)) / 10000.0f + 1.0f;
      const eng::BigInt gainedExp = CommonUtil::EnhanceMult(map->base_exp + map->add_exp * level, expFactor);
      const eng::BigInt gainedCoin =
          CommonUtil::EnhanceMult(map->base_coin + map->add_coin * level, coinFactor);
      DropModule::dropOne(*this, 1, 6003, gainedExp);
      DropModule::dropOne(*this, 1, 6001, gainedCoin);
      perExp += gainedExp;
      perCoin += gainedCoin;
      if (!isWin) {
        checkMonsterDeadEvent(1, monsterConfigId);
        return;
      }
      // The whole map's time: the boss restarts the battle time for its own
      // limit, and a clear time of the boss fight alone made an absence pay
      // several times what the same time of play does.
      const int clearTime =
          eng::saturateToInt32(std::ceil(static_cast<double>(BattleModule::Instance().mapTime)));
      if (choose_map_time == 0 || clearTime < choose_map_time) choose_map_time = clearTime;
      if (!hasRefreshBoss) return;
      if (choose_map_id > pass_max_map_id) {
        pass_max_map_id = choose_map_id;
        pass_max_map_level = choose_map_level;
        pass_max_map_time = clearTime;
      } else if (choose_map_id == pass_max_map_id && choose_map_level > pass_max_map_level) {
        pass_max_map_level = choose_map_level;
        pass_max_map_time = clearTime;
      }
      broadcast("OnSavePlayerData");
      return;
    }
    case 2: {
      if (!isWin) return;
      const MstChallenge* row = master.getChallenge(mapInfo.param1);
      PlyChallenge* record = challenge_array.find(mapInfo.param1);
      if (!row || !record || record->count >= row->limit_count) return;
      record->count += 1;
      DropModule::doDrop(*this, row->rewardArray, nullptr, false);
      history_challenge_count += 1;
      broadcast("OnSavePlayerData");
      return;
    }
    case 3: {
      if (!isWin || mapInfo.param1 != tower_level + 1) return;
      const MstTower* row = master.getTower(mapInfo.param1);
      if (!row) return;
      tower_level = mapInfo.param1;
      DropModule::doDrop(*this, row->rewardArray, nullptr, false);
      broadcast("OnSavePlayerData");
      return;
    }
    case 4: {
      if (!isWin || mapInfo.param1 != equip_level || !master.getEquipLevel(mapInfo.param1)) return;
      equip_level += 1;
      broadcast("OnSavePlayerData");
      return;
    }
    default:
      return;
  }
}

void PlyPlayer::checkMonsterDeadEvent(int count, int monsterConfigId) {
  doTask(3, count);
  if (monsterConfigId > 0) {
    PlyMonsterRecord* record = monster_record_array.find(monsterConfigId);
    if (!record)
      record = &monster_record_array.set(monsterConfigId, PlyMonsterRecord::Create(monsterConfigId, 0, 0));
    addSaturated(record->count, count);
  }
  addSaturated(history_kill_monster, count);
  addSaturated(time_system_energy, count);
}
