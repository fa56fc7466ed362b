// The player module's one-second tick, new day, tower output, income windows
// and offline earnings on the booted game's player, with a fixed game clock.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/core/device_clock.hpp"
#include "engine/core/event_bus.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/game_const.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/shared_records.hpp"
#include "game/net/simple_http.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/player_module.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/lobby/ui_offline_view.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/ui_notice_view.hpp"
#include "net_test_support.hpp"

namespace {

// In the fixed zone this is 16:00 local time, 28800 seconds before midnight, so tests can move the
// clock forward by some hours without meeting a new day.
constexpr int32_t kNow = 1'800'000'000;
constexpr int64_t kZone = 8 * 3600;  // the test driver's fixed zone

// One second after the local midnight that follows t.
int32_t nextBoundary(int64_t t) {
  // Shifts to local time, rounds down to the day, shifts back and adds a day and a second. For
  // kNow: 1800028800 rounds down to 1799971200, and less 28800 plus 86401 that is 1800028801. A
  // boundary passed in again gives the one 86400 seconds later.
  return static_cast<int32_t>(((t + kZone) / 86400) * 86400 - kZone + 86401);
}

// Boots a whole game for each test, then drives the player module by hand: tests set the game
// clock with setClock and call tick, so the seconds counted are the ticks made, not the time that
// passed. saves counts the save events since SetUp.
class PlayerTicks : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!net_test::gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
    host = bootGameHeadless();
    // Waits until start-up's own requests are over as well as for the title screen; otherwise one
    // of them could arrive after the clearing below and be counted as the test's.
    host->runUntil([] { return net_test::titleOpen() && !SimpleHttp::HasInstance(); }, 400);
    host->http().clearRequests();
    setClock(kNow);
    saveListener = eng::EventBus::get().addListener(GameEvent::OnSavePlayerData, [this] { ++saves; });
  }
  void TearDown() override {
    // The listener holds this fixture's address, so it must leave the bus before the fixture is
    // destroyed. TearDown also runs after a skipped SetUp, when host is still null and nothing was
    // registered.
    if (host) eng::EventBus::get().removeListener(GameEvent::OnSavePlayerData, saveListener);
  }
  void setClock(int32_t t) { DataManager::Instance().setServerTime(t); }
  PlyPlayer& player() { return *DataManager::Instance().player; }
  void tick() { PlayerModule::Instance().onUpdateSecond(); }
  size_t rankReports() { return host->http().requestsTo("api/statistic/rankreport/").size(); }

  std::unique_ptr<eng::TestHost> host;
  int saves = 0;
  eng::EventBus::ListenerId saveListener{};
};

TEST_F(PlayerTicks, TheFirstTickOfANewPlayerRunsTheDailyResetOnce) {
  PlyPlayer& p = player();
  // Zero means no day has been recorded yet, which makes the first tick count as a new day.
  ASSERT_EQ(p.cross_day_time, 0);
  p.gamble_count = 5;
  p.sign_reward_flag = 1;
  p.first_reward_flag = 1;
  p.daily_online_time = 100;
  p.advertise_info.watch_count = 4;
  p.advertise_info.energy_buff_watch_flag = 1;
  p.advertise_info.cd_time = 77;
  p.advertise_info.total_watch_count = 9;
  p.accumulative_advertise_array = {1, 2};
  p.online_reward_array = {3};
  PlyChallenge challenge = PlyChallenge::Create(1);
  challenge.count = 3;
  p.challenge_array.set(1, challenge);
  int history = p.history_online_time;

  tick();
  EXPECT_EQ(p.cross_day_time, nextBoundary(kNow));
  EXPECT_EQ(p.gamble_count, 0);
  EXPECT_EQ(p.sign_reward_flag, 0);
  EXPECT_EQ(p.first_reward_flag, 0);
  EXPECT_EQ(p.daily_online_time, 1);  // reset, then this tick's second
  EXPECT_EQ(p.history_online_time, history + 1);
  EXPECT_EQ(p.advertise_info.watch_count, 0);
  EXPECT_EQ(p.advertise_info.energy_buff_watch_flag, 0);
  // The cooldown and the lifetime count are not daily values and must survive the reset.
  EXPECT_EQ(p.advertise_info.cd_time, 77);
  EXPECT_EQ(p.advertise_info.total_watch_count, 9);
  EXPECT_TRUE(p.accumulative_advertise_array.empty());
  EXPECT_TRUE(p.online_reward_array.empty());
  // The challenge's entry stays in the map; its count alone goes back to zero.
  EXPECT_EQ(p.challenge_array.at(1).count, 0);
  // The save comes from the reset itself, as the regular one is not due until the tenth tick.
  EXPECT_EQ(saves, 1);

  p.gamble_count = 5;
  // One second before the boundary nothing may happen; on the boundary itself the reset runs, and
  // the next boundary lies exactly one day on.
  setClock(nextBoundary(kNow) - 1);
  tick();
  EXPECT_EQ(p.gamble_count, 5);
  setClock(nextBoundary(kNow));
  tick();
  EXPECT_EQ(p.gamble_count, 0);
  EXPECT_EQ(p.cross_day_time, nextBoundary(kNow) + 86400);
}

