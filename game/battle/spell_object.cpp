/*
 * Runs area spells from cast to cleanup. A SkillStrike waits for its attack interval, then shows
 * its effect and strikes in the same update, while a SkillFireBall flies to the spot first and
 * strikes after a short delay. Both fix the spot when constructed, so a target that moves on is
 * not followed. Both deal damage through spellStrikeArea and give their node back to the pool in
 * Clear.
 */
#include "game/battle/spell_object.hpp"

#include <utility>

#include "game/battle/battle_module.hpp"
#include "game/battle/my_sprite_effect.hpp"
#include "game/shell/object_pool_manager.hpp"

namespace {

constexpr float kSpellRadius = 2.0f;

// A rate of zero or below becomes 1, so a stat that is not set gives plain damage instead of none.
float rateOr1(float v) { return v > 0 ? v : 1.0f; }

void playEffect(eng::SceneObject* obj, bool death) {
  eng::SceneObject* img = obj ? obj->probe("Img") : nullptr;
  // The animator sits on the "Img" child; if either is absent the spell goes on without an effect.
  MySpriteEffect* fx = img ? img->getComponent<MySpriteEffect>() : nullptr;
  if (!fx) return;
  if (death)
    fx->PlayDeath();
  else
    fx->Play();
}

void returnToPool(BattleObject& self, const std::string& path) {
  if (eng::SceneObject* obj = self.sceneObject.get())
    ObjectPoolManager::Instance().recycleGameObject(path, obj);
  // With the handles cleared, a second call finds no object and recycles nothing.
  self.sceneObject.reset();
  self.sceneNode.reset();
}

}  // namespace

void spellStrikeArea(BattleObject* owner, eng::Vec3 spot, float rate) {
  if (!owner) return;
  auto enemies = BattleModule::Instance().getEnemyArrayByRadius(spot, owner->team, kSpellRadius);
  for (BattleObject* e : enemies)
    if (!e->isDead) e->onAttackHurt(owner, rate);
}

SkillStrike::SkillStrike(eng::SceneObject* parent_, BattleObject* owner_, BattleObject* target_,
                         std::string path, float deadInterval)
    : skillPath(std::move(path)), dead_interval(deadInterval) {
  // shared_from_this needs a caster that is already held by a shared pointer; the copy kept here
  // holds it alive until the spell is gone.
  if (owner_) owner = owner_->shared_from_this();
  parent = parent_;
  type = 4;
  team = owner_ ? owner_->team : 0;
  isInit = false;
  templatePath = skillPath;
  born_pos = owner_ ? owner_->position() : eng::Vec3{};
  // Without a target the spell lands on the caster's own position.
  targetPos = target_ ? target_->position() : born_pos;
  isInit = true;
}

void SkillStrike::onUpdate(float delta) {
  if (!isInit) return;
  if (!owner || owner->isDead) isDead = true;
  lifeTimer += delta;
  // Tested before the end of life below, so one long delta that passes both intervals still
  // strikes before the spell ends.
  if (!attackState && lifeTimer >= attack_interval) {
    attackState = true;
    // The node is taken from the pool only now; if there is none, the strike still lands without a
    // picture.
    if (eng::SceneObject* obj = ObjectPoolManager::Instance().getGameObject(skillPath)) {
      sceneObject = obj;
      sceneNode = obj;
      obj->setParent(parent.get());
      obj->setPosition(targetPos);
      initSceneObjectProperty();
      playEffect(obj, false);
    }
    spellStrikeArea(owner.get(), targetPos, damageRate());
  }
  if (!deadState && lifeTimer >= dead_interval) {
    deadState = true;
    isDead = true;
  }
}

void SkillStrike::Clear() { returnToPool(*this, skillPath); }

SkillFeng::SkillFeng(eng::SceneObject* parent_, BattleObject* owner_, BattleObject* target_)
    : SkillStrike(parent_, owner_, target_, "Prefabs/Game/Bullets/SkillFeng", 0.5f) {}
float SkillFeng::damageRate() { return owner ? rateOr1(owner->getSkillFeng()) : 1.0f; }

SkillIce::SkillIce(eng::SceneObject* parent_, BattleObject* owner_, BattleObject* target_)
    : SkillStrike(parent_, owner_, target_, "Prefabs/Game/Bullets/SkillIce", 0.3f) {}
float SkillIce::damageRate() { return owner ? rateOr1(owner->getSkillBing()) : 1.0f; }

SkillThor::SkillThor(eng::SceneObject* parent_, BattleObject* owner_, BattleObject* target_)
    : SkillStrike(parent_, owner_, target_, "Prefabs/Game/Bullets/SkillThor", 0.3f) {}

SkillFireBall::SkillFireBall(eng::SceneObject* parent_, BattleObject* owner_, BattleObject* target_) {
  if (owner_) owner = owner_->shared_from_this();
  parent = parent_;
  type = 4;
  team = owner_ ? owner_->team : 0;
  isInit = false;
  templatePath = skillPath;
  born_pos = owner_ ? owner_->position() : eng::Vec3{};
  targetPos = target_ ? target_->position() : born_pos;
  eng::SceneObject* obj = ObjectPoolManager::Instance().getGameObject(skillPath);
  if (!obj) return;
  sceneObject = obj;
  sceneNode = obj;
  obj->setParent(parent_);
  initSceneObjectProperty();
  // Starts 5 right of and 5 above the spot, about 7.07 units away.
  obj->setPosition(targetPos + eng::Vec3{5.0f, 5.0f, 0.0f});
  playEffect(obj, false);
  isInit = true;
}

void SkillFireBall::onUpdate(float delta) {
  if (!isInit) return;
  if (!owner || owner->isDead) isDead = true;
  lifeTimer += delta;
  // Ends a ball that has not arrived in time.
  if (lifeTimer >= life_interval) isDead = true;
  eng::SceneObject* n = node();
  if (!attackState) {
    if (!n) return;
    n->setPosition(n->position() + moveDir * moveSpeed * delta);
    n->setUp(moveDir);
    // Within half a unit counts as arrival, since a moving step rarely ends exactly on the spot.
    // The death sequence then plays as the impact.
    if (eng::Vec3::distance(n->position(), targetPos) <= 0.5f) {
      attackState = true;
      playEffect(n, true);
    }
    return;
  }
  // Counts from the update after arrival. The rate is read at the strike, so a stat changed during
  // the flight counts.
  attackTimer += delta;
  if (attackTimer >= attack_interval) {
    float rate = owner ? rateOr1(owner->getSkillHuo()) : 1.0f;
    spellStrikeArea(owner.get(), targetPos, rate);
    isDead = true;
  }
}

void SkillFireBall::Clear() { returnToPool(*this, skillPath); }
