// The damage rule and the hit pipeline: rolls, floors, life steal, one death,
// and the marks a hit leaves.
#include <algorithm>
#include <string>

#include "battle_fixture.hpp"
#include "engine/ui/text.hpp"
#include "game/shell/common_util.hpp"

using namespace battle_test;

namespace {

// A battle object with only the base stats.
struct Dummy : BattleObject {
  // The team picks the branch of the damage rule. In the table below, attackers of team 1 are
  // judged by skill_lei against the armour, and attackers of team 2 by attack point, armour,
  // critical and final damage.
  explicit Dummy(int team_) { team = team_; }
};

TEST(DamageRule, TableOfRollsAndFactors) {
  struct Case {
    const char* name;
    int attackerTeam;
    // The one-hit chance is lei less the defender's armour, out of 10000. With 6000 against 1000
    // it is 5000, so a roll of 5000 still hits and 5001 misses. A hit is worth 999999 and a miss
    // 0.
    long lei, attack, critRate, critDamage, finalDamage;
    long armor, dodge;
    float rate;
    // Rolls are taken in a fixed order, dodge and then critical. A zero rate takes no roll, which
    // is why rows without dodge and critical have an empty list. A dodge ends the sequence, so
    // that row scripts a single number even with a critical rate of 10000.
    std::vector<int> rolls;
    // Attack less armour has a floor of 1, then the factors multiply and the result is cut to a
    // whole number. So 1000 at critical damage 5000 gives 1500, the floor 1 × 1.5 gives 1, and the
    // floor 1 × 0.5 gives 0.
    long damage;
    bool dodged, critical;
  } cases[] = {
      // clang-format off
      {"one-hit at the chance", 1, 6000, 0, 0, 0, 0, 1000, 0, 1.0f, {5000}, 999999, false, false},
      {"one-hit just above the chance", 1, 6000, 0, 0, 0, 0, 1000, 0, 1.0f, {5001}, 0, false, false},
      {"one-hit chance 0 never hits", 1, 1000, 0, 0, 0, 0, 1000, 0, 1.0f, {1}, 0, false, false},
      {"one-hit chance 10000 always hits", 1, 10000, 0, 0, 0, 0, 0, 0, 1.0f, {10000}, 999999, false, false},
      {"one-hit ignores dodge, critical and rate", 1, 10000, 5, 10000, 5000, 0, 0, 10000, 0.1f, {10000}, 999999,
       false, false},
      {"armour above attack leaves the floor of 1", 2, 0, 100, 0, 0, 0, 150, 0, 1.0f, {}, 1, false, false},
      {"a critical floor of 1 truncates to 1", 2, 0, 100, 10000, 5000, 0, 150, 0, 1.0f, {1}, 1, false, true},
      {"critical at the rate", 2, 0, 1000, 5000, 5000, 0, 0, 0, 1.0f, {5000}, 1500, false, true},
      {"no critical above the rate", 2, 0, 1000, 5000, 5000, 0, 0, 0, 1.0f, {5001}, 1000, false, false},
      {"dodged at the dodge point", 2, 0, 1000, 10000, 0, 0, 0, 10000, 1.0f, {10000}, 1, true, false},
      {"not dodged above it, then no critical", 2, 0, 1000, 10000, 0, 0, 0, 3000, 1.0f, {3001, 10000}, 1000, false,
       true},
      {"final damage", 2, 0, 1000, 0, 0, 2000, 0, 0, 1.0f, {}, 1200, false, false},
      {"damage rate", 2, 0, 1000, 0, 0, 0, 0, 0, 0.5f, {}, 500, false, false},
      {"the floor times a small rate truncates to 0", 2, 0, 2, 0, 0, 0, 5, 0, 0.5f, {}, 0, false, false},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dummy attacker(c.attackerTeam), defender(c.attackerTeam == 1 ? 2 : 1);
    attacker.skill_lei = c.lei;
    attacker.attack_point = c.attack;
    attacker.critical_rate = c.critRate;
    attacker.critical_damage = c.critDamage;
    attacker.final_damage = c.finalDamage;
    defender.armor_point = c.armor;
    defender.dodge_point = c.dodge;
    // The random source is shared by the whole process, so a roll left over from an earlier case
    // would shift the rolls scripted here.
    eng::Random::get().clearScript();
    for (int r : c.rolls) eng::Random::get().scriptOne(r);
    HurtResult r = HurtSystem::calcAttackDamage(&attacker, &defender, c.rate);
    EXPECT_EQ(r.damageValue, c.damage);
    EXPECT_EQ(r.isDodge, c.dodged);
    EXPECT_EQ(r.isCritical, c.critical);
    // Checking the damage alone would not notice a skipped roll. A script that is not empty here
    // means the rule took fewer rolls than the row describes.
    EXPECT_EQ(eng::Random::get().scriptedLeft(), 0u) << "every scripted roll used, no more";
  }
  eng::Random::get().clearScript();
}

// The interval is divided by 1 + speed / 10000 and turned from milliseconds into seconds: 1500 at
// 5000 gives 1500 / 1.5 = 1000 ms, or 1 s. A negative speed does not slow the attack, so 1500 at
// -1 stays at exactly 1.5 s.
TEST(DamageRule, AttackIntervalWithSpeed) {
  struct Case {
    long interval, speed;
    float seconds;
  } cases[] = {{1000, 0, 1.0f}, {1500, 5000, 1.0f}, {1500, -1, 1.5f}, {1000, 10000, 0.5f}};
  for (const Case& c : cases) {
    Dummy o(2);
    o.attack_interval = c.interval;
    o.attack_speed = c.speed;
    EXPECT_FLOAT_EQ(o.getAttackInterval(), c.seconds) << c.interval << " ms at " << c.speed;
  }
}

// Equal ids answer 1, as a greater id would: 4 against 4 gives 1, and 4 against 5 gives -1. Code
// that uses this order can't wait for a 0 to find two entries with the same id.
TEST(DamageRule, BattleLogOrderNeverAnswersEqual) {
  BattleLog a, b;
  a.id = b.id = 4;
  EXPECT_EQ(a.CompareTo(b), 1);
  b.id = 5;
  EXPECT_EQ(a.CompareTo(b), -1);
}

class HitPipeline : public ::testing::Test {
 protected:
  void SetUp() override {
    host = bootToLobby();
    quietField();
  }
  // Held by the fixture, so the booted game outlives the test body and the pointers it takes from
  // battle().
  std::unique_ptr<eng::TestHost> host;
};

TEST_F(HitPipeline, LifeStealHealsTheAttackerUpToItsMaximum) {
  struct Case {
    long vampire;
    // The heal is the damage dealt times vampire / 10000, added to 10 health. With 40 damage,
    // 10000 heals 40 to reach 50, and 5000 heals 20 to reach 30. At 100000 the heal of 400 stops
    // at the maximum of 100, and a negative value takes nothing away.
    long healthAfter;
  } cases[] = {{10000, 50}, {5000, 30}, {0, 10}, {-100, 10}, {100000, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vampire);
    auto attacker = std::make_shared<Dummy>(2);
    auto defender = std::make_shared<Dummy>(1);
    attacker->attack_point = 40;
    attacker->health_point = 10;
    attacker->max_health_point = 100;
    attacker->vampire_point = c.vampire;
    attacker->isDead = true;  // the heal applies all the same
    defender->health_point = defender->max_health_point = 1000;
    defender->onAttackHurt(attacker.get(), 1.0f);
    EXPECT_EQ(defender->health_point, 960);
    EXPECT_EQ(attacker->health_point, c.healthAfter);
  }
}

TEST_F(HitPipeline, KillingHitDiesOnceWithOneEffectAndOneMark) {
  MonsterObject* m = spawn({2, 1.5f, 0});
  m->health_point = m->max_health_point = 40;
  // With no armour, the attack of 40 takes exactly the 40 health, so the hit lands on the boundary
  // where health reaches 0 without going below it.
  m->armor_point = 0;
  auto attacker = std::make_shared<Dummy>(2);
  attacker->attack_point = 40;
  size_t texts = battle().textArray.size(), effects = battle().deathEffectArray.size();
  m->onAttackHurt(attacker.get(), 1.0f);
  EXPECT_EQ(m->health_point, 0);
  EXPECT_TRUE(m->isDead);
  EXPECT_EQ(m->state, 6);
  EXPECT_EQ(battle().deathEffectArray.size(), effects + 1);
  EXPECT_EQ(battle().textArray.size(), texts + 1);
  EXPECT_NE(dynamic_cast<DamageTextObject*>(battle().textArray.back().get()), nullptr);
  EXPECT_EQ(battle().deathEffectArray.back()->bornPos, m->position());
  // Both ways in are tried on the dead monster, the full hit and the bare damage event. Each has
  // to stop at isDead, or the kill would get a second effect and a second mark.
  m->onAttackHurt(attacker.get(), 1.0f);
  m->onDamageHpEvent(5, false, attacker.get());
  EXPECT_EQ(battle().deathEffectArray.size(), effects + 1) << "a dead object takes nothing more";
  EXPECT_EQ(battle().textArray.size(), texts + 1);
}

TEST_F(HitPipeline, HealStopsAtTheMaximumAndIgnoresZero) {
  Dummy o(2);
  o.health_point = 90;
  o.max_health_point = 100;
  o.onHeal(0);
  EXPECT_EQ(o.health_point, 90);
  o.onHeal(50);
  EXPECT_EQ(o.health_point, 100);
}

TEST_F(HitPipeline, HeroMarksShowDodgeCriticalAndPlainNumbers) {
  PlayerObject* hero = battle().battlePlayer;
  auto shooter = std::make_shared<Dummy>(2);
  shooter->attack_point = 12345;
  shooter->critical_rate = 5000;
  shooter->critical_damage = 10000;
  setProp(2, 0);
  setProp(3, 100'000'000);
  setProp(10, 5000);
  // Maximum health reaches the hero when a map is built, so the properties come first and the map
  // change after them.
  battle().changeMap(1, 1, 1);
  // The map change built a new map with its own wave timer. The huge interval keeps monsters away,
  // whose rolls and texts would upset the counts below.
  battle().map->wave_refresh_interval = 1e9f;
  struct Case {
    const char* name;
    // Property 10 sets the dodge chance to 5000, so a roll of 5000 dodges and 5001 goes on to the
    // critical roll. There 5000 is critical, and critical damage 10000 doubles 12345 to 24690.
    std::vector<int> rolls;  // dodge, then critical
    std::string text;
    int size;
    const char* colour;
  } cases[] = {
      {"dodge", {5000}, "闪避", 39, "#E1FF00"},
      {"critical", {5001, 5000}, CommonUtil::FormatNumber(eng::BigInt(24690)), 50, "#FFB300"},
      {"plain", {5001, 5001}, CommonUtil::FormatNumber(eng::BigInt(12345)), 39, "#FFF17A"},
  };
  ASSERT_NE(battle().getBattlePanelTransform(), nullptr) << "the lobby's damage panel holds the texts";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Random::get().clearScript();
    for (int r : c.rolls) eng::Random::get().scriptOne(r);
    size_t before = battle().textArray.size();
    hero->onAttackHurt(shooter.get(), 1.0f);
    EXPECT_EQ(eng::Random::get().scriptedLeft(), 0u);
    ASSERT_EQ(battle().textArray.size(), before + 1);
    auto* t = dynamic_cast<FloatingText*>(battle().textArray.back().get());
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->isInit);
    eng::Text* ui = t->uiText.get();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->text(), c.text);
    EXPECT_EQ(ui->fontSize(), c.size);
    EXPECT_EQ(ui->color(), CommonUtil::GetColor(c.colour));
    EXPECT_EQ(t->sceneNode->parent(), battle().getBattlePanelTransform());
    eng::Vec3 screen = battle().worldToScreenPoint(hero->position());
    // No frame runs between the hit and this check, so the text still stands at its starting
    // place, 50 above the hero's point on screen, and has not begun to rise.
    EXPECT_EQ(t->sceneNode->rectTransform()->anchoredPosition(), eng::Vec2(screen.x, screen.y + 50));
  }
  // The dodged hit costs no health, although the damage rule reports a value of 1 for a dodge.
  // Just the critical and the plain hit are subtracted, which leaves 99,962,965.
  EXPECT_EQ(hero->health_point, 100'000'000 - 24690 - 12345);
}

