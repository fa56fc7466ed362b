// The hero's attack rhythm and the monsters' walk, wind-up, shot and death,
// frame by frame at 1/16 s.
#include "battle_fixture.hpp"
#include "engine/ui/animator.hpp"
#include "engine/ui/sprite_renderer.hpp"

using namespace battle_test;

namespace {

class Combat : public ::testing::Test {
 protected:
  void SetUp() override {
    host = bootToLobby();
    setProp(10, 10000);  // the hero dodges every bullet unless a test says otherwise
    setProp(3, 1000);
    setProp(16, eng::BigInt("1000000000000"));
    quietField();
  }
  PlayerObject& hero() { return *battle().battlePlayer; }
  std::unique_ptr<eng::TestHost> host;
};

TEST_F(Combat, HeroThrowsALightEachIntervalOnlyWhileAMonsterIsThere) {
  frames(*host, 10);
  EXPECT_EQ(hero().attackTimer, 0.0f) << "no monster, no timer";
  spawn({2.0f, 1.71f, 0})->health_point = eng::BigInt("100000000000");
  frames(*host, 23);
  EXPECT_TRUE(battle().skillArray.empty());
  frames(*host, 1);  // 24 × 1/16 = 1.5 s
  ASSERT_EQ(battle().skillArray.size(), 1u);
  auto* light = dynamic_cast<DaoGuang*>(battle().skillArray.begin()->second.get());
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->born_pos.x, -2.0f);
  EXPECT_TRUE(light->born_pos.y >= 1.0f && light->born_pos.y <= 2.3f);
  EXPECT_EQ(hero().attackTimer, 0.0f);
  // The light's first update is in the frame that threw it; its eighth, 0.5 s
  // on, lands the attack, and it is gone the frame after.
  frames(*host, 6);
  EXPECT_FALSE(light->isDead);
  frames(*host, 1);
  EXPECT_TRUE(light->isDead);
  EXPECT_EQ(hero().animator->currentState(), "attack");
  frames(*host, 1);
  EXPECT_TRUE(battle().skillArray.empty());
  // The timer kept running meanwhile: the next light comes 1.5 s after the first.
  frames(*host, 24 - 8 - 1);
  EXPECT_TRUE(battle().skillArray.empty());
  frames(*host, 1);
  EXPECT_EQ(battle().skillArray.size(), 1u);
}

TEST_F(Combat, AttackHitsEveryMonsterInTheRadiusOnceTwiceOrThrice) {
  struct Case {
    long p13, p17, p18;
    float nearX, farX;  // the hero stands at x -3, same height
    int hits;
  } cases[] = {
      {0, 0, 0, 1.9f, 2.1f, 1},
      {0, 10000, 0, 1.9f, 2.1f, 2},
      {0, 0, 10000, 1.9f, 2.1f, 3},
      {0, 10000, 10000, 1.9f, 2.1f, 3},
      {10000, 0, 0, 6.9f, 7.1f, 1},  // radius 10
  };
  const eng::BigInt full("100000000000");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.p13 << "/" << c.p17 << "/" << c.p18);
    setProp(13, c.p13);
    setProp(17, c.p17);
    setProp(18, c.p18);
    quietField();
    MonsterObject* near = spawn({c.nearX, 1.71f, 0});
    MonsterObject* far = spawn({c.farX, 1.71f, 0});
    near->health_point = near->max_health_point = full;
    far->health_point = far->max_health_point = full;
    near->armor_point = far->armor_point = 0;
    hero().attackTimer = 0;
    frames(*host, 24 + 8);
    EXPECT_EQ(near->health_point, full - 999999 * c.hits);
    EXPECT_EQ(far->health_point, full) << "outside the radius";
  }
}

TEST_F(Combat, AttackWithNothingInReachRollsNothing) {
  spawn({6.0f, 1.71f, 0});
  frames(*host, 24 + 6);
  eng::Random::get().clearScript();
  eng::Random::get().script({777});
  frames(*host, 1);  // the light lands here; the field is empty around the hero
  EXPECT_EQ(eng::Random::get().scriptedLeft(), 1u);
  EXPECT_EQ(hero().animator->currentState(), "idle");
  eng::Random::get().clearScript();
}

