// The shop, the property shop's purchases, the lottery, the gold finger and
// the gamble. The property shop's daily stock lives in property_shop_rules.cpp.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event_bus.hpp"
#include "engine/log/log.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/consume_module.hpp"
#include "game/player/drop_module.hpp"
#include "game/player/player_module.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"

namespace {

constexpr int kDiamond = 6000;
constexpr int kCoin = 6001;
constexpr int kExp = 6003;
constexpr int kLotteryTask = 4;
constexpr int kGamblePrice = 100;

void toast(const char* text) { NoticeManager::Instance().addMessage(text); }
// Only announces that the player data should be saved; the listeners do the work. The purchase
// methods call it after their grants and counters are in place, so that a listener sees the
// finished state.
void save() { eng::EventBus::get().broadcast("OnSavePlayerData"); }

// Brings a big number into float range for the rate arithmetic. Values beyond the largest finite
// float are clamped to it before the cast, and NaN becomes 0, so the result is always finite.
float toSingle(const eng::BigInt& value) {
  const double d = eng::bigToDouble(value);
  if (std::isnan(d)) return 0.0f;
  return static_cast<float>(std::clamp(d, -3.4028234663852886e38, 3.4028234663852886e38));
}

// Lifetime counters saturate instead of wrapping.
void addSaturated(int& counter, int64_t count) {
  // The sum is made in 64 bits and then clamped, so 2147483640 plus 10 gives 2147483647 and not a
  // negative number.
  counter = static_cast<int>(std::clamp<int64_t>(counter + count, INT32_MIN, INT32_MAX));
}

// Returns a pointer so that the caller can advance the stored counter. Any group other than 2 or 3
// gets the counter of group 1, so the caller must decide whether it may be changed.
int* lotteryCounter(PlyPlayer& player, int group) {
  if (group == 2) return &player.lottery_count_record_2;
  if (group == 3) return &player.lottery_count_record_3;
  return &player.lottery_count_record_1;
}

// Every 10th draw of a group uses library 2, every 50th library 3.
int lotteryLibrary(int64_t drawNumber) {
  // 50 is tested first because its multiples are also multiples of 10: draw 40 uses library 2,
  // draw 50 library 3.
  if (drawNumber % 50 == 0) return 3;
  if (drawNumber % 10 == 0) return 2;
  return 1;
}

// One prize band of the gamble. maxRoll is the band's inclusive upper limit, and its lower end
// follows from the band before, so the table must stay in ascending order.
struct GambleBand {
  int maxRoll;
  int diamonds;
  const char* text;
};
constexpr std::array<GambleBand, 8> kGambleBands = {{
    {500, 0, "谢谢惠顾"},
    {1000, 50, "恭喜！深渊石x50"},
    {3500, 100, "恭喜！深渊石x100"},
    {6000, 200, "恭喜！深渊石x200"},
    {8400, 400, "恭喜！深渊石x400"},
    {9400, 800, "恭喜！深渊石x800"},
    {9900, 2000, "恭喜！深渊石x2000"},
    {10000, 5000, "恭喜！深渊石x5000"},
}};
static_assert(kGambleBands.back().maxRoll == 10000, "the bands cover every roll");

}  // namespace

// ---- shop ----

namespace {

// What a shop purchase buys: the count asked for, down to what today leaves.
int shopCount(const PlyPlayer& player, const MstShop& row, int id, int count) {
  // A limit of 0 or less means no daily limit. Otherwise the request is trimmed: with a limit of 5
  // and 3 already bought, asking for 10 gives 2. The inner max keeps the remainder from going
  // below 0.
  if (row.buy_limit <= 0) return count;
  const PlyShopItem* today = player.shop_item_array.find(id);
  return std::min(count, std::max(0, row.buy_limit - (today ? today->count : 0)));
}

}  // namespace

// Checks the purchase without changing the player. The price is worked out for the trimmed count,
// so a player who asks for 10 with 2 left needs money for just 2.
Refusal PlyPlayer::buyShopItemRefusal(int id, int count) const {
  const MstShop* row = MasterManager::Instance().getShop(id);
  if (!row) return Refusal::silently();
  count = shopCount(*this, *row, id, count);
  if (count <= 0) return Refusal::because(kNoneLeftToday);
  const eng::BigInt cost = eng::bigFromInt64(row->cost_count) * count;
  if (!ConsumeModule::preConsume(*this, {DropConfigElement(row->cost_type, row->cost_id, cost)}))
    return Refusal::because("货币不足");
  return Refusal::none();
}

