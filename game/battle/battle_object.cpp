/*
 * Carries the stats, health and hit handling that battle objects share. A hit enters at
 * onAttackHurt(), gets its outcome from HurtSystem, then passes through onDamage(), which heals a
 * vampiric attacker, and onDamageHpEvent(), which settles death and the text, and ends in
 * hpChange(), where health is capped and stored. Rates are counted in ten-thousandths, so 10000 is
 * the whole. Texts and death effects are pushed into BattleModule's lists, which update and remove
 * them; onDeath() marks the object but leaves it in its list.
 */
#include "game/battle/battle_object.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "game/battle/battle_module.hpp"
#include "game/battle/text_object.hpp"
#include "game/shell/common_util.hpp"

float bigToReal(const eng::BigInt& v) { return static_cast<float>(eng::bigToDouble(v)); }

namespace {
// The rolls of the damage rule: 1..10000, both included.
int roll() { return eng::Random::get().rangeInt(1, 10001); }
}  // namespace

BattleObject::BattleObject() { id = BattleModule::Instance().generateElementId(); }

float BattleObject::getCriticalDamage() { return bigToReal(critical_damage); }
float BattleObject::getFinalDamage() { return bigToReal(final_damage); }
float BattleObject::getAttackSpeed() { return bigToReal(attack_speed); }
float BattleObject::getVampirePoint() { return bigToReal(vampire_point); }
float BattleObject::getHealRate() { return bigToReal(heal_rate); }
float BattleObject::getSkillFeng() { return bigToReal(skill_feng); }
float BattleObject::getSkillHuo() { return bigToReal(skill_huo); }
float BattleObject::getSkillBing() { return bigToReal(skill_bing); }

// Milliseconds become seconds, then are divided by 1 + speed / 10000: an interval of 1000 with
// speed 10000 gives 1 / (1 * 2) = 0.5 seconds.
float BattleObject::getAttackInterval() {
  float a = bigToReal(attack_interval) / 1000.0f;
  float speed = getAttackSpeed();
  if (speed > 0) return 1.0f / ((1.0f / a) * (speed / 10000.0f + 1.0f));
  return a;
}

eng::Vec3 BattleObject::position() const {
  eng::SceneObject* n = sceneNode.get();
  return n ? n->position() : eng::Vec3{};
}

void BattleObject::setPosition(eng::Vec3 p) {
  if (eng::SceneObject* n = sceneNode.get()) n->setPosition(p);
}

void BattleObject::initSceneObjectProperty() {
  eng::SceneObject* n = sceneNode.get();
  if (!n) return;
  auto* tag = n->getComponent<SceneObjectProperty>();
  sceneObjectProperty = tag;
  if (tag) tag->init(id, type, team);
}

void BattleObject::drawHealthBar() {
  eng::SceneObject* bar = healthBarNode.get();
  if (!bar || max_health_point == 0) return;
  double ratio = eng::bigToDouble(health_point) / eng::bigToDouble(max_health_point);
  float f = std::clamp(static_cast<float>(ratio), 0.0f, 1.0f);
  if (!(f == f)) f = 0;  // NaN from two huge numbers
  eng::Vec3 s = bar->localScale();
  bar->setLocalScale({f, 1, s.z});
}

HurtResult HurtSystem::calcAttackDamage(BattleObject* attacker, BattleObject* defender, float damageRate) {
  HurtResult result;
  result.damageValue = 1;
  // An attacker of team 1 gets all or nothing, without dodge, critical or damageRate. Skill 3000
  // against armor 1000 leaves 2000: rolls 1 to 2000 give 999999, the rest 0, which onDamage()
  // drops.
  if (attacker->team == 1) {
    eng::BigInt chance = attacker->getSkillLei() - defender->getArmorPoint();
    int r = roll();
    result.damageValue = (r <= chance) ? 999999 : 0;
    return result;
  }
  // damageValue stays 1 on a dodge; onAttackHurt() returns before it is used.
  if (calcDodge(attacker, defender)) {
    result.isDodge = true;
    return result;
  }
  result.isCritical = calcCriticalRatio(attacker, defender);
  float criticalFactor = result.isCritical ? attacker->getCriticalDamage() / 10000.0f + 1.0f : 1.0f;
  float finalDamage = attacker->getFinalDamage();
  float finalFactor = finalDamage > 0 ? finalDamage / 10000.0f + 1.0f : 1.0f;
  eng::BigInt base = attacker->getAttackPoint() - defender->getArmorPoint();
  // Armor at or above the attack still leaves a base of 1. Attack 500, armor 200, a critical hit
  // with critical damage 5000, final damage 2000 and rate 1 give 300 * 1.5 * 1.2, about 540.
  if (base <= 0) base = 1;
  float factor = criticalFactor * damageRate;
  factor = factor * finalFactor;
  result.damageValue = CommonUtil::EnhanceMult(base, factor);
  return result;
}

