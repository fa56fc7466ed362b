// Target queries: radius boundaries, tie rules and the two teams.
#include "battle_fixture.hpp"

using namespace battle_test;

namespace {

class Targets : public ::testing::Test {
 protected:
  void SetUp() override {
    host = bootToLobby();
    setProp(16, 0);
    // A dodge chance of 10000 is certain, so a stray hit can't kill the hero in the middle of a
    // query.
    setProp(10, 10000);
    quietField();
  }
  std::unique_ptr<eng::TestHost> host;
};

TEST_F(Targets, NearestFarthestAndListForTheHeroSide) {
  const eng::Vec3 at{0, 0, 0};
  MonsterObject* a = spawn({3, 0, 0});
  MonsterObject* b = spawn({0, 2, 0});  // same distance as c, earlier id
  MonsterObject* c = spawn({2, 0, 0});
  MonsterObject* d = spawn({0, 5, 0});  // exactly on a radius of 5
  MonsterObject* dead = spawn({1, 0, 0});
  // Set by hand, without the kill itself, so the object stays in the battle's list and the queries
  // have to skip it. It is the nearest of the five, at distance 1.
  dead->isDead = true;
  struct Case {
    float radius;
    MonsterObject* nearest;
    MonsterObject* farthest;
    // A radius of 5 includes d, which lies exactly on it, and 4.99 leaves it out. At radius 2 just
    // b and c remain, and the tie goes to the earlier id b for nearest and farthest alike. Within
    // 1.5 there is only the dead one, so nothing is found.
    size_t listed;
  } cases[] = {{5, b, d, 4}, {4.99f, b, a, 3}, {2, b, b, 2}, {1.5f, nullptr, nullptr, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.radius);
    EXPECT_EQ(battle().getNearestEnemyByRadius(at, 1, k.radius), k.nearest);
    EXPECT_EQ(battle().getFarthestEnemyByRadius(at, 1, k.radius), k.farthest);
    auto list = battle().getEnemyArrayByRadius(at, 1, k.radius);
    EXPECT_EQ(list.size(), k.listed);
    for (size_t i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1]->id, list[i]->id) << "id order";
  }
  (void)c;
}

TEST_F(Targets, AMonsterAtDistanceZeroIsBestOnlyUntilTheNextOne) {
  MonsterObject* zero = spawn({0, 0, 0});
  MonsterObject* later = spawn({3, 0, 0});
  // A best distance of 0 counts as having no best yet, so the monster at 3 takes the place of the
  // one standing on the point. Without a later monster, the first would stay the answer.
  EXPECT_EQ(battle().getNearestEnemyByRadius({0, 0, 0}, 1, 5), later);
  (void)zero;
}

TEST_F(Targets, TheMonsterSideSeesOnlyTheHero) {
  PlayerObject* hero = battle().battlePlayer;
  eng::Vec3 far{100, 100, 0};
  EXPECT_EQ(battle().getNearestEnemyByRadius(far, 2, 1), hero) << "at any distance";
  EXPECT_EQ(battle().getRandomEnemyByRadius(far, 2, 1), hero);
  EXPECT_TRUE(battle().getEnemyArrayByRadius(far, 2, 1).empty()) << "the list keeps the radius";
  EXPECT_EQ(battle().getEnemyArrayByRadius(hero->position(), 2, 0).size(), 1u);
  hero->isDead = true;
  EXPECT_EQ(battle().getNearestEnemyByRadius(far, 2, 1), nullptr);
  EXPECT_EQ(battle().getRandomEnemy(2), nullptr);
  EXPECT_TRUE(battle().getEnemyArrayByRadius(hero->position(), 2, 1).empty());
  hero->isDead = false;
}

TEST_F(Targets, RandomPickUsesOneRollOverTheQualifyingMonsters) {
  EXPECT_EQ(battle().getRandomEnemy(1), nullptr);
  MonsterObject* a = spawn({1, 0, 0});
  // The dead monster stands between the two living ones, so the rolls show what is being indexed.
  // Over the living list, 1 is c and 0 is a; over the whole list, 1 would be the dead one.
  spawn({2, 0, 0})->isDead = true;
  MonsterObject* c = spawn({3, 0, 0});
  eng::Random::get().clearScript();
  eng::Random::get().script({1, 0});
  EXPECT_EQ(battle().getRandomEnemy(1), c);
  EXPECT_EQ(battle().getRandomEnemy(1), a);
  EXPECT_EQ(eng::Random::get().scriptedLeft(), 0u);
}

TEST_F(Targets, LookUpByIdAnswersNoneForAnAbsentId) {
  MonsterObject* m = spawn({1, 0, 0});
  PlayerObject* hero = battle().battlePlayer;
  EXPECT_EQ(battle().getBattleObject(m->id, 1, 2), m);
  EXPECT_EQ(battle().getBattleObject(hero->id, 1, 1), hero);
  EXPECT_EQ(hero->id, 1) << "the hero was the first element";
  EXPECT_EQ(battle().getBattleObject(999999, 1, 2), nullptr);
  EXPECT_EQ(battle().getBattleObject(999999, 2, 2), nullptr);
  EXPECT_EQ(battle().getBattleObject(999999, 4, 1), nullptr);
  // The id does exist here, so the empty answer comes from the kind 3 in the second argument.
  EXPECT_EQ(battle().getBattleObject(m->id, 3, 2), nullptr);
}

TEST_F(Targets, ElementIdsNeverRepeatAcrossMaps) {
  int64_t first = spawn({1, 0, 0})->id;
  battle().changeMap(1, 1, 2);
  battle().map->wave_refresh_interval = 1e9f;
  int64_t second = spawn({1, 0, 0})->id;
  EXPECT_GT(second, first);
  // The call answers the current counter and then moves it on by one, so the field always holds
  // the next free id.
  EXPECT_EQ(battle().generateElementId() + 1, battle().elementId);
}

}  // namespace
