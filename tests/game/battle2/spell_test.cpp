// The hero's spells: where they strike, when, and when they are gone.
#include "../battle/battle_fixture.hpp"
#include "game/battle/spell_object.hpp"

using namespace battle_test;

namespace {

// Damage of one hit. With kTough at 1000000000 a monster outlives 1000 hits (999999000), so no
// count here is cut short by the target dying.
const eng::BigInt kHit{999999};
const eng::BigInt kTough{"1000000000"};

// Hits taken so far by a monster that started with kTough health.
long hitsOn(MonsterObject* m) { return eng::saturateToInt64((kTough - m->health_point) / kHit); }

class Spells : public ::testing::Test {
 protected:
  void SetUp() override {
    host = bootToLobby();
    makeHeroStrong();
    quietField();
  }
  PlayerObject& hero() { return *battle().battlePlayer; }
  // Far right of the hero: its own sword light (radius 5 round x -3) misses.
  MonsterObject* tough(eng::Vec3 pos) {
    MonsterObject* m = spawn(pos);
    // hitsOn measures from kTough, so health must be set before anything strikes; the value from
    // spawn would give a false count.
    m->health_point = kTough;
    m->max_health_point = kTough;
    return m;
  }
  std::unique_ptr<eng::TestHost> host;
};

TEST_F(Spells, StrikeSpellsHitOnceInRadiusTwoOfTheTargetAndDieOnTime) {
  struct Case {
    int skillId;
    int lifeUpdates;  // updates at 1/16 s until the spell is marked dead
    const char* templateName;
  } cases[] = {{11001, 8, "SkillFeng"}, {11003, 5, "SkillIce"}, {11004, 5, "SkillThor"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skillId);
    quietField();
    MonsterObject* target = tough({6.0f, 1.71f, 0});
    ASSERT_EQ(battle().monsterArray.size(), 1u);
    hero().useSkill(c.skillId);  // the only monster is the random pick
    // These two come after the cast so that they cannot be picked as the target. They stand 1.9
    // and 2.2 from the strike at x 6, either side of the radius of 2.
    MonsterObject* near = tough({7.9f, 1.71f, 0});
    MonsterObject* outside = tough({8.2f, 1.71f, 0});
    ASSERT_EQ(battle().skillArray.size(), 1u);
    // A borrowed pointer: skillArray owns the spell, so it must not be read after the last frame
    // below has removed the entry.
    auto* spell = dynamic_cast<SkillStrike*>(battle().skillArray.begin()->second.get());
    ASSERT_NE(spell, nullptr);
    EXPECT_EQ(spell->type, 4);
    EXPECT_EQ(spell->team, 1);
    EXPECT_EQ(spell->targetPos.x, 6.0f);
    EXPECT_EQ(spell->born_pos.x, hero().position().x);

    frames(*host, 1);
    EXPECT_EQ(hitsOn(target), 1);
    EXPECT_EQ(hitsOn(near), 1) << "a monster that came after the cast is hit too";
    EXPECT_EQ(hitsOn(outside), 0);
    ASSERT_NE(spell->node(), nullptr);
    EXPECT_EQ(spell->node()->name(), c.templateName);
    EXPECT_EQ(spell->node()->position().x, 6.0f);

    // One update has already run. For 11001 that makes 1 + 6 = 7 updates alive, and the eighth
    // marks it dead; a life of 5 gives 1 + 3, then the fifth.
    frames(*host, c.lifeUpdates - 2);
    EXPECT_FALSE(spell->isDead);
    frames(*host, 1);
    EXPECT_TRUE(spell->isDead);
    EXPECT_EQ(hitsOn(near), 1) << "a strike spell strikes once";
    frames(*host, 1);
    EXPECT_TRUE(battle().skillArray.empty());
  }
}

TEST_F(Spells, StrikeOnAnEmptySpotHitsNothingAndStillDies) {
  MonsterObject* target = tough({6.0f, 1.71f, 0});
  hero().useSkill(11004);
  // The move leaves it 3 units from the cast spot at x 6. No hit shows that the spell keeps the
  // position taken at the cast instead of following the monster.
  target->setPosition({9.0f, 1.71f, 0});  // walks off before the strike
  frames(*host, 1);
  EXPECT_EQ(hitsOn(target), 0);
  frames(*host, 4);
  EXPECT_TRUE(battle().skillArray.begin()->second->isDead);
}

TEST_F(Spells, CastCountsAndUnknownIds) {
  struct Case {
    int skillId;
    int countProp;
    long count;
    size_t spells;
  } cases[] = {
      {11001, 24, 2, 3}, {11002, 27, 0, 1}, {11003, 30, 1, 2},
      {11004, 33, 3, 4}, {1, 24, 5, 0},     {99999, 24, 5, 0},
  };
  // A known spell id casts one plus its count property: 11001 with property 24 at 2 gives 3. The
  // ids 1 and 99999 give none even with that property at 5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skillId);
    quietField();
    tough({6.0f, 1.71f, 0});
    setProp(c.countProp, c.count);
    hero().useSkill(c.skillId);
    EXPECT_EQ(battle().skillArray.size(), c.spells);
    setProp(c.countProp, 0);
  }
  quietField();
  hero().useSkill(11001);
  EXPECT_TRUE(battle().skillArray.empty()) << "no monster, no spell";
}