bool HurtSystem::calcDodge(BattleObject*, BattleObject* defender) {
  eng::BigInt dodge = defender->getDodgePoint();
  // Leaves before rolling, so an object without dodge does not advance the random sequence. Dodge
  // 1500 succeeds on rolls 1 to 1500, 15 percent.
  if (dodge <= 0) return false;
  return roll() <= dodge;
}

bool HurtSystem::calcCriticalRatio(BattleObject* attacker, BattleObject*) {
  eng::BigInt rate = attacker->getCriticalRate();
  if (rate <= 0) return false;
  return roll() <= rate;
}

void BattleObject::onAttackHurt(BattleObject* attacker, float damageRate) {
  if (!attacker || isDead) return;
  HurtResult result = HurtSystem::calcAttackDamage(attacker, this, damageRate);
  if (result.isDodge) {
    onDodge();
    createDodgeText();
    return;
  }
  if (result.isCritical)
    onCritical();
  else
    onNoCritical();
  onDamage(result.damageValue, result.isCritical, attacker);
}

void BattleObject::onDamage(const eng::BigInt& damageValue, bool isCritical, BattleObject* attacker) {
  if (damageValue <= 0) return;
  if (attacker) {
    float vampire = attacker->getVampirePoint();
    // Counted on the full blow, not on the health it takes: 1000 damage at 500 heals 50, even when
    // the target had 10 left.
    if (vampire > 0) attacker->onHeal(CommonUtil::EnhanceMult(damageValue, vampire / 10000.0f));
  }
  onDamageHpEvent(damageValue, isCritical, attacker);
}

void BattleObject::onDamageHpEvent(const eng::BigInt& damageValue, bool isCritical, BattleObject*) {
  if (damageValue <= 0) return;
  eng::BigInt now = health_point - damageValue;
  eng::BigInt old = health_point;
  if (isDead) return;
  if (now <= 0) {
    now = 0;
    // Runs before the health is stored, so health_point still holds the old value inside
    // onDeath(); hpChange() writes the 0 afterwards.
    onDeath();
  }
  createDamageText(damageValue, isCritical);
  hpChange(now, old);
}

void BattleObject::hpChange(const eng::BigInt& curHealthPoint, const eng::BigInt&) {
  // Caps only the top (90 + 20 of 100 becomes 100); the floor of 0 is set by onDamageHpEvent().
  health_point = curHealthPoint > max_health_point ? max_health_point : curHealthPoint;
  onHealthChange();
}

void BattleObject::onHeal(const eng::BigInt& healValue) {
  if (healValue <= 0) return;
  hpChange(health_point + healValue, health_point);
}

void BattleObject::onDeath() {
  if (isDead) return;
  isDead = true;
  auto& battle = BattleModule::Instance();
  battle.deathEffectArray.push_back(std::make_unique<DeathEffect>(battle.mapTransform.get(), position()));
}

void BattleObject::createDodgeText() {
  if (team != 1) return;
  auto& battle = BattleModule::Instance();
  eng::Vec3 screen = battle.worldToScreenPoint(position());
  battle.textArray.push_back(std::make_unique<PlayerTextObject>(battle.getBattlePanelTransform(), screen, "闪避"));
}

void BattleObject::createDamageText(const eng::BigInt& damageValue, bool isCritical) {
  auto& battle = BattleModule::Instance();
  // Taken now as a screen point, so the text does not depend on this object, which may be swept
  // while it shows.
  eng::Vec3 screen = battle.worldToScreenPoint(position());
  eng::SceneObject* panel = battle.getBattlePanelTransform();
  if (team == 1)
    battle.textArray.push_back(std::make_unique<PlayerDamageTextObject>(panel, screen, damageValue, isCritical));
  else
    battle.textArray.push_back(std::make_unique<DamageTextObject>(panel, screen, damageValue, isCritical));
}
