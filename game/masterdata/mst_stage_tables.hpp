#pragma once
// Records of the stage, level, monster, skill and energy-bullet tables. Each
// is built from one configuration row; fields are public and never change
// after loading.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/big_int.hpp"
#include "engine/core/ordered_map.hpp"
#include "engine/resources/json_value.hpp"
#include "game/masterdata/shared_records.hpp"

// Main-line map (map type 1) of level_range levels.
class MstMap {
 public:
  int32_t id = 0;
  std::string map_name;
  // Main-line levels before this map: level L is global stage total_level + L.
  int32_t total_level = 0;
  int32_t level_range = 0;
  // Per kill at level L: base + add × L (floating-only in the file).
  eng::BigInt base_exp;
  eng::BigInt add_exp;
  eng::BigInt base_coin;
  eng::BigInt add_coin;
  int32_t base_skill_item = 0;
  int32_t add_skill_item = 0;
  std::string reward_desc;
  eng::BigInt base_health_point;
  eng::BigInt health_point;
  eng::BigInt base_attack_point;
  eng::BigInt attack_point;
  eng::BigInt base_armor_point;
  eng::BigInt armor_point;
  int32_t boss_health_rate = 0;
  int32_t boss_attack_rate = 0;
  int32_t attack_interval = 0;
  int32_t attack_speed = 0;
  int32_t vampire_point = 0;
  int32_t dodge_point = 0;
  int32_t critical_rate = 0;
  int32_t critical_damage = 0;
  int32_t heal_rate = 0;
  // One group element from "random_reward_array".
  std::vector<DropConfigElement> rewardArray;

  explicit MstMap(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstChallenge {
 public:
  int32_t id = 0;
  int32_t challenge_id = 0;
  int32_t level = 0;
  std::string name;
  std::string path;
  int32_t need_map_level = 0;
  int32_t limit_count = 0;
  std::string reward_desc;
  int32_t monster_id = 0;
  eng::BigInt health_point;
  eng::BigInt attack_point;
  eng::BigInt armor_point;
  int32_t attack_interval = 0;
  int32_t attack_speed = 0;
  int32_t vampire_point = 0;
  int32_t dodge_point = 0;
  int32_t critical_rate = 0;
  int32_t critical_damage = 0;
  int32_t heal_rate = 0;
  // The group of "random_reward_array" first, then the entries of "reward_array".
  std::vector<DropConfigElement> rewardArray;

  explicit MstChallenge(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

// Tower floor; id is the floor number from 1.
class MstTower {
 public:
  int32_t id = 0;
  int32_t fire_coin = 0;
  eng::BigInt health_point;
  eng::BigInt attack_point;
  eng::BigInt armor_point;
  int32_t attack_interval = 0;
  int32_t attack_speed = 0;
  int32_t vampire_point = 0;
  int32_t dodge_point = 0;
  int32_t critical_rate = 0;
  int32_t critical_damage = 0;
  int32_t heal_rate = 0;
  // First-win reward, from "reward_array".
  std::vector<DropConfigElement> rewardArray;

  explicit MstTower(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

// Equipment trial; id is the trial level.
class MstEquipLevel {
 public:
  int32_t id = 0;
  // A global stage index (not a map id).
  int32_t need_max_map_id = 0;
  eng::BigInt health_point;
  eng::BigInt attack_point;
  eng::BigInt armor_point;
  int32_t attack_interval = 0;
  int32_t attack_speed = 0;
  int32_t vampire_point = 0;
  int32_t dodge_point = 0;
  int32_t critical_rate = 0;
  int32_t critical_damage = 0;
  int32_t heal_rate = 0;

  explicit MstEquipLevel(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

// Character level; need_exp rises from this level to the next.
class MstLevel {
 public:
  int32_t id = 0;
  eng::BigInt need_exp;
  eng::BigInt health_point;
  eng::BigInt attack_point;
  eng::BigInt armor_point;

  explicit MstLevel(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstLevelName {
 public:
  int32_t id = 0;
  std::string name;

  explicit MstLevelName(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstMonsterRecord {
 public:
  int32_t id = 0;
  int32_t monster_id = 0;
  int32_t level = 0;
  int32_t need_count = 0;
  std::string monster_name;
  std::string monster_desc;
  std::string desc;
  int32_t type = 0;

  explicit MstMonsterRecord(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstSkill {
 public:
  int32_t id = 0;
  std::string name;
  std::string skill_desc;
  int32_t group = 0;
  int32_t quality = 0;
  int32_t normal_rate = 0;
  int32_t normal_level_rate = 0;
  // Milliseconds.
  int32_t cd = 0;
  int32_t skill_param_1 = 0;
  int32_t skill_param_2 = 0;
  int32_t skill_param_3 = 0;

  explicit MstSkill(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstSkillStar {
 public:
  int32_t id = 0;
  int32_t cost_item_count = 0;
  int32_t attack_rate = 0;
  int32_t attack_speed = 0;
  int32_t attack_count = 0;

  explicit MstSkillStar(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstSkillUpgrade {
 public:
  int32_t id = 0;
  int64_t cost_coin = 0;
  int32_t cost_item = 0;
  int32_t health_point = 0;
  int32_t attack_point = 0;
  int32_t armor_point = 0;

  explicit MstSkillUpgrade(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

// One energy-bullet level for all five bullets 11001..11005.
class MstBullet {
 public:
  int32_t id = 0;
  // Bullet id (11000 + k) → own items needed to reach this level; 0 means the
  // bullet cannot reach it.
  eng::OrderedMap<int32_t, int32_t> costArray;
  // Bullet id → effect value at this level.
  eng::OrderedMap<int32_t, int32_t> paramArray;

  explicit MstBullet(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);

  // 0 for an id without an entry.
  int32_t getCost(int32_t bulletId) const;
  int32_t getParam(int32_t bulletId) const;
};
