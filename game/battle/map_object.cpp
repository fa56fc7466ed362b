/*
 * Times a fight's spawns and fills the stat sets its monsters start from. The timer in onUpdate
 * sends the waves one by one and then calls finalSpawn once; the constructors set how many waves
 * there are, how far apart, and, for the kinds that read a master row, the stats, while the
 * overrides choose what to spawn. Stats must be in place before the first spawn, because a monster
 * copies them when it is made and does not follow later changes. Wins are reported to the current
 * player together with mapInfo.
 */
#include "game/battle/map_object.hpp"

#include "engine/log/log.hpp"
#include "game/battle/battle_module.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"

namespace {
PlyPlayer* currentPlayer() { return DataManager::Instance().player.get(); }

// A win goes through the same call as a kill, with true as the first argument and a fixed 1001
// where a kill passes the monster's config id. Without a player nothing is reported.
void reportWin(const MapInfo& info, bool hasRefreshBoss) {
  if (PlyPlayer* p = currentPlayer()) p->onMonsterDead(true, info, hasRefreshBoss, 1001);
}
}  // namespace

// Works in whole hundredths: rx = 35 and ry = 24 give x 6.25 and y 1.00.
eng::Vec3 MapObject::randomMonsterPos() {
  int rx = CommonUtil::Random(0, 70);
  int ry = CommonUtil::Random(0, 151);
  return {static_cast<float>(590 + rx) / 100.0f, static_cast<float>(76 + ry) / 100.0f, 0};
}

void MapObject::onUpdate(float delta) {
  refreshMonsterTimer += delta;
  if (refresh_all) return;
  if (refreshMonsterTimer < wave_refresh_interval) return;
  // Zeroed rather than reduced by the interval, so a long frame still sends one wave and the
  // excess time is dropped.
  refreshMonsterTimer = 0;
  // With total_waves at 50 the 51st expiry is the final spawn; at 0 it is the first. After it
  // refresh_all ends the schedule, even if finalSpawn made nothing.
  if (now_wave < total_waves) {
    sendWave();
    now_wave += 1;
  } else {
    finalSpawn();
    refresh_all = true;
  }
}

void MapDaily::waveSetting(int id, int& count, float& interval) {
  struct Row {
    int minId, count;
    float interval;
  };
  // Must stay in falling order of minId, since the first row that id reaches wins: id 68 passes
  // over 70 and takes 65, which gives 2 monsters every 0.12 s.
  static constexpr Row rows[] = {{200, 6, 0.05f}, {100, 5, 0.05f}, {90, 4, 0.08f}, {80, 4, 0.1f},  {70, 3, 0.1f},
                                 {65, 2, 0.12f},  {60, 2, 0.14f},  {55, 2, 0.16f}, {50, 2, 0.18f}, {45, 2, 0.2f},
                                 {40, 2, 0.22f},  {35, 2, 0.25f},  {30, 2, 0.26f}, {27, 2, 0.27f}, {17, 2, 0.28f},
                                 {10, 2, 0.29f}};
  for (const Row& r : rows) {
    if (id >= r.minId) {
      count = r.count;
      interval = r.interval;
      return;
    }
  }
  count = 2;
  interval = 0.3f;
}

MapDaily::MapDaily(int id, int level) {
  mapId = id;
  mapLevel = level;
  total_waves = 50;
  mapInfo = MapInfo(1, id, level, 0);
  waveSetting(id, wave_monster_count, wave_refresh_interval);
  const MstMap* row = MasterManager::Instance().getMap(id);
  // Without a row the stat sets keep their zero defaults, while the wave settings above still
  // apply.
  if (!row) return;
  MonsterProperty& n = monsterProperty;
  n.health_point = 1;
  // Grows linearly with the level: base 10 and 3 per level make 25 at level 5.
  n.attack_point = row->base_attack_point + row->attack_point * level;
  n.armor_point = row->base_armor_point + row->armor_point * level;
  n.attack_interval = row->attack_interval;
  n.vampire_point = row->vampire_point;
  n.dodge_point = row->dodge_point;
  n.critical_rate = row->critical_rate;
  n.critical_damage = row->critical_damage;
  n.heal_rate = row->heal_rate;
  MonsterProperty& b = monsterProperty_boss;
  // Copied before the boss's own values are written, or they would be lost. The boss rate counts
  // in ten-thousandths, so 15000 means 1.5 times the normal attack.
  b = n;
  b.attack_point = CommonUtil::EnhanceMult(n.attack_point, static_cast<float>(row->boss_attack_rate) / 10000.0f);
  b.attack_interval = row->attack_speed;
}

void MapDaily::sendWave() {
  auto& battle = BattleModule::Instance();
  for (int i = 0; i < wave_monster_count; ++i) {
    int monsterId = 1000 + CommonUtil::Random(1, 5);
    battle.createMonster(monsterId, randomMonsterPos());
  }
}

