// The hero reads its stats live from the player's properties; cooldowns and
// the skill sync follow them.
#include "battle_fixture.hpp"

using namespace battle_test;

namespace {

class HeroStats : public ::testing::Test {
 protected:
  void SetUp() override {
    host = bootToLobby();
    for (int id = 1; id <= 37; ++id) setProp(id, 0);
  }
  PlayerObject& hero() { return *battle().battlePlayer; }
  std::unique_ptr<eng::TestHost> host;
};

TEST_F(HeroStats, SpellFactorsCountsAndIntervalFromProperties) {
  EXPECT_FLOAT_EQ(hero().getSkillFeng(), 1.0f);
  setProp(22, 5000);
  setProp(35, 5000);
  setProp(13, 10000);
  EXPECT_FLOAT_EQ(hero().getSkillFeng(), 4.0f) << "(5000 + 5000 + 10000) / 10000 × (1 + 1)";
  EXPECT_FLOAT_EQ(hero().getSkillHuo(), 1.5f);
  setProp(24, 2);
  setProp(37, 3);
  EXPECT_EQ(hero().getSkillFengCount(), 6);
  EXPECT_EQ(hero().getSkillLeiCount(), 4);
  EXPECT_FLOAT_EQ(hero().attackRadius(), 10.0f);
  // The base interval is copied at reset; the speed is read live.
  EXPECT_FLOAT_EQ(hero().getAttackInterval(), 1.5f);
  setProp(4, 5000);
  EXPECT_FLOAT_EQ(hero().getAttackInterval(), 1.0f);
  setProp(4, -5000);
  EXPECT_FLOAT_EQ(hero().getAttackInterval(), 1.5f);
}

TEST_F(HeroStats, SkillCooldowns) {
  struct Case {
    int skillId;
    long speed, shared;  // P23 and P36 feed the wind spell 11001
    float seconds;
  } cases[] = {
      {1, 0, 0, 1.5f},       // the normal attack: the attack interval
      {301001, 0, 0, 8.0f},  // its row's cd, no reduction for other ids
      {301001, 900, 900, 8.0f},
      {11001, 300, 200, 0.5f},  // no row: 1 s less the wind speed in ms
      {11001, 600, 500, 0.01f},
      {11002, 300, 0, 1.0f},  // fire reads P26, not P23
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skillId);
    setProp(23, c.speed);
    setProp(36, c.shared);
    EXPECT_FLOAT_EQ(hero().getSkillCd(c.skillId), c.seconds);
  }
}

TEST_F(HeroStats, SyncReadsSwordsSplitAndRangeButKeepsHealth) {
  setProp(3, 777);
  battle().changeMap(1, 1, 1);
  EXPECT_EQ(hero().health_point, 777);
  setProp(37, 4);
  setProp(35, 2500);
  setProp(3, 5);
  hero().syncSkill();
  EXPECT_EQ(hero().swordSplitCount, 4);
  EXPECT_FLOAT_EQ(hero().bulletRangeRate, 1.25f);
  EXPECT_EQ(hero().swordCount, static_cast<int>(player().sword_array.size()));
  EXPECT_EQ(hero().health_point, 777) << "a new maximum waits for the next map";
  // A health bar with health above the maximum shows full; max 0 leaves it be.
  eng::SceneObject* bar = hero().healthBarNode.get();
  ASSERT_NE(bar, nullptr);
  hero().health_point = 2000;
  hero().onHealthChange();
  EXPECT_FLOAT_EQ(bar->localScale().x, 1.0f);
  hero().health_point = 777 / 2 + 1;
  hero().onHealthChange();
  EXPECT_NEAR(bar->localScale().x, 389.0f / 777.0f, 1e-6);
  hero().max_health_point = 0;
  hero().health_point = 0;
  hero().onHealthChange();
  EXPECT_NEAR(bar->localScale().x, 389.0f / 777.0f, 1e-6);
}

}  // namespace