TEST_F(PlayerTicks, TheNewDayFollowsTheGameClockWhateverTheDeviceClockSays) {
  struct Case {
    const char* name;
    int64_t serverAheadOfDevice;  // seconds
    int32_t crossDayTime;
  };
  // The cases are offsets from the real device time, so the game clock is set days away from it in
  // either direction. The last case keeps both clocks equal and puts the stored boundary a week
  // back.
  const int64_t device = eng::DeviceClock::utcSeconds();
  const Case cases[] = {
      {"device clock three days behind", 3 * 86400, 0},
      {"device clock two days ahead", -2 * 86400, 0},
      {"closed for a week", 0, static_cast<int32_t>(device - 7 * 86400)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t now = static_cast<int32_t>(device + c.serverAheadOfDevice);
    setClock(now);
    player().cross_day_time = c.crossDayTime;
    player().gamble_count = 5;
    tick();
    EXPECT_EQ(player().gamble_count, 0);
    // The new boundary is worked out from the current time, not by adding a day to the old one.
    // After a week away a single reset is enough, and the three further ticks must leave the count
    // at 5.
    EXPECT_EQ(player().cross_day_time, nextBoundary(now));
    player().gamble_count = 5;
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_EQ(player().gamble_count, 5) << "the daily reset ran again";
  }
}

TEST_F(PlayerTicks, SaveRequestsEveryTenthTickAndTheRankingReportEveryThirtieth) {
  player().cross_day_time = nextBoundary(kNow);  // no reset in this test
  // Without a tower level there is no tower output to mix into this test.
  player().tower_level = 0;
  std::vector<int> savingTicks;
  std::vector<int> reportTicks;
  host->logs().take();
  size_t reports = rankReports();
  for (int t = 1; t <= 60; ++t) {
    int before = saves;
    tick();
    // Ticks are told apart by comparing the counters before and after, which gives the tick
    // numbers themselves and so shows a shifted rhythm as well as a wrong total.
    if (saves > before) savingTicks.push_back(t);
    if (rankReports() > reports) reportTicks.push_back(t);
    reports = rankReports();
    host->runFrames(1);  // the report's failure comes back; the queue empties
  }
  EXPECT_EQ(savingTicks, (std::vector<int>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(reportTicks, (std::vector<int>{30, 60}));
  // Its failure is ignored: no log line.
  for (const auto& line : host->logs().take()) EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
}

TEST_F(PlayerTicks, TheTowerPaysWholePeriodsAndCarriesTheRest) {
  PlyPlayer& p = player();
  // The boundary is set ahead so that no daily reset falls into the steps below.
  p.cross_day_time = nextBoundary(kNow + 5000);
  p.tower_level = 1;
  const MstTower* tower = MasterManager::Instance().getTower(1);
  ASSERT_NE(tower, nullptr);
  const eng::BigInt fire(tower->fire_coin);
  const eng::BigInt start = p.getItemCount(ItemConfigId::tower_coin);
  struct Step {
    int32_t at;  // seconds after the first tick
    int32_t stamp;
    long paidPeriods;  // in total
  };
  // A period is 300 seconds. The first tick just sets the stamp. At 1250, 650 seconds have passed
  // since the stamp at 600: two periods are paid, the stamp moves to 1200 and 50 seconds carry
  // over. That is why 1499 pays nothing and 1500 completes the fifth period.
  const Step steps[] = {{0, 0, 0},       {299, 0, 0},     {600, 600, 2},
                        {1250, 1200, 4}, {1499, 1200, 4}, {1500, 1500, 5}};
  for (const Step& s : steps) {
    setClock(kNow + s.at);
    tick();
    EXPECT_EQ(p.tower_reward_time, kNow + s.stamp) << "at " << s.at;
    EXPECT_EQ(p.getItemCount(ItemConfigId::tower_coin), start + fire * s.paidPeriods) << "at " << s.at;
  }

  // A floor of large output over many periods pays its full product.
  p.tower_reward_time = kNow;
  // The amount fits in 32 bits but the product does not: 900 / 300 = 3 periods times 2000000000 is
  // 6000000000.
  const_cast<MstTower*>(tower)->fire_coin = 2'000'000'000;
  eng::BigInt before = p.getItemCount(ItemConfigId::tower_coin);
  setClock(kNow + 900);
  tick();
  EXPECT_EQ(p.getItemCount(ItemConfigId::tower_coin), before + eng::BigInt(6'000'000'000L));
}

TEST_F(PlayerTicks, TheBestOneMinuteIncomeIsKeptAcrossSixWindows) {
  PlyPlayer& p = player();
  p.cross_day_time = nextBoundary(kNow);
  p.coinPerSec = 0;
  p.expPerSec = 0;
  // Coins and experience paid in each ten-tick window.
  const long coins[] = {10, 20, 30, 40, 50, 60, 5, 1, 1, 1, 1, 1, 1};
  for (size_t w = 0; w < std::size(coins); ++w) {
    for (int t = 0; t < 10; ++t) {
      // Spreads a window's amount over its ten ticks, with the remainder on the first: 20 is 2 a
      // tick, while 5 is paid at once. Experience is paid at twice the coins so that the two sums
      // cannot be mistaken for each other.
      p.perCoin += coins[w] / 10 + (t == 0 ? coins[w] % 10 : 0);
      p.perExp += 2 * (coins[w] / 10 + (t == 0 ? coins[w] % 10 : 0));
      if (t == 9) {
        // Checked just before the tenth tick, when the running window must not be in the history
        // yet.
        EXPECT_EQ(p.coinPerSecArray.size(), std::min<size_t>(w, 6)) << "window closed early";
      }
      tick();
    }
    EXPECT_EQ(p.perCoin, 0);
    EXPECT_EQ(p.perTimer, 0);
    ASSERT_EQ(p.coinPerSecArray.size(), std::min<size_t>(w + 1, 6));
    EXPECT_EQ(p.coinPerSecArray.back(), coins[w]);
  }
  // After the seventh window the oldest (10) had gone: 20..60 + 5 = 205 < 210.
  EXPECT_EQ(p.coinPerSec, 210);
  EXPECT_EQ(p.expPerSec, 420);
  // The history holds the last six windows, which add up to 6, while coinPerSec above still shows
  // 210.
  EXPECT_EQ(p.coinPerSecArray, (std::vector<eng::BigInt>{1, 1, 1, 1, 1, 1}));
}

TEST_F(PlayerTicks, OfflineEarningsAreCappedAtTwelveHoursAndHandedToTheScreen) {
  struct Case {
    const char* name;
    int chooseTime;
    int passTime;
    int offline;
    bool pays;
    int paidSeconds;
    int waves;
  };
  // Waves are the paid seconds over the clear time, less a tenth: 3600 / 12 = 300 gives 270.
  // Beyond the cap, 43200 / 5 = 8640 gives 7776, and a clear time of 2 is raised to 5 and gives
  // the same. The first case pays nothing because its 4 seconds fall short of that floor, although
  // the map is cleared in 3.
  const Case cases[] = {
      {"shorter than one wave", 3, 0, 4, false, 0, 0},
      {"an hour at 12 s a wave", 12, 0, 3600, true, 3600, 270},
      {"the best cleared map when the chosen one has no time", 0, 12, 3600, true, 3600, 270},
      {"beyond the cap", 5, 0, 50000, true, 43200, 7776},
      {"a clear time below the floor of 5 s", 2, 0, 50000, true, 43200, 7776},
      {"no cleared map", 0, 0, 99999, false, 0, 0},
  };
  const MstMap* map = MasterManager::Instance().getMap(1);
  ASSERT_NE(map, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlyPlayer& p = player();
    p.choose_map_id = 1;
    p.choose_map_level = 3;
    p.choose_map_time = c.chooseTime;
    p.pass_max_map_id = 1;
    p.pass_max_map_level = 3;
    p.pass_max_map_time = c.passTime;
    p.offline_time = c.offline;
    // Clears what an earlier case may have left, so a hand-over found below belongs to this one.
    DataManager::Instance().viewCallBackParam.reset();
    host->logs().clear();
    const eng::BigInt coinBefore = p.coin;
    const int killsBefore = p.history_kill_monster;
    p.getOfflineReward();
    // What the hand-over carried: the open screen has taken it over, else it
    // still waits in the data hub.
    auto* screen = UIManager::Instance().getUIView<UIOfflineView>("UIOffline");
    auto param = DataManager::Instance().viewCallBackParam;
    if (!c.pays) {
      EXPECT_EQ(screen, nullptr);
      EXPECT_EQ(param, nullptr);
      // Time that pays nothing is kept, so it can add up with later absences.
      EXPECT_EQ(p.offline_time, c.offline);
      continue;
    }
    ParamInfo handed;
    if (screen) {
      handed.intParam1 = screen->rewardTime;
      handed.intParam2 = screen->rewardCount;
      handed.bigParam1 = screen->rewardExp;
      handed.bigParam2 = screen->rewardCoin;
    } else {
      ASSERT_NE(param, nullptr);
      handed = *param;
      // Only while the screen's class is not linked in.
      EXPECT_TRUE(host->logged("OpenUI UIOffline"));
    }
    EXPECT_EQ(handed.intParam1, c.paidSeconds);
    EXPECT_EQ(handed.intParam2, c.waves);
    EXPECT_TRUE(handed.arrayParam1.empty());
    // Paying uses up the whole stored time, including what lies beyond the cap: of 50000 seconds,
    // 6800 are dropped.
    EXPECT_EQ(p.offline_time, 0);
    // A wave counts as 100 kills, so 270 waves add 27000 to the kill history.
    const int kills = c.waves * 100;
    EXPECT_EQ(p.history_kill_monster, killsBefore + kills);
    EXPECT_EQ(p.coin, coinBefore + handed.bigParam2);
    // The rate factor is worked out in single precision.
    auto grant = [&](const eng::BigInt& perKill, int property) -> eng::BigInt {
      // volatile makes each step round to a float, so the expected amount cannot gain precision
      // that the compared value lacks. The factor is carried as an integer scaled by 100000 and
      // divided out last; with a zero rate, 270 waves give perKill times 27000.
      volatile float rate = static_cast<float>(eng::bigToDouble(p.getPropertyValue(property)));
      volatile float factor = (rate / 10000.0f + 1.0f) * static_cast<float>(kills);
      volatile float scaled = factor * 100000.0f;
      return eng::BigInt(perKill * eng::bigFromDouble(scaled)) / 100000;
    };
    EXPECT_EQ(handed.bigParam1, grant(map->base_exp + map->add_exp * 3, BattleProperty::exp_rate));
    EXPECT_EQ(handed.bigParam2, grant(map->base_coin + map->add_coin * 3, BattleProperty::coin_rate));
    // The next case looks the screen up again, so this one must not stay open.
    UIManager::Instance().CloseUI("UIOffline");
  }
}

TEST_F(PlayerTicks, OfflineTimeIsCountedOnlyForAClockThatWentForward) {
  constexpr int32_t N = kNow;
  struct Case {
    int32_t calculated;
    int32_t lastSave;
    std::string line;
    int added;
  };
  // Each of the first three cases breaks one rule: the last computation lies after now, the last
  // save lies before the last computation, or the last save lies after now. The fourth keeps all
  // three and counts now minus the last save, 300 seconds, on top of the 20 unclaimed.
  const Case cases[] = {
      {N + 100, N + 100, "玩家修改了时间1，直接返回 当前时间:1800000000 上一次计算时间 1800000100", 0},
      {N - 50, N - 100, "玩家修改了时间2，直接返回 上一次存储时间:1799999900 上一次计算时间 1799999950", 0},
      {N - 100, N + 10, "玩家修改了时间3，直接返回 当前时间:1800000000 上一次存储时间 1800000010", 0},
      {N - 500, N - 300, "计算出本次离线时间:300 累积未领奖时间 320", 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    PlyPlayer& p = player();
    p.offline_calculate_time = c.calculated;
    p.last_save_time = c.lastSave;
    p.offline_time = 20;
    p.history_offline_time = 1000;
    host->logs().take();
    p.reculateOfflineTime();
    auto lines = host->logs().take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, c.line);
    EXPECT_EQ(p.offline_time, 20 + c.added);
    EXPECT_EQ(p.history_offline_time, 1000 + c.added);
    // A refused computation leaves its stamp alone; a counted one moves it to now.
    EXPECT_EQ(p.offline_calculate_time, c.added ? N : c.calculated);
  }
  // A second computation in the same run is refused.
  player().reculateOfflineTime();
  EXPECT_TRUE(host->logged("玩家修改了时间2，直接返回 上一次存储时间:1799999700 上一次计算时间 1800000000"));
  EXPECT_EQ(player().offline_time, 320);

  // Unclaimed seconds stop at the 32-bit top rather than turning negative.
  player().offline_calculate_time = N - 400;
  player().last_save_time = N - 300;
  // Ten seconds of room against 300 to add, so both totals have to stop at the limit.
  player().offline_time = INT32_MAX - 10;
  player().history_offline_time = INT32_MAX - 10;
  player().reculateOfflineTime();
  EXPECT_EQ(player().offline_time, INT32_MAX);
  EXPECT_EQ(player().history_offline_time, INT32_MAX);
}

TEST_F(PlayerTicks, TheBattlePointToastShowsTheChangeAfterItsDelay) {
  struct Case {
    long before, after;
    const char* toast;  // "" for none
  };
  // The toast shows the size of the change without a sign: 1500 to 1200 reads 300, and the wording
  // and colour tell the direction. No change gives no toast.
  const Case cases[] = {
      {1000, 1500, "<color=#4EFF00>战力提高  500</color>"},
      {1500, 1200, "<color=#FF1100>战力降低  300</color>"},
      {1200, 1200, ""},
  };
  auto* view = UIManager::Instance().getUIView<UINoticeView>("UINotice");
  const auto specials = [&] { return view->specialToasts(); };
  auto& module = PlayerModule::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toast);
    // Removes the toasts of earlier cases, so the count of one below is this case's own.
    std::erase_if(view->notices, [](const UINoticeView::Notice& n) { return n.special; });
    player().battle_point = c.before;
    module.battlePointChange();
    player().battle_point = c.after;
    module.battlePointChange();  // already armed: the first value stays
    // The delay is used up in two halves: nothing may show after the first 0.05 seconds, and the
    // toast is due after the second.
    module.onUpdate(0.05f);
    EXPECT_TRUE(specials().empty());
    module.onUpdate(0.05f);
    // The module must be disarmed even when there was nothing to show, or the next change would be
    // measured from an old value.
    EXPECT_FALSE(module.specialTipsState);
    if (*c.toast == '\0') {
      EXPECT_TRUE(specials().empty());
      continue;
    }
    ASSERT_EQ(specials().size(), 1u);
    EXPECT_EQ(specials().front().get()->find("Text")->getComponent<eng::Text>()->text(), c.toast);
  }
}

TEST_F(PlayerTicks, OnlineSecondsStopAtTheTopInsteadOfWrapping) {
  PlyPlayer& p = player();
  tick();  // the first tick's daily reset is behind us
  p.daily_online_time = INT32_MAX;
  // One below the top, so the first of the two ticks reaches the limit and the second has to hold
  // there. The daily count starts on the limit.
  p.history_online_time = INT32_MAX - 1;
  tick();
  tick();
  EXPECT_EQ(p.daily_online_time, INT32_MAX);
  EXPECT_EQ(p.history_online_time, INT32_MAX);
}

// Checks that the running lobby itself drives the one-second tick, which the other tests call by
// hand.
TEST_F(PlayerTicks, TheLobbyTicksThePlayerModule) {
  auto& gm = GameManager::Instance();
  gm.switchScene(1);
  ASSERT_TRUE(host->runUntil([&] { return gm.lobbyScene != nullptr; }, 200));
  EXPECT_TRUE(host->logged("PlayerModule init"));
  int online = player().history_online_time;
  host->runSeconds(3.0f);
  // Three seconds need not hold three whole ticks, as the first may start part way through a
  // second, so two are enough.
  EXPECT_GE(player().history_online_time, online + 2);
  // A boundary ahead of the current time shows that the new-day check ran as part of those ticks.
  EXPECT_GT(player().cross_day_time, CommonUtil::GetCurrentTime());
}

}  // namespace