void MapDaily::finalSpawn() {
  // Drawn before the check, so a random number is used up whether or not a boss comes.
  int b = CommonUtil::Random(1, 5);
  PlyPlayer* p = currentPlayer();
  if (p && p->auto_refresh_boss == 1) {
    hasRefreshBoss = true;
    auto& battle = BattleModule::Instance();
    battle.createBoss(2000 + b, randomMonsterPos());
    battle.battleTime = 0;
  }
}

void MapDaily::sendWinReward() { reportWin(mapInfo, hasRefreshBoss); }

// The property counts in ten-thousandths: 2500 gives 0.75. Without a player the factor is 1 and
// nothing is weakened.
float mapWeakenFactor(int propertyId) {
  PlyPlayer* p = currentPlayer();
  int64_t value = p ? eng::saturateToInt64(p->getPropertyValue(propertyId)) : 0;
  float f = 1.0f - static_cast<float>(value) / 10000.0f;
  return f < 0 ? 0.1f : f;
}

MapBossFight::MapBossFight(int type, int id, int level) {
  mapId = id;
  mapLevel = level;
  total_waves = 0;
  wave_monster_count = 3;
  wave_refresh_interval = 1.0f;
  mapInfo = MapInfo(type, id, level, 0);
}

// Health, attack and armor are scaled down; the other values are taken as given.
void MapBossFight::setStats(const eng::BigInt& health, const eng::BigInt& attack, const eng::BigInt& armor,
                            int attackInterval, int attackSpeed, int vampire, int dodge, int criticalRate,
                            int criticalDamage, int healRate) {
  MonsterProperty& n = monsterProperty;
  n.health_point = CommonUtil::EnhanceMult(health, mapWeakenFactor(13));
  n.attack_point = CommonUtil::EnhanceMult(attack, mapWeakenFactor(14));
  n.armor_point = CommonUtil::EnhanceMult(armor, mapWeakenFactor(15));
  n.attack_interval = attackInterval;
  n.attack_speed = attackSpeed;
  n.vampire_point = vampire;
  n.dodge_point = dodge;
  n.critical_rate = criticalRate;
  n.critical_damage = criticalDamage;
  n.heal_rate = healRate;
  // Copied last, so that the boss set holds the weakened values too.
  monsterProperty_boss = n;
}

void MapBossFight::finalSpawn() { BattleModule::Instance().createBoss(bossId, randomMonsterPos()); }

void MapBossFight::sendWinReward() { reportWin(mapInfo, hasRefreshBoss); }

MapChallenge::MapChallenge(int id, int level) : MapBossFight(2, id, level) {
  if (const MstChallenge* r = MasterManager::Instance().getChallenge(id)) {
    setStats(r->health_point, r->attack_point, r->armor_point, r->attack_interval, r->attack_speed, r->vampire_point,
             r->dodge_point, r->critical_rate, r->critical_damage, r->heal_rate);
    monsterTemplateId = r->monster_id;
  }
  // Stays 2001 when the challenge has no row.
  bossId = monsterTemplateId;
}

MapTower::MapTower(int id, int level) : MapBossFight(3, id, level) {
  if (const MstTower* r = MasterManager::Instance().getTower(id))
    setStats(r->health_point, r->attack_point, r->armor_point, r->attack_interval, r->attack_speed, r->vampire_point,
             r->dodge_point, r->critical_rate, r->critical_damage, r->heal_rate);
}

MapEquip::MapEquip(int id, int level) : MapBossFight(4, id, level) {
  if (const MstEquipLevel* r = MasterManager::Instance().getEquipLevel(id))
    setStats(r->health_point, r->attack_point, r->armor_point, r->attack_interval, r->attack_speed, r->vampire_point,
             r->dodge_point, r->critical_rate, r->critical_damage, r->heal_rate);
}

void MapEquip::finalSpawn() {
  eng::Log::info("刷新BOSS ");
  MapBossFight::finalSpawn();
}

MapForm::MapForm(int id, int level) {
  mapId = id;
  mapLevel = level;
  total_waves = 20;
  wave_monster_count = 3;
  wave_refresh_interval = 1.0f;
  mapInfo = MapInfo(5, id, level, 0);
}

void MapForm::sendWave() {
  auto& battle = BattleModule::Instance();
  // One more than wave_monster_count: 4 a wave, so 80 over the 20 waves, and 81 with the one from
  // finalSpawn.
  for (int i = 0; i < wave_monster_count + 1; ++i) {
    int monsterId = CommonUtil::Random(1001, 1014);
    battle.createMonster(monsterId, randomMonsterPos());
  }
}

void MapForm::finalSpawn() {
  int monsterId = CommonUtil::Random(1001, 1014);
  BattleModule::Instance().createMonster(monsterId, randomMonsterPos());
}

void MapForm::sendWinReward() { reportWin(mapInfo, hasRefreshBoss); }
