// The hero's flying swords and the sword bullet.
#include "../battle/battle_fixture.hpp"
#include "engine/ui/trail_renderer.hpp"
#include "game/battle/sword_object.hpp"
#include "game/player/ply_sword.hpp"
#include "game/shell/game_boot.hpp"

using namespace battle_test;

namespace {

const eng::BigInt kHit{999999};
const eng::BigInt kTough{"1000000000"};

long hitsOn(MonsterObject* m) { return eng::saturateToInt64((kTough - m->health_point) / kHit); }

class Swords : public ::testing::Test {
 protected:
  void SetUp() override {
    host = bootToLobby();
    makeHeroStrong();
    quietField();
  }
  PlayerObject& hero() { return *battle().battlePlayer; }
  // Right of x 2: out of reach of the hero's own sword light.
  MonsterObject* tough(eng::Vec3 pos) {
    MonsterObject* m = spawn(pos);
    m->health_point = kTough;
    m->max_health_point = kTough;
    return m;
  }
  // Replaces the owned swords with keys 1 to n, then passes the change to the hero through
  // syncSkill. Clearing first lets a smaller n take swords away; an n of 0 leaves none.
  void ownSwords(int n) {
    player().sword_array.clear();
    for (int i = 1; i <= n; ++i) player().sword_array.set(i, PlySword::Create(i));
    hero().syncSkill();
  }
  std::shared_ptr<BulletPlayer> shoot(MonsterObject* target, int split) {
    auto b = std::make_shared<BulletPlayer>(battle().mapTransform.get(), &hero(), eng::Vec3{0, 1.71f, 0},
                                            target, split, "Prefabs/Game/Bullets/SwordBullet");
    // The bullet is entered under its own id so that the battle steps it. The returned pointer
    // shares ownership, so tests can still read isDead and deadTimer once the battle has dropped
    // the bullet.
    battle().bulletArray[b->id] = b;
    return b;
  }
  std::unique_ptr<eng::TestHost> host;
};

TEST_F(Swords, SwordCountFollowsTheOwnedSwords) {
  // The order both shrinks and grows the set and passes through zero, so leftovers of a larger
  // count would show.
  for (int n : {3, 1, 4, 0, 2}) {
    SCOPED_TRACE(n);
    ownSwords(n);
    EXPECT_EQ(hero().swordCount, n);
    ASSERT_EQ(hero().swordArray.size(), static_cast<size_t>(n));
    for (size_t i = 0; i < hero().swordArray.size(); ++i) {
      SwordObject& s = *hero().swordArray[i];
      EXPECT_TRUE(s.isInit);
      EXPECT_TRUE(s.isHide) << "nothing shows a sword";
      ASSERT_NE(s.node(), nullptr);
      EXPECT_FALSE(s.node()->activeSelf());
      eng::Vec3 rest = hero().position() + PlayerObject::swordRestOffset(static_cast<int>(i));
      EXPECT_FLOAT_EQ(s.position().x, rest.x);
      EXPECT_FLOAT_EQ(s.position().y, rest.y);
    }
  }
}

TEST_F(Swords, RestingTimeShortensWithSwordSpeed) {
  ownSwords(1);
  SwordObject& s = *hero().swordArray[0];
  struct Case {
    long p19;
    float seconds;
  } cases[] = {{0, 1.2f}, {200, 1.0f}, {1200, 0.0f}, {1201, 0.01f}, {5000, 0.01f}};
  // The resting time is 1.2 s less one millisecond per point of property 19: 200 gives 1.0.
  // Exactly 1200 gives 0, and only a result below zero is raised to 0.01.
  for (const Case& c : cases) {
    setProp(19, c.p19);
    EXPECT_FLOAT_EQ(s.getAttackInterval(), c.seconds) << c.p19;
  }
  setProp(18, 5000);
  EXPECT_FLOAT_EQ(s.getAttackRate(), 1.5f);
}

TEST_F(Swords, HiddenSwordDoesNothing) {
  ownSwords(1);
  // This cuts the resting time to 0, so a shown sword would set out at once. The timer staying at
  // 0 shows that a hidden one does not even count time.
  setProp(19, 1200);
  tough({4.5f, 1.71f, 0});
  frames(*host, 5);
  EXPECT_EQ(hero().swordArray[0]->swordState, 0);
  EXPECT_EQ(hero().swordArray[0]->attackTimer, 0.0f);
}

// At 50 units a second a 1/16 s frame steps 3 units, past the 0.5 catch
// distance; the real frame rate steps under 1.
class SwordsFineFrames : public Swords {
 protected:
  // Replaces the base SetUp without calling it, since the frame time is given at boot. A 1/64 s
  // frame moves 50 / 64 = 0.78 units, less than the 1 unit spanned by 0.5 on each side of the
  // target, so the sword cannot skip over it.
  void SetUp() override {
    host = bootToLobby({}, 1.0f / 64.0f);
    makeHeroStrong();
    quietField();
  }
};

TEST_F(SwordsFineFrames, SortieHitsOneMoreTimeThanTheChaseCountThenFliesBack) {
  struct Case {
    long p20;
    long hits;
  } cases[] = {{0, 1}, {2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p20);
    quietField();
    ownSwords(1);
    setProp(19, 1200);  // a sortie on every resting update
    setProp(20, c.p20);
    MonsterObject* m = tough({4.5f, 1.71f, 0});
    SwordObject& s = *hero().swordArray[0];
    s.show();
    EXPECT_TRUE(s.node()->activeSelf());
    // swordState is 0 at rest, 1 on the sortie and 2 flying back. 200 frames are about 3.1 s, well
    // inside the 10 s sortie limit tested below, so the turn comes from the chase count.
    ASSERT_TRUE(until(
        *host, [&] { return s.swordState == 2; }, 200));
    EXPECT_EQ(s.attackCount, c.hits);
    EXPECT_EQ(hitsOn(m), c.hits);
    ASSERT_TRUE(until(
        *host, [&] { return s.swordState == 0; }, 200));
    EXPECT_EQ(s.position().x, s.leftBornPos.x) << "back exactly at its resting place";
    EXPECT_EQ(s.position().y, s.leftBornPos.y);
    EXPECT_EQ(hitsOn(m), c.hits);
    s.hide();
  }
}

TEST_F(Swords, SortieWithoutATargetOrTooLongTurnsBack) {
  ownSwords(1);
  SwordObject& s = *hero().swordArray[0];
  s.show();
  setProp(19, 1200);
  frames(*host, 1);
  EXPECT_EQ(s.swordState, 1) << "starts even with no monster";
  EXPECT_EQ(s.target, nullptr);
  // The first update only starts the sortie; the lack of a target turns the sword back on the next
  // one.
  frames(*host, 1);
  EXPECT_EQ(s.swordState, 2);

  ASSERT_TRUE(until(
      *host, [&] { return s.swordState == 0; }, 40));
  setProp(19, 0);
  MonsterObject* m = tough({4.5f, 1.71f, 0});
  s.moveSpeed = 0.01f;  // never catches it
  ASSERT_TRUE(until(
      *host, [&] { return s.swordState == 1; }, 40));
  // 158 frames are 9.875 s and must not turn the sword; three more reach 10.06 s and must.
  EXPECT_FALSE(until(
      *host, [&] { return s.swordState == 2; }, 158));
  EXPECT_TRUE(until(
      *host, [&] { return s.swordState == 2; }, 3))
      << "10 s into the sortie";
  EXPECT_EQ(hitsOn(m), 0);
}

TEST_F(Swords, SwordBulletJumpsUpToItsSplitCount) {
  struct Case {
    int split;
    int monsters;
    long hits;
  } cases[] = {{0, 5, 1}, {3, 5, 4}, {3, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.split);
    SCOPED_TRACE(c.monsters);
    quietField();
    std::vector<MonsterObject*> ms;
    // Neighbours stand about 3.16 apart, beyond the bullet's basic 0.8 area, so a strike on one
    // does not reach the next. With split 3 and two monsters the total is 3, so one of them is hit
    // more than once.
    for (int i = 0; i < c.monsters; ++i) ms.push_back(tough({4.0f + 3.0f * i, 1.71f + (i % 2), 0}));
    auto b = shoot(ms[0], c.split);
    ASSERT_TRUE(b->isInit);
    ASSERT_NE(b->trailRenderer.get(), nullptr);
    EXPECT_TRUE(b->trailRenderer->emitting());
    ASSERT_TRUE(until(
        *host, [&] { return b->isDead; }, 60));
    // 60 frames are 3.75 s, enough for the bullet to die of age as well, so the timer has to tell
    // the two apart.
    EXPECT_LT(b->deadTimer, 3.0f) << "died of its last hit, not of age";
    long total = 0;
    for (MonsterObject* m : ms) total += hitsOn(m);
    EXPECT_EQ(total, c.hits);
    EXPECT_GE(hitsOn(ms[0]), 1);
  }
}

TEST_F(Swords, SwordBulletAreaGrowsWithTheRangeProperty) {
  struct Case {
    long p35;
    long neighbourHits;
  } cases[] = {{0, 0}, {10000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p35);
    quietField();
    setProp(35, c.p35);
    // Called after setProp and before the shot so that the hero has taken over the new property.
    // The split of 0 below rules out a jump, leaving the area as the one way to reach the
    // neighbour.
    hero().syncSkill();
    MonsterObject* target = tough({4.0f, 1.71f, 0});
    MonsterObject* neighbour = tough({4.0f, 2.91f, 0});  // 1.2 away: inside 1.6, outside 0.8
    auto b = shoot(target, 0);
    ASSERT_TRUE(until(
        *host, [&] { return b->isDead; }, 60));
    EXPECT_EQ(hitsOn(target), 1);
    EXPECT_EQ(hitsOn(neighbour), c.neighbourHits);
  }
}

// The battle owns the hero and the hero its swords; a sword only points back.
// Once the game is torn down (as the next boot does) nothing keeps them.
TEST_F(Swords, HeroAndSwordsGoWithTheBattle) {
  ownSwords(3);
  MonsterObject* m = tough({4.5f, 1.71f, 0});
  frames(*host, 4);
  std::weak_ptr<BattleObject> heroLeft = hero().weak_from_this();
  std::weak_ptr<BattleObject> swordLeft = hero().swordArray[2];
  std::weak_ptr<BattleObject> monsterLeft = m->weak_from_this();
  // Guards against an empty pass: a weak pointer that never had an owner would also read as
  // expired at the end.
  ASSERT_FALSE(heroLeft.expired());
  host.reset();
  resetGameState();
  EXPECT_TRUE(heroLeft.expired()) << "the hero outlived its battle";
  EXPECT_TRUE(swordLeft.expired());
  EXPECT_TRUE(monsterLeft.expired());
}

}  // namespace
