#pragma once
// One fight: which monsters come, when, from where and with which stats.
#include <cstdint>

#include "engine/core/big_int.hpp"
#include "engine/core/math.hpp"

// The running map's descriptor, handed to the player with every kill and win.
struct MapInfo {
  MapInfo() = default;
  MapInfo(int type, int p1, int p2, int p3) : mapType(type), param1(p1), param2(p2), param3(p3) {}
  int mapType = 0;  // 1 main line, 2 challenge, 3 tower, 4 equipment trial, 5 form
  int param1 = 0;   // map id, challenge id, tower floor or trial level
  int param2 = 0;   // main-line level; 1 for the other kinds
  int param3 = 0;
};

// One stat set; monsters copy it when they are made.
struct MonsterProperty {
  eng::BigInt health_point{0};
  eng::BigInt attack_point{0};
  eng::BigInt armor_point{0};
  eng::BigInt attack_interval{0};  // milliseconds
  eng::BigInt attack_speed{0};
  eng::BigInt vampire_point{0};
  eng::BigInt dodge_point{0};
  eng::BigInt critical_rate{0};
  eng::BigInt critical_damage{0};
  eng::BigInt heal_rate{0};
};

class MapObject {
 public:
  virtual ~MapObject() = default;
  MapInfo mapInfo;
  bool refresh_all = false;
  MonsterProperty monsterProperty;
  bool hasRefreshBoss = false;
  MonsterProperty monsterProperty_boss;

  int32_t mapId = 1;
  int32_t mapLevel = 1;
  int32_t total_waves = 0;
  int32_t now_wave = 0;
  int32_t wave_monster_count = 3;
  float refreshMonsterTimer = 0.0f;
  float wave_refresh_interval = 1.0f;

  virtual void onUpdate(float delta);
  virtual void sendWinReward() {}
  virtual int getMapRemainMonsterCount() { return wave_monster_count * (total_waves - now_wave); }
  // x 5.90..6.60, y 0.76..2.27, z 0.
  eng::Vec3 randomMonsterPos();

 protected:
  virtual void sendWave() {}
  virtual void finalSpawn() {}
};

class MapDaily : public MapObject {
 public:
  MapDaily(int mapId, int mapLevel);
  void sendWinReward() override;
  // Wave size and interval of a main-line map id.
  static void waveSetting(int mapId, int& count, float& interval);

 protected:
  void sendWave() override;
  void finalSpawn() override;
};

// Challenge, tower floor and equipment trial: one boss, no waves, no time limit.
class MapBossFight : public MapObject {
 public:
  void sendWinReward() override;

 protected:
  MapBossFight(int type, int mapId, int mapLevel);
  // The row's stats, weakened by the hero's properties 13 to 15.
  void setStats(const eng::BigInt& health, const eng::BigInt& attack, const eng::BigInt& armor, int attack_interval,
                int attack_speed, int vampire, int dodge, int critical_rate, int critical_damage, int heal_rate);
  void finalSpawn() override;
  int bossId = 2001;
};

class MapChallenge : public MapBossFight {
 public:
  MapChallenge(int mapId, int mapLevel);
  int32_t monsterTemplateId = 2001;
};

class MapTower : public MapBossFight {
 public:
  MapTower(int mapId, int mapLevel);
};

class MapEquip : public MapBossFight {
 public:
  MapEquip(int mapId, int mapLevel);

 protected:
  void finalSpawn() override;
};

class MapForm : public MapObject {
 public:
  MapForm(int mapId, int mapLevel);
  void sendWinReward() override;

 protected:
  void sendWave() override;
  void finalSpawn() override;
};

// 1 - P / 10000 of the hero's property p; 0.1 when that is below 0.
float mapWeakenFactor(int propertyId);
