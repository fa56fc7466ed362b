#pragma once
// Records of the growth tables: swords, role training, talents, artifacts,
// ancient relics, the chip curve, collections and the two upgrade tracks.
// Level-priced tables: row n holds what reaching level n costs.
#include <cstdint>
#include <string>

#include "engine/core/big_int.hpp"
#include "engine/core/ordered_map.hpp"
#include "engine/resources/json_value.hpp"
#include "game/masterdata/shared_records.hpp"

// Flying-sword level (one curve for every sword).
class MstSword {
 public:
  int32_t id = 0;
  eng::BigInt cost_coin;
  // Item 1001.
  int32_t cost_item = 0;
  eng::BigInt health_point;
  eng::BigInt attack_point;
  eng::BigInt armor_point;

  explicit MstSword(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstSwordStar {
 public:
  int32_t id = 0;
  int64_t cost_coin = 0;
  int32_t cost_item_id = 0;
  int32_t cost_item_count = 0;
  int64_t health_point = 0;
  int64_t attack_point = 0;
  int64_t armor_point = 0;
  int64_t sword_speed = 0;
  int64_t sword_attack_rate = 0;
  int64_t sword_attack_count = 0;
  int64_t sword_count = 0;

  explicit MstSwordStar(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstSwordAdvance {
 public:
  int32_t id = 0;
  int32_t need_sword_level = 0;
  int64_t cost_coin = 0;
  int32_t cost_item_count = 0;
  MstProperty property;

  explicit MstSwordAdvance(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

// Role-property level: for each role property k = 1..7 the spirit stones that
// reaching this level costs and the value at this level. A column written as
// anything but a real leaves no entry for k; getCoin/getValue read an absent
// entry as 0.
class MstRoleProperty {
 public:
  int32_t id = 0;
  eng::OrderedMap<int32_t, eng::BigInt> coinArray;
  eng::OrderedMap<int32_t, eng::BigInt> valueArray;

  explicit MstRoleProperty(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);

  eng::BigInt getCoin(int32_t k) const;
  eng::BigInt getValue(int32_t k) const;
};

class MstRoleForm {
 public:
  int32_t id = 0;
  std::string name;
  int32_t need_level = 0;
  std::string path;
  int32_t cost_coin = 0;
  // Item 1.
  int32_t cost_item = 0;
  MstProperty property1;
  MstProperty property2;
  MstProperty property3;

  explicit MstRoleForm(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstRoleStar {
 public:
  int32_t id = 0;
  int32_t need_level = 0;
  int64_t cost_coin = 0;
  int32_t cost_item_count = 0;
  MstProperty property;

  explicit MstRoleStar(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstRoleTalent {
 public:
  int32_t id = 0;
  std::string name;
  int32_t quality = 0;
  // Draw weights of re-roll kinds 1, 2, 3.
  int32_t weight1 = 0;
  int32_t weight2 = 0;
  int32_t weight3 = 0;
  std::string desc;
  int32_t type = 0;
  MstProperty property;

  explicit MstRoleTalent(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

// Talent tree node at (group, floor, pos).
class MstTalent {
 public:
  int32_t id = 0;
  std::string name;
  int32_t group = 0;
  int32_t floor = 0;
  int32_t pos = 0;
  int32_t need_point = 0;
  int32_t level_limit = 0;
  std::string desc;
  int32_t type = 0;
  MstProperty property;

  explicit MstTalent(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstSpiritTalent {
 public:
  int32_t id = 0;
  std::string name;
  std::string path;
  int32_t level_limit = 0;
  std::string desc;
  int32_t type = 0;
  int32_t value = 0;

  explicit MstSpiritTalent(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstSpiritTalentPoint {
 public:
  int32_t id = 0;
  eng::BigInt cost_coin;

  explicit MstSpiritTalentPoint(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstArtifact {
 public:
  int32_t id = 0;
  std::string name;
  std::string path;
  int32_t quality = 0;
  // Reaching level n costs upgrade_chip × n chips (item id = artifact id).
  int32_t upgrade_chip = 0;
  int32_t cost_item = 0;
  int32_t type = 0;
  // Applied times the level.
  MstProperty property;
  // Applied once while owned.
  MstProperty active_property;

  explicit MstArtifact(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstAncientWeapon {
 public:
  int32_t id = 0;
  std::string name;
  int32_t quality = 0;
  int32_t upgrade_chip = 0;
  int32_t level_limit = 0;
  MstProperty property;

  explicit MstAncientWeapon(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstAncientCloth {
 public:
  int32_t id = 0;
  std::string name;
  int32_t quality = 0;
  int32_t wear_rate = 0;
  int32_t wear_level_rate = 0;
  int32_t normal_rate = 0;
  int32_t normal_level_rate = 0;

  explicit MstAncientCloth(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

// Chips needed to reach level id (skills and ancient cloths).
class MstChipUpgrade {
 public:
  int32_t id = 0;
  int32_t need_chip_count = 0;

  explicit MstChipUpgrade(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

// Collection level of type 1 (equipment) or 2 (rings).
class MstCollect {
 public:
  int32_t id = 0;
  int32_t type = 0;
  int32_t level = 0;
  std::string name;
  eng::BigInt need_coin;
  // (1, 16 for type 1 else 3, the bare big value of "base_property_1").
  MstProperty base_property_1;
  MstProperty base_property_2;
  MstProperty base_property_3;

  explicit MstCollect(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

// Kill-fed upgrade track level.
class MstTimeSystem {
 public:
  int32_t id = 0;
  int32_t need_time = 0;
  eng::BigInt cost_coin;
  MstProperty property;

  explicit MstTimeSystem(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

// Ad-fed upgrade track level.
class MstAdvertiseProperty {
 public:
  int32_t id = 0;
  int32_t need_count = 0;
  // Item 1006.
  int32_t cost_item = 0;
  eng::BigInt cost_coin;
  MstProperty property;

  explicit MstAdvertiseProperty(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};
