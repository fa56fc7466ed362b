/*
 * Turns JSON rows of the item, shop, lottery and reward tables into records. Constructors copy the
 * plain columns into fields, and most then pass the same row to AfterLoad, which unpacks the
 * nested columns such as costs, properties and drop lists. Every AfterLoad with work to do assigns
 * or clears what it fills, so a second call with the same row replaces the earlier contents
 * instead of adding to them. The two lottery records are complete once constructed and leave
 * AfterLoad empty.
 */
#include "game/masterdata/mst_item_tables.hpp"

#include "game/masterdata/config_reader.hpp"
#include "game/masterdata/game_const.hpp"

using namespace config_read;

MstItem::MstItem(const eng::JsonValue& row) {
  id = readInt(row, "id");
  name = readText(row, "name");
  desc = readText(row, "desc");
  quality = readInt(row, "quality");
  type = readInt(row, "type");
  bag_type = readInt(row, "bag_type");
  sell_price = readInt(row, "sell_price");
  max_stack_size = readInt(row, "max_stack_size");
  path = readText(row, "path");
  // Must stay after the read of type: AfterLoad switches on that field, and with its default of 0
  // no case for "param" would be chosen.
  AfterLoad(row);
}

// Both outputs are reset first, so whichever one the type does not use ends up at its default.
// "param" is fetched before the switch, hence for every type, even those that ignore its content.
void MstItem::AfterLoad(const eng::JsonValue& row) {
  paramValue = MstItemValue{};
  rewardArray.clear();
  eng::JsonValue param = require(row, "param");
  switch (type) {
    case ItemType::material:
      paramValue.value = intMember(param, "value", "param");
      break;
    case ItemType::random_packet:
      // The whole random group becomes a single element, so the array has size 1 however many
      // choices the group holds.
      rewardArray.push_back(randomGroupValue(param, "param"));
      break;
    case ItemType::packet:
      rewardArray = dropListValue(param, "param");
      break;
    default:
      break;
  }
}

MstShop::MstShop(const eng::JsonValue& row) {
  id = readInt(row, "id");
  order_id = readInt(row, "order_id");
  shop_id = readInt(row, "shop_id");
  buy_limit = readInt(row, "buy_limit");
  AfterLoad(row);
}

// Flattens the two nested elements into type, id and count fields, so users of the record need no
// ConfigElement.
void MstShop::AfterLoad(const eng::JsonValue& row) {
  ConfigElement cost = readElement(row, "cost");
  cost_type = cost.type;
  cost_id = cost.model_id;
  cost_count = cost.count;
  ConfigElement reward = readElement(row, "reward");
  reward_type = reward.type;
  reward_id = reward.model_id;
  reward_count = reward.count;
}

MstPropertyShop::MstPropertyShop(const eng::JsonValue& row) {
  id = readInt(row, "id");
  shop_id = readInt(row, "shop_id");
  type = readInt(row, "type");
  desc = readText(row, "desc");
  quality = readInt(row, "quality");
  buy_limit = readInt(row, "buy_limit");
  weight = readInt(row, "weight");
  AfterLoad(row);
}

void MstPropertyShop::AfterLoad(const eng::JsonValue& row) {
  ConfigElement cost = readElement(row, "cost");
  cost_type = cost.type;
  cost_id = cost.model_id;
  cost_count = cost.count;
  // Unlike MstShop, "reward" here is parsed as a property and not as an element with type, id and
  // count.
  property = readProperty(row, "reward");
}

MstGoldFinger::MstGoldFinger(const eng::JsonValue& row) {
  id = readInt(row, "id");
  name = readText(row, "name");
  path = readText(row, "path");
  cost_item_id = readInt(row, "cost_item_id");
  cost_count = readInt(row, "cost_count");
  cost_coin = readInt(row, "cost_coin");
  reward_desc = readText(row, "reward_desc");
  AfterLoad(row);
}

void MstGoldFinger::AfterLoad(const eng::JsonValue& row) {
  // Without the clear, a repeated call would leave two groups where the record promises one.
  rewardArray.clear();
  rewardArray.push_back(readRandomGroup(row, "random_reward_array"));
}

MstLottery::MstLottery(const eng::JsonValue& row) {
  static constexpr const char* kWeights[] = {"weight1", "weight2", "weight3", "weight4", "weight5",
                                             "weight6", "weight7", "weight8", "weight9", "weight10"};
  id = readInt(row, "id");
  group = readInt(row, "group");
  lib_type = readInt(row, "lib_type");
  item_type = readInt(row, "item_type");
  item_id = readInt(row, "item_id");
  item_count = readInt(row, "item_count");
  quality = readInt(row, "quality");
  // Levels count from 1 and the key array from 0: level 1 reads kWeights[0], "weight1", and level
  // 10 reads kWeights[9], "weight10". The loop bound must match the array length, or the index
  // runs past its end.
  for (int level = 1; level <= 10; ++level) weight_array.set(level, readInt(row, kWeights[level - 1]));
}

void MstLottery::AfterLoad(const eng::JsonValue&) {}

int32_t MstLottery::getWeight(int32_t level) const {
  // The lookup yields null for a level that was not stored, such as 0 or 11, and the weight is
  // then 0.
  const int32_t* w = weight_array.find(level);
  return w ? *w : 0;
}

MstLotteryLevel::MstLotteryLevel(const eng::JsonValue& row) {
  id = readInt(row, "id");
  need_count = readInt(row, "need_count");
}

void MstLotteryLevel::AfterLoad(const eng::JsonValue&) {}

MstSign::MstSign(const eng::JsonValue& row) {
  id = readInt(row, "id");
  desc = readText(row, "desc");
  forver_desc = readText(row, "forver_desc");
  AfterLoad(row);
}

void MstSign::AfterLoad(const eng::JsonValue& row) {
  rewardArray = readDropList(row, "reward");
  // The spelling "forver_reward" is the column key itself, so it has to match the configuration
  // data exactly.
  forverRewardArray = readDropList(row, "forver_reward");
}

MstOnlineReward::MstOnlineReward(const eng::JsonValue& row) {
  id = readInt(row, "id");
  time = readInt(row, "time");
  reward_desc = readText(row, "reward_desc");
  AfterLoad(row);
}

void MstOnlineReward::AfterLoad(const eng::JsonValue& row) {
  rewardArray = readDropList(row, "reward_array");
}

MstAccumulativeAdvertise::MstAccumulativeAdvertise(const eng::JsonValue& row) {
  id = readInt(row, "id");
  desc = readText(row, "desc");
  need_count = readInt(row, "need_count");
  AfterLoad(row);
}

void MstAccumulativeAdvertise::AfterLoad(const eng::JsonValue& row) {
  rewardArray = readDropList(row, "reward");
}

MstTask::MstTask(const eng::JsonValue& row) {
  id = readInt(row, "id");
  task_type = readInt(row, "task_type");
  order_id = readInt(row, "order_id");
  name = readText(row, "name");
  tips = readText(row, "tips");
  finish_type = readInt(row, "finish_type");
  AfterLoad(row);
}

void MstTask::AfterLoad(const eng::JsonValue& row) {
  rewardArray = readDropList(row, "reward");
  // Resets the whole struct, since only longParam1 is filled from the row; its other members keep
  // their defaults.
  param = ParamInfo{};
  param.longParam1 = longMember(require(row, "param"), "param1", "param");
}

MstParam::MstParam(const eng::JsonValue& row) {
  id = readInt(row, "id");
  AfterLoad(row);
}

void MstParam::AfterLoad(const eng::JsonValue& row) { first_reward = readDropList(row, "first_reward"); }