TEST_F(Spells, FireBallFallsLandsAndStrikesAfterAFifthOfASecond) {
  MonsterObject* target = tough({6.0f, 1.71f, 0});
  hero().useSkill(11002);
  auto* ball = dynamic_cast<SkillFireBall*>(battle().skillArray.begin()->second.get());
  ASSERT_NE(ball, nullptr);
  ASSERT_TRUE(ball->isInit);
  // The ball starts 5 right of and 5 above the target, which makes the fall the root of 50, or
  // 7.07 units.
  EXPECT_FLOAT_EQ(ball->node()->position().x, 11.0f);
  EXPECT_FLOAT_EQ(ball->node()->position().y, 6.71f);
  MonsterObject* near = tough({4.5f, 1.71f, 0});
  // 7.07 units at 0.44 a frame: inside 0.5 of the spot after 15 frames.
  frames(*host, 14);
  EXPECT_FALSE(ball->attackState);
  frames(*host, 1);
  EXPECT_TRUE(ball->attackState);
  // Three frames are 0.1875 s, short of the 0.2 s delay; the fourth makes 0.25 s and strikes.
  frames(*host, 3);
  EXPECT_EQ(hitsOn(target), 0);
  frames(*host, 1);
  EXPECT_EQ(hitsOn(target), 1);
  EXPECT_EQ(hitsOn(near), 1);
  EXPECT_TRUE(ball->isDead);
}

TEST(SpellsSlowFrames, FireBallThatStepsOverTheSpotDiesInTheAirAt3Seconds) {
  // 0.3 s frames: 2.12 units a step, never within 0.5 of the spot.
  auto host = bootToLobby({}, 0.3f);
  makeHeroStrong();
  quietField();
  MonsterObject* target = spawn({6.0f, 1.71f, 0});
  target->health_point = kTough;
  battle().battlePlayer->useSkill(11002);
  auto* ball = dynamic_cast<SkillFireBall*>(battle().skillArray.begin()->second.get());
  ASSERT_NE(ball, nullptr);
  // Nine frames are 2.7 s and eleven are 3.3 s. The tenth is not checked, as the sum of its 0.3 s
  // steps lands too near 3 to rely on.
  frames(*host, 9);
  EXPECT_FALSE(ball->isDead);
  frames(*host, 2);
  EXPECT_TRUE(ball->isDead);
  EXPECT_FALSE(ball->attackState);
  EXPECT_EQ(hitsOn(target), 0);
}

}  // namespace
