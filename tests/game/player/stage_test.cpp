// Map steps, the starts of challenges, tower floors and trials, and what the
// battle's kill and win reports pay.
#include "game/battle/battle_module.hpp"
#include "player_fixture.hpp"

namespace player_test {
namespace {

// The tests below trace their expected values from the small tables loaded here, so changing one
// row can shift the numbers in several tests.
class StageTest : public PlayerRulesTest {
 protected:
  // The base setup runs first and the event counts are cleared last, so that a test counts only
  // the events raised after its setup.
  void SetUp() override {
    PlayerRulesTest::SetUp();
    standardItems();
    // Both maps hold 100 levels, and total_level is the number of levels before a map. A stage's
    // index is total_level plus its level, so map 2 level 5 is 100 + 5 = 105.
    table("MstMap", {row("MstMap", {{"id", 1},
                                    {"total_level", 0},
                                    {"level_range", 100},
                                    {"base_exp", 100.0},
                                    {"add_exp", 5.0},
                                    {"base_coin", 10.0},
                                    {"add_coin", 2.0}}),
                     row("MstMap", {{"id", 2}, {"total_level", 100}, {"level_range", 100}})});
    // The need of 1000000 lies far above the experience these tests earn, which keeps level-ups
    // out of the totals they compare.
    table("MstLevel", {row("MstLevel", {{"id", 0}, {"need_exp", 1000000}})});
    table("MstChallenge",
          {row("MstChallenge", {{"id", 3}, {"limit_count", 2}, {"reward_array", {element(1, 6000, 7)}}})});
    table("MstTower", {row("MstTower", {{"id", 1}, {"reward_array", {element(1, 1005, 4)}}}),
                       row("MstTower", {{"id", 2}})});
    // Level 1 asks for 1, which a fresh player meets, level 2 asks for 150, which it does not, and
    // level 3 has no row. The trial starts below use all three cases.
    table("MstEquipLevel", {row("MstEquipLevel", {{"id", 1}, {"need_max_map_id", 1}}),
                            row("MstEquipLevel", {{"id", 2}, {"need_max_map_id", 150}})});
    table("MstTask", {row("MstTask", {{"id", 1}, {"finish_type", 3}, {"param", {{"param1", 100}}}})});
    table("MstPropertyShop", {row("MstPropertyShop", {{"id", 1}, {"reward", triple(1, 7, 2500)}})});
    clearEvents();
  }