TEST_F(HitPipeline, FloatingTextsLiveTheirTimeAndRise) {
  auto shooter = std::make_shared<Dummy>(2);
  shooter->attack_point = 5;
  setProp(10, 0);
  setProp(3, 1000);
  battle().changeMap(1, 1, 1);
  battle().map->wave_refresh_interval = 1e9f;
  battle().battlePlayer->onAttackHurt(shooter.get(), 1.0f);
  auto* number = dynamic_cast<FloatingText*>(battle().textArray.back().get());
  ASSERT_NE(number, nullptr);
  eng::RectTransform* rt = number->sceneNode->rectTransform();
  float y0 = rt->anchoredPosition().y;
  // It rises at 550 a second until its top meets the battle's top edge, and ends there.
  const float top =
      battle().getBattlePanelTransform()->rectTransform()->size().y - rt->size().y * (1 - rt->pivot().y);
  // One frame lifts the text by 550 / 16 = 34.375. Without that much room below the edge, the
  // first rise would already be cut short and the exact check after one frame could not hold.
  ASSERT_GT(top, y0 + 550 * kDt) << "the rise is seen before the edge";
  frames(*host, 1);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, y0 + 550 * kDt);
  frames(*host, 3);  // 0.25 s
  EXPECT_FALSE(number->isDead);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, std::min(y0 + 4 * 550 * kDt, top));
  frames(*host, 1);  // 0.3125 s: dead, and it still moved
  EXPECT_TRUE(number->isDead);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, std::min(y0 + 5 * 550 * kDt, top));
  frames(*host, 1);
  EXPECT_TRUE(battle().textArray.empty()) << "swept at the next frame start";

  // The hit mark on a monster: placed after its drawn delay, dead 0.4 s later.
  struct Case {
    int drawn;
    // The drawn number is the delay in hundredths of a second. A 5 means 0.05 s and is over within
    // frame 1, and a 25 means 0.25 s, which is frame 4. The 0.4 s of life take 6.4 frames, so
    // death comes 7 frames after placing, at 8 and 11.
    int placedFrame, deadFrame;  // frames of 1/16 s
  } cases[] = {{5, 1, 8}, {25, 4, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn);
    eng::Random::get().clearScript();
    eng::Random::get().scriptOne(c.drawn);
    battle().textArray.push_back(
        std::make_unique<DamageTextObject>(nullptr, eng::Vec3{100, 100, 0}, 1, false));
    auto* mark = dynamic_cast<DamageTextObject*>(battle().textArray.back().get());
    for (int f = 1; f <= c.deadFrame; ++f) {
      frames(*host, 1);
      EXPECT_EQ(mark->startFlag, f >= c.placedFrame) << "frame " << f;
      EXPECT_EQ(mark->isDead, f >= c.deadFrame) << "frame " << f;
    }
    // One more frame sweeps the dead mark out, so the next case starts without it and the list is
    // empty at the end. The mark pointer must not be used after this.
    frames(*host, 1);
  }
  EXPECT_TRUE(battle().textArray.empty());
}

}  // namespace