bool PlyPlayer::buyShopItem(int id, int count) {
  if (refuse(buyShopItemRefusal(id, count))) return false;
  const MstShop* row = MasterManager::Instance().getShop(id);
  // Trimmed again by the same function as in the check, so that price, reward and today's record
  // all use one count.
  count = shopCount(*this, *row, id, count);
  const eng::BigInt cost = eng::bigFromInt64(row->cost_count) * count;
  // Payment comes before the reward and can still fail after the check; then nothing is granted or
  // counted.
  if (!ConsumeModule::consumeOne(*this, row->cost_type, row->cost_id, cost)) {
    toast("货币不足");
    return false;
  }
  DropModule::dropOne(*this, row->reward_type, row->reward_id, eng::bigFromInt64(row->reward_count) * count);
  // Purchases are recorded per day only for rows with a limit, since shopCount reads the record
  // for no others. The first purchase creates it at 0 before adding.
  if (row->buy_limit > 0) {
    PlyShopItem* today = shop_item_array.find(id);
    if (!today) today = &shop_item_array.set(id, PlyShopItem::Create(id, 0));
    today->count += count;
  }
  addSaturated(history_shop_buy_count, count);
  save();
  return true;
}

// ---- property shop ----

namespace {

// Hours of idle earnings, paid as kills on the reference map.
void payIdleHours(PlyPlayer& player, int hours) {
  int mapId = 1;
  int mapLevel = 1;
  int waveSeconds = 15;
  // The chosen map goes first, then the furthest map passed; a time below 1 counts as unset. With
  // neither, map 1 at level 1 with 15 seconds a wave is used.
  if (player.choose_map_time >= 1) {
    mapId = player.choose_map_id;
    mapLevel = player.choose_map_level;
    // A wave counts as at least 5 seconds, which caps the number of waves paid and keeps the later
    // division away from zero.
    waveSeconds = std::max(5, player.choose_map_time);
  } else if (player.pass_max_map_time >= 1) {
    mapId = player.pass_max_map_id;
    mapLevel = player.pass_max_map_level;
    waveSeconds = std::max(5, player.pass_max_map_time);
  }
  const int64_t seconds = static_cast<int64_t>(hours) * 3600;
  eng::Log::info("获得奖励  " + std::to_string(seconds));
  // Only whole waves are paid, at 100 kills each. One hour at 15 seconds a wave is 3600 / 15 = 240
  // waves, so 24000 kills.
  const float waves = std::floor(static_cast<float>(seconds) / static_cast<float>(waveSeconds));
  const float kills = waves * 100.0f;
  const MstMap* map = MasterManager::Instance().getMap(mapId);
  if (!map) return;
  // Properties 7 and 8 are bonuses in ten-thousandths, for experience and coins in turn: a value
  // of 2500 makes the factor 1.25, which is multiplied by the kills.
  const float p7 = toSingle(player.getPropertyValue(7));
  const float p8 = toSingle(player.getPropertyValue(8));
  const eng::BigInt expBase = map->base_exp + map->add_exp * mapLevel;
  const eng::BigInt exp = CommonUtil::EnhanceMult(expBase, (p7 / 10000.0f + 1.0f) * kills);
  const eng::BigInt coinBase = map->base_coin + map->add_coin * mapLevel;
  eng::Log::info("获得奖励rewardCoin  " + eng::bigToString(coinBase));
  const eng::BigInt coins = CommonUtil::EnhanceMult(coinBase, (p8 / 10000.0f + 1.0f) * kills);
  DropModule::dropOne(player, 1, kExp, exp);
  DropModule::dropOne(player, 1, kCoin, coins);
}

}  // namespace

Refusal PlyPlayer::buyPropertyShopItemRefusal(int id, int count) const {
  const PlyPropertyShopItem* offer = property_shop_item_array.find(id);
  if (!offer) return Refusal::silently();
  // The id names an offer in the player's current stock; the offer's shop_id leads to the row with
  // price and limit. The limit is measured against the count kept in the offer itself.
  const MstPropertyShop* row = MasterManager::Instance().getPropertyShop(offer->shop_id);
  if (!row) return Refusal::silently();
  if (row->buy_limit > 0) count = std::min(count, std::max(0, row->buy_limit - offer->count));
  if (count <= 0) return Refusal::because(kNoneLeftToday);
  const eng::BigInt cost = eng::bigFromInt64(row->cost_count) * count;
  if (!ConsumeModule::preConsume(*this, {DropConfigElement(row->cost_type, row->cost_id, cost)}))
    return Refusal::because("货币不足");
  return Refusal::none();
}

