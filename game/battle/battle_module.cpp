#include "game/battle/battle_module.hpp"

#include "engine/core/big_int.hpp"
#include "engine/log/log.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"

void PlayerObject::syncSkill() {
  const PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return;
  swordCount = static_cast<int>(player->sword_array.size());
  swordSplitCount = eng::saturateToInt32(player->getPropertyValue(37));
  bulletRangeRate = 1.0f + static_cast<float>(eng::bigToDouble(player->getPropertyValue(35))) / 10000.0f;
}

void BattleModule::Init() {
  eng::Log::info("BattleModule init");
  battleTime = 0.0f;
}

void BattleModule::onUpdate(float delta) {
  if (!battlePlayer) return;
  battleTime += delta;
}

void BattleModule::onUpdateSecond() {}

void BattleModule::changeMap(int mapType, int mapId, int mapLevel) {
  choose_map_type = mapType;
  choose_map_id = mapId;
  choose_map_level = mapLevel;
  battleTime = 0.0f;
}
