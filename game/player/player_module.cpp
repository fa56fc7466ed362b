/*
 * Drives what happens to the player as time passes. A step per second runs the new-day check, the
 * tower output, the online counters and the income windows, and at longer intervals sends a rank
 * report and asks for a save. A separate per-frame path gathers battle point changes into one
 * message. PlayerModule keeps the timers and reaches the player through the data hub, while the
 * PlyPlayer methods hold the rules and request saves by broadcast.
 */
#include "game/player/player_module.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/core/device_clock.hpp"
#include "engine/core/event_bus.hpp"
#include "engine/core/random.hpp"
#include "engine/log/log.hpp"
#include "game/masterdata/game_const.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/net/http_module.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/drop_module.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"

namespace {
constexpr int kTowerPeriod = 300;
// Six windows of ten ticks cover the last minute of income.
constexpr size_t kIncomeWindows = 6;
constexpr int kIncomeWindowTicks = 10;

void requestSave() { eng::EventBus::get().broadcast(GameEvent::OnSavePlayerData); }

// Online seconds stop at the 32-bit top instead of wrapping negative.
void addSaturated(int32_t& total, int32_t add) {
  const int64_t sum = static_cast<int64_t>(total) + add;
  total = sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

PlyPlayer* hubPlayer() { return DataManager::Instance().player.get(); }

std::string withAmount(const char* pattern, const eng::BigInt& amount) {
  std::string text = pattern;
  size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, CommonUtil::FormatNumber(amount));
  return text;
}
}  // namespace

void PlayerModule::Init() { eng::Log::info("PlayerModule init"); }

void PlayerModule::onUpdate(float delta) {
  if (!specialTipsState) return;
  specialTipsTimer += delta;
  if (specialTipsTimer < specialTipsInterval) return;
  specialTipsState = false;
  specialTipsTimer = 0.0f;
  PlyPlayer* player = hubPlayer();
  if (!player) return;
  const eng::BigInt& now = player->battle_point;
  // Only the net change over the wait is shown: 100 to 130 and back to 120 reports a gain of 20,
  // and a return to 100 reports nothing.
  if (now > lastBattlePoint)
    NoticeManager::Instance().addSpecialMessage(
        withAmount("<color=#4EFF00>战力提高  {0}</color>", eng::BigInt(now - lastBattlePoint)));
  else if (now < lastBattlePoint)
    NoticeManager::Instance().addSpecialMessage(
        withAmount("<color=#FF1100>战力降低  {0}</color>", eng::BigInt(lastBattlePoint - now)));
}

// Takes the present battle_point as the baseline, so it has to be called before the value changes.
// Calls during a running wait are ignored, which keeps the first baseline.
void PlayerModule::battlePointChange() {
  PlyPlayer* player = hubPlayer();
  if (!player || specialTipsState) return;
  specialTipsState = true;
  lastBattlePoint = player->battle_point;
  specialTipsTimer = 0.0f;
}

void PlayerModule::onUpdateSecond() {
  PlyPlayer* player = hubPlayer();
  if (!player) return;
  // Runs ahead of the online counters so that this second counts toward the new day rather than
  // being cleared with the old one.
  player->checkOnCrossDay();
  player->checkTowerReward();
  addSaturated(player->daily_online_time, 1);
  addSaturated(player->history_online_time, 1);
  player->checkPerSecond();
  thirtySecondTimer += 1.0f;
  if (thirtySecondTimer >= 30.0f) {
    thirtySecondTimer = 0.0f;
    onThirtySecondUpdate();
  }
  autoSaveTimer += 1.0f;
  if (autoSaveTimer >= 10.0f) {
    autoSaveTimer = 0.0f;
    requestSave();
  }
}

void PlayerModule::onThirtySecondUpdate() {
  HttpModule::rankReport([this](const std::string& r) { onRankReportSuccess(r); },
                         [this](const std::string& e) { onRankReportFail(e); });
}

void PlayerModule::onRankReportSuccess(const std::string&) {}
void PlayerModule::onRankReportFail(const std::string&) {}

// ---- new day ----

void PlyPlayer::checkOnCrossDay() {
  int32_t now = CommonUtil::GetCurrentTime();
  if (now < cross_day_time) return;
  // The next boundary follows the game clock's own instant (in the device's
  // zone), so a device clock behind the server's cannot leave it in the past.
  int64_t midnight = eng::DeviceClock::localMidnight(now);
  // One second past the next midnight. It is set before onCrossDay so that the save requested
  // there already holds the new boundary; after several days away the reset still runs once.
  cross_day_time = static_cast<int32_t>(std::min<int64_t>(midnight + 86401, INT32_MAX));
  // Timers draw on streams of their own: when one falls due must not change
  // what the fight rolls next.
  eng::Random::Use stream(eng::Random::stream("new day"));
  onCrossDay();
}

void PlyPlayer::onCrossDay() {
  for (auto& [id, challenge] : challenge_array) challenge.count = 0;
  advertise_info.watch_count = 0;
  advertise_info.energy_buff_watch_flag = 0;
  sign_reward_flag = 0;
  daily_online_time = 0;
  accumulative_advertise_array.clear();
  shop_item_array.clear();
  online_reward_array.clear();
  gamble_count = 0;
  first_reward_flag = 0;
  checkTaskOnCrossDay();
  refreshProeprtyShopItem();
  requestSave();
}

// ---- tower output ----

void PlyPlayer::checkTowerReward() {
  const MstTower* tower = MasterManager::Instance().getTower(tower_level);
  if (!tower) return;
  int32_t now = CommonUtil::GetCurrentTime();
  // The first call only starts the clock and pays nothing.
  if (tower_reward_time <= 0) {
    tower_reward_time = now;
    requestSave();
    return;
  }
  if (static_cast<int64_t>(now) < static_cast<int64_t>(tower_reward_time) + kTowerPeriod) return;
  int64_t periods = (static_cast<int64_t>(now) - tower_reward_time) / kTowerPeriod;
  // Moves on by whole periods, not to now, so the remainder carries over: from 1000 to 1950 is 3
  // periods, the time becomes 1900 and 50 seconds stay.
  tower_reward_time = static_cast<int32_t>(tower_reward_time + periods * kTowerPeriod);
  // Whole periods times the floor's output, without a 32-bit wrap.
  eng::BigInt amount = eng::BigInt(static_cast<long>(periods)) * tower->fire_coin;
  eng::Random::Use stream(eng::Random::stream("tower"));
  DropModule::dropOne(*this, GainItemType::item, ItemConfigId::tower_coin, amount);
  requestSave();
}

// ---- income windows ----

void PlyPlayer::checkPerSecond() {
  perTimer += 1;
  if (perTimer < kIncomeWindowTicks) return;
  perTimer = 0;
  // Drops the oldest window once six are held, adds the one just ended and raises best if the sum
  // is higher. best is therefore the highest total over up to sixty ticks, not divided by time,
  // and does not fall here.
  auto close = [](std::vector<eng::BigInt>& windows, eng::BigInt& open, eng::BigInt& best) {
    if (windows.size() >= kIncomeWindows) windows.erase(windows.begin());
    windows.push_back(open);
    open = 0;
    eng::BigInt sum;
    for (const auto& w : windows) sum += w;
    if (sum > best) best = sum;
  };
  close(coinPerSecArray, perCoin, coinPerSec);
  close(expPerSecArray, perExp, expPerSec);
  requestSave();
}
