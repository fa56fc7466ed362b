// Map kinds, waves and the ends of a fight, driven through the real lobby.
#include <cmath>
#include <functional>
#include <string>

#include "battle_fixture.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"

using namespace battle_test;

namespace {

int bossCount() {
  int n = 0;
  // Both tests must agree: the object has the boss class and carries the boss flag. An ordinary
  // monster, or a boss of another class, adds nothing.
  for (auto& [id, m] : battle().monsterArray) n += dynamic_cast<MonsterBoss2001*>(m.get()) && m->isBoss ? 1 : 0;
  return n;
}

// Whether a toast with the text is queued or on screen.
bool toastShown(const std::string& text) {
  // The waiting queue is searched first and then the text components in the scenes, because a
  // toast may already have moved from one to the other when a test looks.
  for (const auto& t : NoticeManager::Instance().noticeArray)
    if (t == text) return true;
  for (auto* t : eng::Engine::get().scenes().findAllComponents<eng::Text>(true))
    if (t->text() == text) return true;
  return false;
}

// Runs frames until the battle has built a new map; answers the battle time
// that the ending check saw, or a negative number when none came, and the
// map's own time then.
float runUntilMapEnds(eng::TestHost& host, int maxFrames, float* mapTime = nullptr) {
  // Kept for comparison alone. The old map may be gone once the pointers differ, so it is never
  // read through this pointer.
  MapObject* start = battle().map.get();
  for (int i = 0; i < maxFrames; ++i) {
    // Both clocks are read before the frame, because the frame that ends the map also builds the
    // next one and starts them again from zero.
    float before = battle().battleTime;
    if (mapTime) *mapTime = battle().mapTime;
    frames(host, 1);
    if (battle().map.get() != start) return before;
  }
  return -1;
}

TEST(Waves, SizeAndSpacingFollowTheMapId) {
  struct Case {
    int mapId;
    int perWave;
    // The spacing rounded up to whole frames of 0.0625 s: 0.05 s fits in one, 0.08 s and 0.1 s
    // need two, 0.29 s and 0.3 s need five.
    int framesBetween;  // at 1/16 s a frame
  } cases[] = {
      {200, 6, 1},  // 0.05 s
      {100, 5, 1},  // 0.05 s
      {99, 4, 2},   // 0.08 s
      {70, 3, 2},   // 0.1 s
      {16, 2, 5},   // 0.29 s
      {9, 2, 5},    // 0.3 s
  };
  auto host = bootToLobby();
  // The expected sizes add up wave by wave, which works only while no monster dies.
  makeHeroHarmless();
  for (const Case& c : cases) {
    SCOPED_TRACE("map " + std::to_string(c.mapId));
    battle().changeMap(1, c.mapId, 1);
    ASSERT_TRUE(battle().monsterArray.empty());
    for (int wave = 1; wave <= 3; ++wave) {
      // The first wave waits a full interval too, so the field is still empty here when wave is 1.
      // Time left over is not carried on: map 99 spawns at frames 2, 4 and 6, while a carried
      // 0.045 s would bring its second wave at frame 3.
      frames(*host, c.framesBetween - 1);
      EXPECT_EQ(battle().monsterArray.size(), size_t(c.perWave * (wave - 1)));
      frames(*host, 1);
      EXPECT_EQ(battle().monsterArray.size(), size_t(c.perWave * wave));
    }
    for (auto& [id, m] : battle().monsterArray) {
      EXPECT_GE(m->monsterConfigId, 1001);
      EXPECT_LE(m->monsterConfigId, 1005);
      EXPECT_FALSE(m->isBoss);
      // The place of birth is checked and not the current position, since monsters of the earlier
      // waves have had frames to move.
      eng::Vec3 p = m->born_pos;
      EXPECT_TRUE(p.x >= 5.9f && p.x <= 6.6f && p.y >= 0.76f && p.y <= 2.27f && p.z == 0) << p.x << "," << p.y;
    }
  }
}

TEST(Waves, BossComesAfterTheLastWaveOnlyWithTheSwitchOn) {
  auto host = bootToLobby();
  makeHeroHarmless();
  player().auto_refresh_boss = 1;
  battle().changeMap(1, 200, 1);
  // Map 200 sends a wave on each frame, so 50 frames bring its 50 waves of 6. The frame after them
  // finds no wave left, marks refresh_all and adds the boss, which makes 301 monsters.
  frames(*host, 50);
  EXPECT_EQ(battle().map->now_wave, 50);
  EXPECT_FALSE(battle().map->refresh_all);
  EXPECT_EQ(bossCount(), 0);
  frames(*host, 1);
  EXPECT_TRUE(battle().map->refresh_all);
  EXPECT_TRUE(battle().map->hasRefreshBoss);
  EXPECT_EQ(bossCount(), 1);
  EXPECT_EQ(battle().monsterArray.size(), 301u);
  EXPECT_EQ(battle().battleTime, kDt) << "the clock restarts with the boss";
  frames(*host, 10);
  EXPECT_EQ(battle().monsterArray.size(), 301u) << "nothing comes after the boss";

  // Switch off: the last wave is the end, and a strong hero wins the map.
  player().auto_refresh_boss = 0;
  makeHeroStrong();
  setProp(13, 20000);  // radius 15: the whole field
  battle().changeMap(1, 200, 1);
  MapObject* map = battle().map.get();
  // Again 50 waves and one frame to notice the end. The map must still be the same one here,
  // because the end of the waves alone does not win it while monsters live.
  frames(*host, 51);
  ASSERT_EQ(battle().map.get(), map);
  EXPECT_TRUE(map->refresh_all);
  EXPECT_FALSE(map->hasRefreshBoss);
  EXPECT_EQ(bossCount(), 0);
  EXPECT_GE(runUntilMapEnds(*host, 200), 0.0f) << "won once the last wave was dead";
  EXPECT_EQ(bossCount(), 0);
}

TEST(MapEnd, BossAliveFortySecondsLosesAndRestartsAtTheBestStage) {
  auto host = bootToLobby();
  makeHeroHarmless();
  player().auto_refresh_boss = 1;
  // The best stage 3-7 and the chosen stage 5-2 differ in both numbers, so the checks below can
  // tell a fall back to the best stage from a plain restart.
  player().pass_max_map_id = 3;
  player().pass_max_map_level = 7;
  player().choose_map_id = 5;
  player().choose_map_level = 2;
  battle().changeMap(1, 5, 2);
  eng::BigInt exp = player().exp;
  // At about five frames between waves, the 50 waves take some 250 frames, which leaves room
  // within the limit of 400.
  ASSERT_TRUE(until(*host, [] { return battle().map->hasRefreshBoss; }, 400));
  MapObject* lost = battle().map.get();
  // 40 s after the boss: 640 frames, the check at the start of the next one.
  frames(*host, 639);
  EXPECT_EQ(battle().map.get(), lost);
  // The frame that brought the boss already counted as one, so 639 more make 640 / 16 = 40 s. The
  // time is reached at the end of this frame, but the fight is judged at the start of the next
  // one.
  EXPECT_FLOAT_EQ(battle().battleTime, 40.0f);
  frames(*host, 1);
  EXPECT_NE(battle().map.get(), lost);
  EXPECT_EQ(player().choose_map_id, 3);
  EXPECT_EQ(player().choose_map_level, 7);
  EXPECT_EQ(battle().choose_map_type, 1);
  EXPECT_EQ(battle().choose_map_id, 3);
  EXPECT_EQ(battle().choose_map_level, 7);
  EXPECT_EQ(battle().map->mapInfo.param1, 3);
  EXPECT_EQ(battle().map->mapInfo.param2, 7);
  EXPECT_EQ(player().exp, exp) << "a lost fight pays nothing";
  // The hero is still alive when the time runs out, so this loss must not show the message that
  // belongs to a death.
  EXPECT_FALSE(toastShown("您已死亡，请重新再来！"));
}

TEST(MapEnd, WinReportsTheClearTimeAndRestartsTheChosenStage) {
  auto host = bootToLobby();
  makeHeroStrong();
  setProp(13, 20000);
  player().auto_refresh_boss = 1;
  player().pass_max_map_id = 1;
  player().pass_max_map_level = 5;
  player().choose_map_id = 2;
  player().choose_map_level = 1;
  player().choose_map_time = 0;
  battle().changeMap(1, 2, 1);
  float mapClock = 0;
  float clock = runUntilMapEnds(*host, 2000, &mapClock);
  ASSERT_GT(clock, 0.0f);
  // The boss restarts the battle time for its 40 seconds, but the clear time
  // counts from the map's start: map 2 sends its 50 waves 0.3 s apart, so no
  // win there is quicker than 15 s, however fast the boss falls.
  EXPECT_LT(clock, 10.0f) << "the boss's own time";
  EXPECT_GT(mapClock, 15.0f);
  // The clear time is rounded up to whole seconds, so 15.2 s would be stored as 16. It is taken
  // from the map's clock, which the arrival of the boss does not reset.
  EXPECT_EQ(player().choose_map_time, static_cast<int>(std::ceil(mapClock)));
  EXPECT_EQ(player().pass_max_map_id, 2) << "the boss came out: the best stage rises";
  // Stages are ranked by map before level: 2-1 replaces 1-5 although its level is lower.
  EXPECT_EQ(player().pass_max_map_level, 1);
  EXPECT_EQ(battle().choose_map_type, 1);
  EXPECT_EQ(battle().map->mapInfo.mapType, 1);
  EXPECT_EQ(battle().map->mapInfo.param1, 2);
  EXPECT_EQ(battle().map->mapInfo.param2, 1);
  EXPECT_EQ(battle().battleTime, 0.0f + kDt) << "the new map ran once in the frame that built it";
  EXPECT_EQ(battle().mapTime, 0.0f + kDt);
}

TEST(MapEnd, StepMidFightClearsEverythingAndReportsNothing) {
  auto host = bootToLobby();
  makeHeroStrong();
  setProp(13, 20000);
  battle().changeMap(1, 1, 1);
  // Run into a frame where a kill is still dying.
  bool dying = until(*host, 
      [] {
        for (auto& [id, m] : battle().monsterArray)
          if (m->state == 6) return true;
        return false;
      },
      400);
  ASSERT_TRUE(dying);
  EXPECT_FALSE(battle().textArray.empty());
  EXPECT_FALSE(battle().deathEffectArray.empty());
  eng::BigInt exp = player().exp;
  int64_t nextId = battle().elementId;
  // The step rebuilds the map at once, inside this call. The checks up to the next frames
  // therefore see lists that were emptied directly and a battle time of exactly 0, not one frame's
  // worth.
  ASSERT_TRUE(player().addMap(1));
  EXPECT_TRUE(battle().monsterArray.empty());
  EXPECT_TRUE(battle().bulletArray.empty());
  EXPECT_TRUE(battle().skillArray.empty());
  EXPECT_TRUE(battle().textArray.empty());
  EXPECT_TRUE(battle().deathEffectArray.empty());
  EXPECT_EQ(battle().battleTime, 0.0f);
  EXPECT_EQ(battle().map->mapInfo.param2, 2);
  // Half a second gives a kill that was still pending time to pay out, if it had survived the map
  // change.
  frames(*host, 8);
  EXPECT_EQ(player().exp, exp) << "the dying monster's kill was never reported";
  EXPECT_GE(battle().elementId, nextId);
  // Only the hero is left active under the battle root; the rest went back to the pools.
  int active = 0;
  // Counts the nodes in use against the objects the battle knows, with 1 added for the hero. A
  // node that was dropped from its list but left active would make the count too high.
  for (auto* c : host->find("Map")->children()) active += c->activeSelf() ? 1 : 0;
  EXPECT_EQ(active, 1 + static_cast<int>(battle().monsterArray.size() + battle().bulletArray.size() +
                                         battle().skillArray.size() + battle().deathEffectArray.size()));
}

TEST(MapEnd, DeadHeroGetsTheToastAndRestartsAtTheBestStage) {
  auto host = bootToLobby();
  setProp(16, 0);
  setProp(10, 0);
  setProp(2, 0);
  // With a maximum of 1 health and no dodge, the first damage that gets through kills.
  setProp(3, 1);
  player().pass_max_map_id = 1;
  player().pass_max_map_level = 3;
  player().choose_map_level = 9;
  battle().changeMap(1, 1, 9);
  PlayerObject* hero = battle().battlePlayer;
  // Death and restart fall in different frames. The wait stops in the frame of the death, so the
  // zero health and the killing number can still be seen before the next frame builds a new map
  // and revives the hero.
  ASSERT_TRUE(until(*host, [&] { return hero->isDead; }, 2000));
  EXPECT_EQ(hero->health_point, 0);
  EXPECT_EQ(textsOf("number"), 1) << "the killing number shows";
  frames(*host, 1);
  EXPECT_TRUE(toastShown("您已死亡，请重新再来！"));
  EXPECT_FALSE(hero->isDead) << "revived by the new map";
  EXPECT_EQ(hero->health_point, 1);
  EXPECT_EQ(battle().battlePlayer, hero) << "the same hero for the whole run";
  EXPECT_EQ(player().choose_map_level, 3);
  EXPECT_EQ(battle().map->mapInfo.param2, 3);
}

TEST(BossFights, ChallengeTowerAndTrialStartPayAndReturnToTheMainLine) {
  auto host = bootToLobby();
  makeHeroStrong();
  setProp(13, 20000);  // weakens the bosses to a tenth, and reaches the whole field
  setProp(18, 10000);  // three hits a light
  player().choose_map_id = 1;
  // Chosen level 4 and best level 100 differ on purpose: a win must lead back to the chosen stage
  // 1-4, not to the best one.
  player().choose_map_level = 4;
  player().pass_max_map_id = 1;
  player().pass_max_map_level = 100;

  struct Case {
    const char* name;
    int type;
    std::function<bool()> start;
    std::function<int()> progress;
    int boss;
  } cases[] = {
      {"challenge", 2, [] { return player().startChallenge(1); },
       [] { return player().challenge_array.find(1) ? player().challenge_array.find(1)->count : -1; }, 2001},
      {"tower", 3, [] { return player().startTower(); }, [] { return player().tower_level; }, 2001},
      {"trial", 4, [] { return player().challengeEquipLevel(); }, [] { return player().equip_level; }, 2001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Throws away the log so far, so the line looked for below can come only from this case's own
    // boss.
    host->logs().take();
    ASSERT_TRUE(c.start());
    // Read after the start, so a change made by starting the fight is not mistaken for the reward
    // of the win.
    int before = c.progress();
    ASSERT_EQ(battle().map->mapInfo.mapType, c.type);
    eng::BigInt bossHealth = battle().map->monsterProperty.health_point;
    frames(*host, 15);
    EXPECT_EQ(battle().monsterArray.size(), 0u);
    frames(*host, 1);  // 1 s after the start
    ASSERT_EQ(battle().monsterArray.size(), 1u);
    MonsterObject* boss = battle().monsterArray.begin()->second.get();
    EXPECT_TRUE(boss->isBoss);
    EXPECT_EQ(boss->monsterConfigId, c.boss);
    EXPECT_EQ(boss->health_point, bossHealth);
    EXPECT_FALSE(battle().map->hasRefreshBoss) << "no time limit";
    EXPECT_EQ(host->logged("刷新BOSS "), c.type == 4);
    ASSERT_GE(runUntilMapEnds(*host, 2000), 0.0f);
    EXPECT_EQ(c.progress(), before + 1) << "the win paid";
    EXPECT_EQ(battle().map->mapInfo.mapType, 1) << "back on the main line";
    EXPECT_EQ(battle().map->mapInfo.param1, 1);
    EXPECT_EQ(battle().map->mapInfo.param2, 4);
  }
}

TEST(BossFights, PropertiesThirteenToFifteenWeakenTheBoss) {
  auto host = bootToLobby();
  const MstTower* row = MasterManager::Instance().getTower(1);
  ASSERT_NE(row, nullptr);
  struct Case {
    long p13;
    // The factor is 1 - p / 10000, and one below zero becomes 0.1. So 5000 gives 0.5, 10000 gives
    // exactly 0 and keeps it, and 15000 would give -0.5 and is lifted to 0.1. A boss can thus be
    // weaker at 10000 than at 15000.
    double factor;
  } cases[] = {{0, 1.0}, {5000, 0.5}, {10000, 0.0}, {15000, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p13);
    setProp(13, c.p13);
    setProp(14, c.p13);
    setProp(15, 0);
    battle().changeMap(3, 1, 1);
    const MonsterProperty& s = battle().map->monsterProperty;
    EXPECT_EQ(s.health_point, CommonUtil::EnhanceMult(row->health_point, static_cast<float>(c.factor)));
    EXPECT_EQ(s.attack_point, CommonUtil::EnhanceMult(row->attack_point, static_cast<float>(c.factor)));
    // Property 15 stays at 0 in each case, so the armour must come through unchanged while health
    // and attack shrink.
    EXPECT_EQ(s.armor_point, row->armor_point);
    EXPECT_EQ(battle().getMapArmor(), row->armor_point);
  }
}

}  // namespace