bool PlyPlayer::buyPropertyShopItem(int id, int count) {
  if (refuse(buyPropertyShopItemRefusal(id, count))) return false;
  const PlyPropertyShopItem* offer = property_shop_item_array.find(id);
  const MstPropertyShop* row = MasterManager::Instance().getPropertyShop(offer->shop_id);
  // Repeats the trimming of the refusal check and must stay in step with it, or the price paid
  // would differ from the one checked.
  if (row->buy_limit > 0) count = std::min(count, std::max(0, row->buy_limit - offer->count));
  const eng::BigInt cost = eng::bigFromInt64(row->cost_count) * count;
  if (!ConsumeModule::consumeOne(*this, row->cost_type, row->cost_id, cost)) {
    toast("货币不足");
    return false;
  }
  // Type 1 adds to a tally kept under the row's id, not the offer's, so it adds up across offers
  // of the same row. Other types pay idle earnings at once, with property.type read as the number
  // of hours.
  if (row->type == 1) {
    IdValuePair* bought = property_shop_buy_array.find(row->id);
    if (!bought) bought = &property_shop_buy_array.set(row->id, IdValuePair::Create(row->id, 0));
    bought->value += count;
  } else {
    // Paid once whatever the count.
    payIdleHours(*this, row->property.type);
  }
  property_shop_item_array.at(id).count += count;
  save();
  recalculate(true);
  return true;
}

// ---- lottery ----

Refusal PlyPlayer::beginLotteryRefusal(int count) const {
  // The screen draws 1 or 10; a count below 1 would pay for no draw.
  if (count < 1) return Refusal::silently();
  if (getItemCount(kDiamond) < getLotteryPrice(count)) return Refusal::because("材料不足");
  return Refusal::none();
}

// Draws count times from the group's libraries, appends the results to rewardArray and grants
// them. It works in order: check the weights, pay, draw, grant, then advance the counters and the
// group's level.
bool PlyPlayer::beginLottery(int group, int count, std::vector<DropConfigElement>& rewardArray) {
  if (refuse(beginLotteryRefusal(count))) return false;
  const int price = getLotteryPrice(count);
  const MasterManager& master = MasterManager::Instance();
  const int* levelEntry = lottery_level_array.find(group);
  // A group without a lottery level of its own draws with the first column.
  const int level = levelEntry ? *levelEntry : 1;
  // Only groups 1 to 3 advance a counter. Another group reads that of group 1 and leaves it alone,
  // so all draws of one call use the same library.
  const bool countedGroup = group >= 1 && group <= 3;
  int* counter = lotteryCounter(*this, group);

  // Every library these draws will reach must be drawable before anything
  // changes; a library without rows ends the drawing there (checked in turn).
  for (int i = 0; i < count; ++i) {
    // Foretells the number each draw will have while the counter stands still. With the counter at
    // 8 and three draws, the numbers are 9, 10 and 11, so libraries 1, 2 and 1 are checked.
    const int64_t n = static_cast<int64_t>(*counter) + 1 + (countedGroup ? i : 0);
    const int library = lotteryLibrary(n);
    const auto* rows = master.getLotteryArrayByGroup(group, library);
    if (!rows || rows->empty()) break;
    int64_t sum = 0;
    for (const auto& [rowId, row] : *rows) sum += row->getWeight(level);
    if (sum <= 0) {
      eng::Log::error("beginLottery group " + std::to_string(group) + " library " + std::to_string(library) +
                      " has no weight at level " + std::to_string(level));
      return false;
    }
  }

  // Paid before anything is drawn or granted: a payment that fails (no
  // diamond row, too few diamonds) leaves everything as it was.
  if (!ConsumeModule::payCost(*this, kDiamond, price, "材料不足")) return false;

  std::vector<DropConfigElement> drawn;
  for (int i = 0; i < count; ++i) {
    const int64_t n = static_cast<int64_t>(*counter) + 1;
    const auto* rows = master.getLotteryArrayByGroup(group, lotteryLibrary(n));
    if (!rows || rows->empty()) break;
    int64_t sum = 0;
    for (const auto& [rowId, row] : *rows) sum += row->getWeight(level);
    // Picks by weight: with weights 10, 30 and 60, a roll of 35 passes the running sum 10 and
    // stops at 40, the second row. The roll starts at 1 so that a leading row of weight 0 is not
    // chosen. The cap keeps the cast to int in range.
    const int roll = CommonUtil::Random(1, static_cast<int>(std::min<int64_t>(sum, INT32_MAX)));
    int64_t running = 0;
    for (const auto& [rowId, row] : *rows) {
      running += row->getWeight(level);
      if (running >= roll) {
        drawn.emplace_back(row->item_type, row->item_id, eng::BigInt(row->item_count));
        break;
      }
    }
    // Advanced inside the loop because the next draw's library depends on it.
    if (countedGroup) addSaturated(*counter, 1);
  }

  rewardArray.insert(rewardArray.end(), drawn.begin(), drawn.end());
  // Only this call's draws: the caller's list may hold earlier results.
  DropModule::doDrop(*this, drawn, nullptr, true);
  doTask(kLotteryTask, count);
  addSaturated(history_lottery_count, count);
  if (countedGroup) {
    // Stores level 1 for a group that has none, the same level its draws have just used.
    if (!lottery_level_array.find(group)) lottery_level_array.set(group, 1);
    int& counted = lottery_level_count_array[group];
    addSaturated(counted, count);
    int& groupLevel = lottery_level_array[group];
    const MstLotteryLevel* levelRow = master.getLotteryLevel(groupLevel);
    if (levelRow && counted >= levelRow->need_count) {
      // The surplus carries over: 105 counted against a need of 100 raises the level and leaves 5.
      // One call raises it by at most one level, and without a row for the current level the count
      // just grows.
      counted -= levelRow->need_count;
      groupLevel += 1;
    }
  }
  save();
  return true;
}

