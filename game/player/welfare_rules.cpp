// Rewards of rewarded actions and of daily habits: ad rewards, the energy
// buff, the two idle stores, the first reward of the day, ad milestones,
// sign-in, online time, the store-rating reward, used gift codes and the
// level-up reward.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event_bus.hpp"
#include "engine/core/random.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/drop_module.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"

namespace {

constexpr int kDiamond = 6000;
constexpr int kCoin = 6001;
constexpr int kDailyAdLimit = 50;
constexpr int kAdCoolDownSeconds = 10;
constexpr int kEnergyBuffSeconds = 86400;
constexpr int kHookMaxMinutes = 1440;
constexpr int kAutoBoxPeriod = 600;
constexpr int kSignCycle = 30;

void save() { eng::EventBus::get().broadcast("OnSavePlayerData"); }
int now() { return CommonUtil::GetCurrentTime(); }

// A saved moment is a 32-bit second count: a sum past its end stays at the end.
int32_t momentAfter(int64_t from, int64_t seconds) {
  // The sum is made in 64 bits, so it cannot wrap before it is cut: 2147483600 plus 86400 gives
  // 2147483647.
  return static_cast<int32_t>(std::min<int64_t>(from + seconds, INT32_MAX));
}

// Converting a double outside the float range is undefined, so huge values and infinities are
// first clamped to the largest finite float. NaN would pass through the clamp and becomes 0.
float toSingle(const eng::BigInt& value) {
  const double d = eng::bigToDouble(value);
  if (std::isnan(d)) return 0.0f;
  return static_cast<float>(std::clamp(d, -3.4028234663852886e38, 3.4028234663852886e38));
}

bool contains(const std::vector<int>& list, int id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// The main-line map the idle stores pay for, with its level and seconds per
// wave (at least 7).
struct IdleMap {
  int mapId = 0;
  int level = 0;
  int waveSeconds = 0;
};

// None when the player has no clear time on either map.
std::optional<IdleMap> idleStoreMap(const PlyPlayer& player) {
  // The chosen map's own clear time comes first. Without one, the level just below it stands in,
  // paired with pass_max_map_time.
  if (player.choose_map_time > 0) {
    return IdleMap{player.choose_map_id, player.choose_map_level, std::max(7, player.choose_map_time)};
  }
  if (player.pass_max_map_time > 0) {
    IdleMap m;
    // Level 1 has no level below it on the same map, so the step goes to the previous map at its
    // level_range: map 3 level 1 becomes map 2 at its top level, while map 3 level 4 becomes map 3
    // level 3. If that previous map has no row, level 1 is used.
    if (player.choose_map_level == 1) {
      m.mapId = player.choose_map_id - 1;
      const MstMap* below = MasterManager::Instance().getMap(m.mapId);
      m.level = below ? below->level_range : 1;
    } else {
      m.mapId = player.choose_map_id;
      m.level = player.choose_map_level - 1;
    }
    // The floor of 7 also keeps the divisions by waveSeconds away from zero.
    m.waveSeconds = std::max(7, player.pass_max_map_time);
    return m;
  }
  return std::nullopt;
}

// Property 8 counts in ten-thousandths: at 2500 the bonus factor is 1.25, so 1000 kills multiply
// the map's coin value for this level by 1250.
eng::BigInt idleCoins(const PlyPlayer& player, const MstMap& map, int level, float kills) {
  const float p8 = toSingle(player.getPropertyValue(8));
  return CommonUtil::EnhanceMult(map.base_coin + map.add_coin * level, (p8 / 10000.0f + 1.0f) * kills);
}

}  // namespace

// ---- rewards of rewarded actions ----

bool PlyPlayer::getAdvertiseReward(bool isFree) {
  // Property 14 raises the daily limit above 50. It is a big integer, so it is saturated to 64
  // bits before the comparison.
  const int64_t limit = kDailyAdLimit + eng::saturateToInt64(getPropertyValue(14));
  if (advertise_info.watch_count >= limit) return false;
  DropModule::dropOne(*this, 1, kDiamond, 100);
  advertise_info.watch_count += 1;
  advertise_info.total_watch_count += 1;
  // A free claim counts towards the limit and the totals like a watched one, but starts no
  // cool-down.
  if (!isFree) advertise_info.cd_time = momentAfter(now(), kAdCoolDownSeconds);
  history_advertise_count += 1;
  save();
  eng::EventBus::get().broadcast("OnUIAdvertiseRefresh");
  return true;
}

Refusal PlyPlayer::getEnergyBuffRefusal() const {
  if (advertise_info.energy_buff_watch_flag == 1) return Refusal::because("今日已看过");
  return Refusal::none();
}

// Reached after a video, whose press has shown the refusal already.
bool PlyPlayer::getEnergyBuff() {
  if (getEnergyBuffRefusal()) return false;
  const int t = now();
  // A running buff is extended, an expired one restarts from now: with 1000 seconds left the new
  // end lies 87400 seconds ahead, otherwise 86400.
  const int from =
      advertise_info.energy_buff_end_time == 0 ? t : std::max(advertise_info.energy_buff_end_time, t);
  advertise_info.energy_buff_end_time = momentAfter(from, kEnergyBuffSeconds);
  advertise_info.energy_buff_watch_flag = 1;
  history_advertise_count += 1;
  recalculate(true);
  save();
  return true;
}

Refusal PlyPlayer::getAutoBoxRewardRefusal() const {
  if (auto_box_coin <= 0) return Refusal::because("暂无灵石可领取");
  return Refusal::none();
}

// The rate multiplies the stored coins, so 2 pays double. The store is emptied after the drop,
// which still needs the amount.
bool PlyPlayer::getAutoBoxReward(int rewardRate) {
  if (refuse(getAutoBoxRewardRefusal())) return false;
  DropModule::dropOne(*this, 1, kCoin, auto_box_coin * rewardRate);
  auto_box_coin = 0;
  save();
  return true;
}

bool PlyPlayer::getHookReward(int rewardRate) {
  // The test is on stored minutes, not coins, so a store that gathered minutes but no coins can
  // still be emptied.
  if (hook_reward_count <= 0) return false;
  DropModule::dropOne(*this, 1, kCoin, hook_coin * rewardRate);
  std::vector<DropConfigElement> items;
  // The stored items are copied into a drop list with the rate applied, and hook_item_array is
  // cleared once they have been granted.
  for (const auto& [id, item] : hook_item_array) items.emplace_back(1, id, item.count * rewardRate);
  DropModule::doDrop(*this, items, nullptr, false);
  hook_reward_count = 0;
  hook_coin = 0;
  hook_item_array.clear();
  save();
  return true;
}

// ---- idle stores ----

void PlyPlayer::checkHookReward() {
  // Nothing accrues before map index 10, and the clock is not started either, so earlier time is
  // not paid later.
  if (getMapIndex() < 10) return;
  const int t = now();
  // The first call past the gate just starts the clock; minutes count from here.
  if (hook_time <= 0) {
    hook_time = t;
    save();
    return;
  }
  // Widened to 64 bits so that a saved moment near the end of the int range does not overflow.
  if (t < static_cast<int64_t>(hook_time) + 60) return;
  const int minutes = (t - hook_time) / 60;
  // The clock moves by whole minutes, so a remainder is kept: after 150 seconds two minutes are
  // credited and 30 seconds wait for the next call.
  hook_time += 60 * minutes;
  // The store holds 1440 minutes. With 1430 stored, 30 new minutes add 10; the other 20 are lost,
  // since hook_time has already moved past them.
  const int k = std::min(minutes, kHookMaxMinutes - hook_reward_count);
  if (k > 0) {
    const IdleMap ref = idleStoreMap(*this).value_or(IdleMap{1, 1, 10});
    // Three tenths of the time counts as fighting, in whole waves of 51 kills: 10 minutes at 10
    // seconds a wave give 18 waves and 918 kills. A single minute at 20 seconds a wave gives no
    // wave and so no kills, yet still rolls its items.
    const float waves =
        std::floor(static_cast<float>(k) * 60.0f * 0.3f / static_cast<float>(ref.waveSeconds));
    const float kills = 51.0f * waves;
    if (const MstMap* map = MasterManager::Instance().getMap(ref.mapId)) {
      eng::Random::Use stream(eng::Random::stream("hook"));
      hook_coin += idleCoins(*this, *map, ref.level, kills);
      // The map's reward table is rolled once per credited minute, and equal items are merged into
      // one stack by model id.
      for (int i = 0; i < k; ++i) {
        for (const DropConfigElement& e : DropModule::preDrop(map->rewardArray)) {
          if (e.count <= 0) continue;  // a roll that resolved to nothing
          PlyItem* stored = hook_item_array.find(e.model_id);
          if (stored) {
            stored->count += e.count;
          } else {
            hook_item_array.set(e.model_id, PlyItem::Create(e.model_id, e.count));
          }
        }
      }
    }
    // Minutes are counted even when the map has no row, so the store still fills up to its cap.
    hook_reward_count += k;
  }
  save();
}

void PlyPlayer::checkAutoBoxReward() {
  if (getMapIndex() < 50) return;
  const int t = now();
  if (auto_box_time <= 0) {
    auto_box_time = t;
    save();
    return;
  }
  if (t < static_cast<int64_t>(auto_box_time) + kAutoBoxPeriod) return;
  // Whole periods of 600 seconds are taken and the rest stays on the clock: 1500 seconds credit
  // 1200 and leave 300.
  const int accrued = (t - auto_box_time) / kAutoBoxPeriod * kAutoBoxPeriod;
  auto_box_time += accrued;
  const std::optional<IdleMap> ref = idleStoreMap(*this);
  // The clock has already moved on, so periods spent without any clear time pay nothing
  // afterwards. The other idle store falls back to map 1 here instead.
  if (!ref) return;
  // A wave counts as 100 kills over the full time, rounded up: 1200 seconds at 10 seconds a wave
  // give 12000 kills. Unlike the hook store, this one has no cap on stored time.
  const float kills = std::ceil(static_cast<float>(accrued) / static_cast<float>(ref->waveSeconds) * 100.0f);
  if (const MstMap* map = MasterManager::Instance().getMap(ref->mapId)) {
    auto_box_coin += idleCoins(*this, *map, ref->level, kills);
  }
  save();
}

// ---- daily habits ----

Refusal PlyPlayer::getFirstRewardRefusal() const {
  if (first_reward_flag == 2) return Refusal::because("今日已领取");
  if (first_reward_flag == 0) return Refusal::because("今日还未观看广告");
  if (!MasterManager::Instance().getParam()) return Refusal::silently();
  return Refusal::none();
}

bool PlyPlayer::getFirstReward() {
  if (refuse(getFirstRewardRefusal())) return false;
  // The count is raised after the grant, so the first claim pays 500 and one with three earlier
  // claims pays 650.
  DropModule::dropOne(*this, 1, kDiamond, 500 + 50 * eng::bigFromInt64(history_daily_reward_count));
  first_reward_flag = 2;
  history_daily_reward_count += 1;
  save();
  return true;
}

Refusal PlyPlayer::getAccumulativeAdvertiseRewardRefusal(int id) const {
  if (contains(accumulative_advertise_array, id)) return Refusal::silently();
  const MstAccumulativeAdvertise* row = MasterManager::Instance().getAccumulativeAdvertise(id);
  if (!row) return Refusal::silently();
  if (advertise_info.watch_count < row->need_count) return Refusal::because("条件不满足");
  return Refusal::none();
}

bool PlyPlayer::getAccumulativeAdvertiseReward(int id) {
  if (refuse(getAccumulativeAdvertiseRewardRefusal(id))) return false;
  const MstAccumulativeAdvertise* row = MasterManager::Instance().getAccumulativeAdvertise(id);
  // The milestone is marked before the drop, so a second claim of the same id reached during the
  // grant would be refused.
  accumulative_advertise_array.push_back(id);
  DropModule::doDrop(*this, row->rewardArray, nullptr, false);
  save();
  return true;
}

Refusal PlyPlayer::signRewardRefusal() const {
  if (sign_reward_flag > 0) return Refusal::silently();
  // Rows are numbered from 1 and repeat after 30 claims: a count of 0 reads row 1, 29 reads row
  // 30, and 30 reads row 1 again.
  const MstSign* row = MasterManager::Instance().getSign(sign_reward_count % kSignCycle + 1);
  if (!row) return Refusal::silently();
  return Refusal::none();
}

bool PlyPlayer::signReward() {
  if (refuse(signRewardRefusal())) return false;
  // Must be read before the count goes up, with the same formula as the refusal; that check has
  // proved the row exists.
  const MstSign* row = MasterManager::Instance().getSign(sign_reward_count % kSignCycle + 1);
  DropModule::doDrop(*this, row->rewardArray, nullptr, false);
  sign_reward_count += 1;
  sign_reward_flag = 1;
  // Signing in also advances the tasks of finish type 5 by one.
  doTask(5, 1);
  save();
  return true;
}

Refusal PlyPlayer::getOnlineRewardRefusal(int id) const {
  if (contains(online_reward_array, id)) return Refusal::silently();
  const MstOnlineReward* row = MasterManager::Instance().getOnlineReward(id);
  if (!row) return Refusal::silently();
  if (daily_online_time < row->time) return Refusal::because("条件不满足");
  return Refusal::none();
}

bool PlyPlayer::getOnlineReward(int id) {
  if (refuse(getOnlineRewardRefusal(id))) return false;
  const MstOnlineReward* row = MasterManager::Instance().getOnlineReward(id);
  online_reward_array.push_back(id);
  DropModule::doDrop(*this, row->rewardArray, nullptr, false);
  doTask(6, 1);
  save();
  return true;
}

// A claimed reward (2) is the one case refused here. The reward screen itself sends a press at
// flag 0 to the store page instead of claiming.
Refusal PlyPlayer::getTapRewardRefusal() const {
  if (tap_reward_flag == 2) return Refusal::silently();
  return Refusal::none();
}

bool PlyPlayer::getTapReward() {
  if (refuse(getTapRewardRefusal())) return false;
  DropModule::dropOne(*this, 1, kDiamond, 3000);
  tap_reward_flag = 2;
  save();
  return true;
}

bool PlyPlayer::canUseActiveCode(const std::string& code) const {
  return std::find(active_code_array.begin(), active_code_array.end(), code) == active_code_array.end();
}

// A code is kept once however often it is passed in, while the save goes out each time.
void PlyPlayer::useActiveCode(const std::string& code) {
  if (canUseActiveCode(code)) active_code_array.push_back(code);
  save();
}

Refusal PlyPlayer::getLevelUpgradeRewardRefusal() const {
  if (level_upgrade_reward >= level) return Refusal::silently();
  return Refusal::none();
}

bool PlyPlayer::getLevelUpgradeReward() {
  if (refuse(getLevelUpgradeRewardRefusal())) return false;
  // Pays 10 for each level since the last claim: level 12 with 9 already rewarded gives 30.
  // Setting the mark to the current level afterwards makes a repeat claim refuse until the next
  // level-up.
  DropModule::dropOne(*this, 1, kDiamond,
                      eng::bigFromInt64(static_cast<int64_t>(level) - level_upgrade_reward) * 10);
  level_upgrade_reward = level;
  save();
  return true;
}