TEST_F(Combat, MonsterWalksInWindsUpAndShootsAHomingBullet) {
  setProp(16, 0);  // the hero hits nothing here
  setProp(10, 0);
  setProp(2, 0);
  quietField();
  MonsterObject* m = spawn({6.0f, 1.71f, 0}, 1001, false);
  m->moveSpeed = 2.0f;
  // Walks 1/8 unit a frame towards -x until the hero is within 4 units (x ≤ 1).
  frames(*host, 1);
  EXPECT_EQ(m->state, 1);
  EXPECT_FLOAT_EQ(m->position().x, 6.0f - 0.125f);
  EXPECT_FLOAT_EQ(m->position().y, 1.71f);
  int walked = 1;
  while (m->state == 1 && walked < 100) {
    frames(*host, 1);
    ++walked;
  }
  EXPECT_EQ(m->state, 2);
  EXPECT_LE(eng::Vec3::distance(m->position(), hero().position()), 4.0f);
  EXPECT_GT(m->position().x, 0.99f - 0.13f);
  // Map 1 winds up 2 s: the strike comes on the 32nd update after that, the shot one update later.
  frames(*host, 31);
  EXPECT_EQ(m->state, 2);
  EXPECT_TRUE(battle().bulletArray.empty());
  frames(*host, 1);
  EXPECT_EQ(m->state, 3);
  EXPECT_EQ(m->animator->currentState(), "attack");
  frames(*host, 1);
  EXPECT_EQ(m->state, 1);
  ASSERT_EQ(battle().bulletArray.size(), 1u);
  BulletObject* b = battle().bulletArray.begin()->second.get();
  EXPECT_EQ(b->team, 2);
  EXPECT_NEAR(b->moveDir.x, -1.0f, 1e-4);
  eng::BigInt health = hero().health_point;
  ASSERT_TRUE(until(*host, [] { return battle().bulletArray.empty(); }, 60));
  EXPECT_EQ(hero().health_point, health - 2) << "map 1 level 1 attack 2 against armour 0";
  EXPECT_EQ(textsOf("number"), 1);
}

TEST_F(Combat, KilledMonsterShowsItsDeathSpriteAndReportsAFifthOfASecondLater) {
  MonsterObject* m = spawn({0.5f, 1.71f, 0}, 1003);
  frames(*host, 10);
  ASSERT_EQ(m->state, 2) << "winding up";
  EXPECT_EQ(m->renderer->spritePath(), "Images/cold_ember/monster3_1");
  eng::BigInt exp = player().exp;
  m->onAttackHurt(&hero(), 1.0f);
  ASSERT_TRUE(m->isDead);
  EXPECT_EQ(m->state, 6);
  EXPECT_EQ(m->renderer->spritePath(), "Images/cold_ember/monster3_2");
  EXPECT_EQ(battle().deathEffectArray.size(), 1u);
  frames(*host, 3);  // 0.1875 s
  EXPECT_EQ(player().exp, exp);
  EXPECT_EQ(battle().monsterArray.size(), 1u);
  frames(*host, 1);  // 0.25 s: reported
  EXPECT_GT(player().exp, exp);
  EXPECT_EQ(battle().monsterArray.size(), 1u);
  EXPECT_TRUE(battle().bulletArray.empty()) << "killed while winding up: no shot";
  frames(*host, 1);
  EXPECT_TRUE(battle().monsterArray.empty());
}

TEST(MonsterSprites, ByConfigId) {
  struct Case {
    int id;
    int sprite;
  } cases[] = {{1001, 1}, {2001, 1}, {1002, 2}, {2003, 3}, {1004, 4}, {2005, 5}, {1006, 1}, {0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(MonsterObject::aliveSprite(c.id), "Images/cold_ember/monster" + std::to_string(c.sprite) + "_1");
    EXPECT_EQ(MonsterObject::deadSprite(c.id), "Images/cold_ember/monster" + std::to_string(c.sprite) + "_2");
  }
}

}  // namespace