eng::OrderedMap<int, int> PlyPlayer::getLotteryWeightArray(int group, int libId, int level) const {
  eng::OrderedMap<int, int> sums;
  // Qualities 1 to 7 are all entered at 0 first, so the result has each of them even when the
  // library is missing. Rows of another quality find no entry and are left out.
  for (int quality = 1; quality <= 7; ++quality) sums.set(quality, 0);
  if (const auto* rows = MasterManager::Instance().getLotteryArrayByGroup(group, libId)) {
    for (const auto& [rowId, row] : *rows) {
      if (int* sum = sums.find(row->quality)) *sum += row->getWeight(level);
    }
  }
  return sums;
}

// ---- gold finger ----

Refusal PlyPlayer::buyGoldFingerRewardRefusal(int id, int count) const {
  const MstGoldFinger* row = MasterManager::Instance().getGoldFinger(id);
  if (!row) return Refusal::silently();
  // The screen buys one at a time; a count below 1 would buy nothing.
  if (count < 1) return Refusal::silently();
  // Multiplied as big numbers, so a large count cannot overflow the price.
  if (getItemCount(row->cost_item_id) < eng::BigInt(row->cost_count) * count)
    return Refusal::because("材料不足");
  if (getItemCount(kCoin) < eng::BigInt(row->cost_coin) * count) return Refusal::because("货币不足");
  return Refusal::none();
}

bool PlyPlayer::buyGoldFingerReward(int id, int count) {
  if (refuse(buyGoldFingerRewardRefusal(id, count))) return false;
  const MstGoldFinger* row = MasterManager::Instance().getGoldFinger(id);
  const eng::BigInt items = eng::BigInt(row->cost_count) * count;
  const eng::BigInt coins = eng::BigInt(row->cost_coin) * count;
  std::vector<ConsumeModule::Cost> costs;
  // Costs of zero are left out, and a row that costs nothing skips payment altogether. Each entry
  // carries its own message for the case that it cannot be paid.
  if (items > 0) costs.push_back({row->cost_item_id, items, "材料不足"});
  if (coins > 0) costs.push_back({kCoin, coins, "货币不足"});
  if (!costs.empty() && !ConsumeModule::payCosts(*this, costs)) return false;
  // The whole reward list is dropped once for each unit bought.
  for (int i = 0; i < count; ++i) DropModule::doDrop(*this, row->rewardArray, nullptr, false);
  switch (id) {
    case 1:
      addSaturated(history_finger_count_1, count);
      break;
    case 2:
      addSaturated(history_finger_count_2, count);
      break;
    case 3:
      addSaturated(history_finger_count_3, count);
      break;
    case 4:
      addSaturated(history_finger_count_4, count);
      break;
    default:
      break;
  }
  save();
  return true;
}

// ---- gamble ----

int PlyPlayer::getMaxGambleCount() const { return level / 1000 + 5; }

Refusal PlyPlayer::startGambleRefusal() const {
  // The limit grows by one for every full 1000 levels: level 2500 gives 2 + 5 = 7 gambles.
  if (gamble_count >= getMaxGambleCount()) return Refusal::because("次数不足");
  if (getItemCount(kDiamond) < kGamblePrice) return Refusal::because("货币不足");
  return Refusal::none();
}

// Returns the text of the band that was hit, or an empty string when the gamble was refused or
// could not be paid. The price is taken before the roll, and the try is counted even when the
// prize is nothing.
std::string PlyPlayer::startGamble() {
  if (refuse(startGambleRefusal())) return "";
  if (!ConsumeModule::payCost(*this, kDiamond, kGamblePrice, "货币不足")) return "";
  const int roll = CommonUtil::Random();
  const GambleBand* band = &kGambleBands.back();
  for (const GambleBand& b : kGambleBands) {
    // The first band whose limit reaches the roll wins: 700 is above 500 but within 1000, so it
    // pays 50.
    if (roll <= b.maxRoll) {
      band = &b;
      break;
    }
  }
  if (band->diamonds > 0) DropModule::dropOne(*this, 1, kDiamond, band->diamonds);
  gamble_count += 1;
  save();
  return band->text;
}