  // Writes the chosen stage directly, so unlike addMap and reduceMap it resets no timers and
  // restarts no fight.
  void at(int mapId, int level) {
    player().choose_map_id = mapId;
    player().choose_map_level = level;
  }
  BattleModule& battle() { return BattleModule::Instance(); }
  MapInfo mainLine(int mapId, int level) { return MapInfo{1, mapId, level, 0}; }
};

TEST_F(StageTest, MapStepsWithBothCaps) {
  // The results follow the stage index: down 5 from map 2 level 3 is 103 - 5 = 98, which is map 1
  // level 98. Index 100 is still the last level of map 1, not a level 0 of map 2. In the last row,
  // 50 + 2147483647 would overflow a 32-bit int, so the cap at 200 has to hold without wrapping.
  const struct {
    const char* name;
    int fromMap, fromLevel;
    bool up;
    int count;
    int toMap, toLevel, index;
    std::vector<std::string> toasts;
  } cases[] = {
      {"up into the next map", 1, 95, true, 10, 2, 5, 105, {}},
      {"up past the last level", 2, 95, true, 10, 2, 100, 200, {"已达最大地图等级"}},
      {"down into the previous map", 2, 3, false, 5, 1, 98, 98, {}},
      {"down past the first level", 1, 3, false, 10, 1, 1, 1, {"已达最低地图等级"}},
      {"a step of 0 stays", 1, 100, true, 0, 1, 100, 100, {}},
      {"down from stage 1 stays there", 1, 1, false, 1, 1, 1, 1, {"已达最低地图等级"}},
      {"up from the last stage stays there", 2, 100, true, 1, 2, 100, 200, {"已达最大地图等级"}},
      {"a huge step up is capped, not wrapped", 1, 50, true, 2147483647, 2, 100, 200, {"已达最大地图等级"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    at(c.fromMap, c.fromLevel);
    // These leftovers of the previous stage are made nonzero so that the zeros checked after the
    // step prove a reset. Steps that end where they began must reset them too.
    player().choose_map_time = 12;
    player().coinPerSec = 5;
    player().perExp = 6;
    player().perTimer = 3;
    player().coinPerSecArray = {1, 2};
    battle().battleTime = 9.0f;
    battle().mapTime = 9.0f;
    clearToasts();
    clearEvents();
    // A capped step, even one that cannot move at all, still returns true; only its toast tells it
    // apart.
    EXPECT_TRUE(c.up ? player().addMap(c.count) : player().reduceMap(c.count));
    EXPECT_EQ(player().choose_map_id, c.toMap);
    EXPECT_EQ(player().choose_map_level, c.toLevel);
    EXPECT_EQ(player().getMapIndex(), c.index);
    EXPECT_EQ(toasts(), c.toasts);
    EXPECT_EQ(player().choose_map_time, 0);
    EXPECT_EQ(player().coinPerSec, 0);
    EXPECT_EQ(player().perExp, 0);
    EXPECT_EQ(player().perTimer, 0);
    EXPECT_TRUE(player().coinPerSecArray.empty());
    EXPECT_EQ(battle().choose_map_type, 1);
    EXPECT_EQ(battle().choose_map_id, c.toMap);
    EXPECT_EQ(battle().choose_map_level, c.toLevel);
    EXPECT_EQ(battle().battleTime, 0.0f) << "the fight restarted";
    EXPECT_EQ(battle().mapTime, 0.0f);
    EXPECT_EQ(events("OnSavePlayerData"), 1);
    EXPECT_EQ(events("OnUILobbyRefresh"), 1);
  }

  // Map 9 has no row, so both steps are refused and getMapIndex falls back to 1.
  at(9, 1);
  EXPECT_FALSE(player().addMap(1)) << "no row for the chosen map";
  EXPECT_FALSE(player().reduceMap(1));
  EXPECT_EQ(player().getMapIndex(), 1);
  player().pass_max_map_id = 2;
  player().pass_max_map_level = 40;
  // The 100 levels before map 2 plus level 40 give 140.
  EXPECT_EQ(player().getMaxMapIndex(), 140);
}

TEST_F(StageTest, ChallengeTowerAndTrialStarts) {
  EXPECT_FALSE(player().startChallenge(99));
  EXPECT_TRUE(player().startChallenge(3));
  EXPECT_EQ(player().challenge_array.at(3).count, 0) << "starting does not count";
  EXPECT_EQ(battle().choose_map_type, 2);
  EXPECT_EQ(battle().choose_map_id, 3);
  player().challenge_array.at(3).count = 2;
  EXPECT_FALSE(player().startChallenge(3));

  // tower_level is the last floor won and the start goes to the one after it: 1 leads to floor 2,
  // while 2 is refused because floor 3 has no row.
  player().tower_level = 1;
  EXPECT_TRUE(player().startTower());
  EXPECT_EQ(battle().choose_map_type, 3);
  EXPECT_EQ(battle().choose_map_id, 2);
  player().tower_level = 2;
  EXPECT_FALSE(player().startTower());

  // Unlike the tower, the trial takes the current equip_level as its map id, not the one after it.
  EXPECT_TRUE(player().challengeEquipLevel());
  EXPECT_EQ(battle().choose_map_type, 4);
  EXPECT_EQ(battle().choose_map_id, 1);
  EXPECT_EQ(battle().choose_map_level, 1);
  player().equip_level = 2;
  EXPECT_FALSE(player().challengeEquipLevel());
  player().equip_level = 3;
  EXPECT_FALSE(player().challengeEquipLevel());

  // Five starts were refused but only four toasts appear, in call order, because the unknown
  // challenge 99 is refused silently.
  EXPECT_EQ(toasts(), (std::vector<std::string>{"次数不足", "已达最大等级", "条件不满足", "已达最大等级"}));
  EXPECT_EQ(events("OnSavePlayerData"), 0) << "starts request no save";
}

TEST_F(StageTest, MainLineKillsAndWinsPay) {
  // The shop row's 2500 counts in ten-thousandths, so it adds 0.25. The purchase is written
  // straight into the array, and recalculate follows so that the bonus is in force before the
  // first kill.
  player().property_shop_buy_array.set(1, IdValuePair::Create(1, 1));  // experience +25 %
  player().recalculate(true);
  clearEvents();

  // At level 10 the map row gives 100 + 5 * 10 = 150 experience and 10 + 2 * 10 = 30 coins. The
  // bonus makes 187.5 of the experience, whose fraction is dropped, and leaves the coins alone.
  player().onMonsterDead(false, mainLine(1, 10), false, 501);
  EXPECT_EQ(player().exp, 187) << "EnhanceMult(150, 1.25)";
  EXPECT_EQ(player().coin, 30);
  EXPECT_EQ(player().perExp, 187);
  EXPECT_EQ(player().perCoin, 30);
  EXPECT_EQ(player().history_kill_monster, 1);
  EXPECT_EQ(player().time_system_energy, 1);
  EXPECT_EQ(player().monster_record_array.at(501).count, 1);
  EXPECT_EQ(player().task_array.at(1).progress, 1);
  EXPECT_EQ(events("OnSavePlayerData"), 0) << "kills request no save";

  // A win pays one more kill but does not count one; the clear time is the
  // map's time taken up to a whole second.
  at(1, 10);
  battle().mapTime = 12.2f;
  // The first argument marks a win and the third a boss; the best stage moves only when both are
  // set. The payment is the same as for the kill, so experience reaches 187 + 187 = 374.
  player().onMonsterDead(true, mainLine(1, 10), false, 1001);
  EXPECT_EQ(player().exp, 374);
  EXPECT_EQ(player().history_kill_monster, 1);
  EXPECT_EQ(player().choose_map_time, 13);
  EXPECT_EQ(player().pass_max_map_level, 1) << "no boss, no progress";
  EXPECT_EQ(events("OnSavePlayerData"), 0);

  battle().mapTime = 20.0f;
  player().onMonsterDead(true, mainLine(1, 10), true, 1001);
  EXPECT_EQ(player().choose_map_time, 13) << "only a faster win replaces it";
  EXPECT_EQ(player().pass_max_map_id, 1);
  EXPECT_EQ(player().pass_max_map_level, 10);
  // The best stage keeps its own time, so it takes the 20 seconds of this win while
  // choose_map_time stays at 13.
  EXPECT_EQ(player().pass_max_map_time, 20);
  EXPECT_EQ(events("OnSavePlayerData"), 1);

  // Below the best stage: the best stage stays, a save is still requested.
  at(1, 4);
  battle().mapTime = 3.0f;
  player().onMonsterDead(true, mainLine(1, 4), true, 1001);
  EXPECT_EQ(player().pass_max_map_level, 10);
  // The 3 second win is faster but belongs to a lower stage, so it must not replace the 20.
  EXPECT_EQ(player().pass_max_map_time, 20);
  EXPECT_EQ(events("OnSavePlayerData"), 2);

  // The next map beats any level of an earlier one.
  at(2, 1);
  player().onMonsterDead(true, mainLine(2, 1), true, 1001);
  EXPECT_EQ(player().pass_max_map_id, 2);
  EXPECT_EQ(player().pass_max_map_level, 1);

  // A kill on a map without a row only counts.
  const eng::BigInt expBefore = player().exp;
  player().onMonsterDead(false, mainLine(9, 1), false, 0);
  player().onMonsterDead(true, mainLine(9, 1), true, 1001);
  EXPECT_EQ(player().exp, expBefore);
  // The two are the first kill and the one on map 9. Wins add nothing here, and they leave no
  // monster record for 1001 either, so 501 is the only record.
  EXPECT_EQ(player().history_kill_monster, 2);
  EXPECT_EQ(player().monster_record_array.size(), 1u) << "monster id 0 keeps no record";

  // Offline earnings report many kills at once; lifetime counters saturate.
  player().history_kill_monster = 2147483647 - 3;
  player().checkMonsterDeadEvent(100, 0);
  EXPECT_EQ(player().history_kill_monster, 2147483647);
  EXPECT_EQ(player().time_system_energy, 2 + 100);
}

TEST_F(StageTest, OtherMapsPayOnlyTheirWins) {
  player().startChallenge(3);
  // A fresh player has tower_level 0 and equip_level 1, so only floor 1 and trial 1 could be
  // accepted. The kill in challenge 3 is ignored even though that challenge was just started.
  const struct {
    const char* name;
    MapInfo map;
    bool win;
  } ignored[] = {
      {"challenge kill", {2, 3, 1, 0}, false},
      {"unknown challenge", {2, 8, 1, 0}, true},
      {"tower floor that is not next", {3, 2, 1, 0}, true},
      {"trial that is not the next", {4, 2, 1, 0}, true},
      {"form map", {5, 1, 1, 0}, true},
  };
  for (const auto& c : ignored) {
    SCOPED_TRACE(c.name);
    player().onMonsterDead(c.win, c.map, false, 7);
  }
  EXPECT_EQ(player().diamond, 0);
  EXPECT_EQ(player().tower_level, 0);
  EXPECT_EQ(player().equip_level, 1);
  EXPECT_EQ(player().history_kill_monster, 0);
  EXPECT_EQ(events("OnSavePlayerData"), 0);

  // The first two wins pay 7 diamonds each, 2 * 7 = 14, and bring the count to the limit of 2.
  for (int i = 0; i < 3; ++i) player().onMonsterDead(true, {2, 3, 1, 0}, false, 1001);
  EXPECT_EQ(player().challenge_array.at(3).count, 2);
  EXPECT_EQ(player().diamond, 14) << "the win past the limit pays nothing";
  EXPECT_EQ(player().history_challenge_count, 2);

  // Winning floor 1 makes floor 2 the next one, so the same report sent again is ignored.
  player().onMonsterDead(true, {3, 1, 1, 0}, false, 1001);
  EXPECT_EQ(player().tower_level, 1);
  EXPECT_EQ(player().getItemCount(1005), 4);
  player().onMonsterDead(true, {3, 1, 1, 0}, false, 1001);
  EXPECT_EQ(player().getItemCount(1005), 4) << "a floor pays once";

  player().onMonsterDead(true, {4, 1, 1, 0}, false, 1001);
  EXPECT_EQ(player().equip_level, 2);
  // The reported map id matches equip_level here, so the missing row alone holds the level back.
  player().equip_level = 3;
  player().onMonsterDead(true, {4, 3, 1, 0}, false, 1001);
  EXPECT_EQ(player().equip_level, 3) << "no trial row for level 3";
  // Two challenge wins, the tower floor (its bag item and the win), the trial.
  EXPECT_EQ(events("OnSavePlayerData"), 2 + 2 + 1);
}

}  // namespace
}  // namespace player_test
