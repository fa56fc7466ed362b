#pragma once
// Records of the equipment tables: drops, bases, models, name parts, words,
// word values and upgrade cost bands.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/big_int.hpp"
#include "engine/resources/json_value.hpp"
#include "game/masterdata/shared_records.hpp"

class MstEquipDrop {
 public:
  int32_t id = 0;
  // Equipment types the drop can give, each equally likely.
  std::vector<int32_t> equip_type;
  // Weight table quality → weight.
  std::vector<IdValuePair> quality_pool;
  // Fixed (1,3000) (2,3000) (3,2000) (4,1500) (5,500); nothing depends on it.
  std::vector<IdValuePair> group_quality_pool;

  explicit MstEquipDrop(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstEquipBase {
 public:
  int32_t id = 0;
  int32_t level = 0;
  int32_t quality = 0;
  // Item 1001 paid per sold item.
  int32_t sell_coin = 0;
  std::vector<IdValuePair> word_count_array;
  std::vector<IdValuePair> word_type_array;
  std::vector<IdValuePair> advance_word_array;

  explicit MstEquipBase(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstEquipModel {
 public:
  int32_t id = 0;
  int32_t equip_type = 0;
  std::string equip_name;
  std::string equip_path;

  explicit MstEquipModel(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstEquipFirstName {
 public:
  int32_t id = 0;
  std::string first_name;
  std::string second_name;

  explicit MstEquipFirstName(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstEquipWord {
 public:
  int32_t id = 0;
  int32_t property_id = 0;
  // 1 flat, otherwise a rate in ten-thousandths.
  int32_t property_type = 0;

  explicit MstEquipWord(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

// A word's value at one equipment level: value1 at roll 0, value2 at 10000.
class MstEquipProperty {
 public:
  int32_t id = 0;
  int32_t word_id = 0;
  int32_t level = 0;
  eng::BigInt property_value1;
  eng::BigInt property_value2;
  int32_t group_rate_value1 = 0;
  int32_t group_rate_value2 = 0;

  explicit MstEquipProperty(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstEquipUpgrade {
 public:
  int32_t id = 0;
  int32_t min_level = 0;
  int32_t max_level = 0;
  int32_t level_range = 0;
  int32_t cost_item_id = 0;
  int32_t base_cost = 0;
  int32_t add_cost = 0;
  int32_t base_total_cost = 0;

  explicit MstEquipUpgrade(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};
