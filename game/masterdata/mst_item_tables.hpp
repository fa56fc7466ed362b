#pragma once
// Records of the item catalogue, shops, gold finger, lottery and the daily
// habit tables (sign-in, online time, ad milestones, tasks, parameter row).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/big_int.hpp"
#include "engine/core/ordered_map.hpp"
#include "engine/resources/json_value.hpp"
#include "game/masterdata/shared_records.hpp"

class MstItem {
 public:
  int32_t id = 0;
  std::string name;
  std::string desc;
  int32_t quality = 0;
  // ItemType: 1 material, 4 packet, 5 random packet, 6 value (currencies).
  int32_t type = 0;
  int32_t sell_price = 0;
  int32_t max_stack_size = 0;
  int32_t bag_type = 0;
  std::string path;
  // Type 1: "param"."value"; 0 otherwise.
  MstItemValue paramValue;
  // Type 4: the drop list of "param"; type 5: one random group of "param";
  // empty otherwise.
  std::vector<DropConfigElement> rewardArray;

  explicit MstItem(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstShop {
 public:
  int32_t id = 0;
  int32_t order_id = 0;
  int32_t shop_id = 0;
  // 0 or less: no limit.
  int32_t buy_limit = 0;
  int32_t cost_type = 0;
  int32_t cost_id = 0;
  int64_t cost_count = 0;
  int32_t reward_type = 0;
  int32_t reward_id = 0;
  int64_t reward_count = 0;

  explicit MstShop(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstPropertyShop {
 public:
  int32_t id = 0;
  // Stock pool 1, 2 or 3.
  int32_t shop_id = 0;
  std::string desc;
  // 1 a property offer; otherwise an income offer of property.type hours.
  int32_t type = 0;
  int32_t quality = 0;
  int32_t buy_limit = 0;
  int32_t weight = 0;
  int32_t cost_type = 0;
  int32_t cost_id = 0;
  int64_t cost_count = 0;
  // From "reward".
  MstProperty property;

  explicit MstPropertyShop(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstGoldFinger {
 public:
  int32_t id = 0;
  std::string name;
  std::string path;
  int32_t cost_item_id = 0;
  int32_t cost_count = 0;
  int32_t cost_coin = 0;
  std::string reward_desc;
  // One group element, rolled per purchase.
  std::vector<DropConfigElement> rewardArray;

  explicit MstGoldFinger(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

// One entry of a lottery library (group, lib_type).
class MstLottery {
 public:
  int32_t id = 0;
  int32_t group = 0;
  int32_t lib_type = 0;
  int32_t item_type = 0;
  int32_t item_id = 0;
  int32_t item_count = 0;
  int32_t quality = 0;
  // Lottery level 1..10 → weight ("weight1".."weight10").
  eng::OrderedMap<int32_t, int32_t> weight_array;

  explicit MstLottery(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);

  // 0 for a level without an entry.
  int32_t getWeight(int32_t level) const;
};

class MstLotteryLevel {
 public:
  int32_t id = 0;
  int32_t need_count = 0;

  explicit MstLotteryLevel(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

// Sign-in day 1..30.
class MstSign {
 public:
  int32_t id = 0;
  std::string desc;
  std::string forver_desc;
  std::vector<DropConfigElement> rewardArray;
  std::vector<DropConfigElement> forverRewardArray;

  explicit MstSign(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstOnlineReward {
 public:
  int32_t id = 0;
  // Seconds (not milliseconds) online today.
  int32_t time = 0;
  std::string reward_desc;
  std::vector<DropConfigElement> rewardArray;

  explicit MstOnlineReward(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstAccumulativeAdvertise {
 public:
  int32_t id = 0;
  int32_t need_count = 0;
  std::string desc;
  std::vector<DropConfigElement> rewardArray;

  explicit MstAccumulativeAdvertise(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstTask {
 public:
  int32_t id = 0;
  // 1: a daily task.
  int32_t task_type = 0;
  int32_t order_id = 0;
  std::string name;
  std::string tips;
  // TaskType 1..9.
  int32_t finish_type = 0;
  std::vector<DropConfigElement> rewardArray;
  // longParam1: the target progress ("param"."param1", 64-bit).
  ParamInfo param;

  explicit MstTask(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};

class MstParam {
 public:
  int32_t id = 0;
  std::vector<DropConfigElement> first_reward;

  explicit MstParam(const eng::JsonValue& row);
  void AfterLoad(const eng::JsonValue& row);
};
