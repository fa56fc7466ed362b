/*
 * Moves a sword through a cycle of rest, chase and return, one step per onUpdate, and steers a
 * bullet that takes a new target after a hit while it has splits left. The sword's interval,
 * damage rate and chain length are read from the player's properties at the moment of use, so a
 * change there counts from the next check on. Both hold their targets as shared pointers, which
 * keeps a monster's memory valid during the flight but not the monster alive in the game, hence
 * the checks before a strike.
 */
#include "game/battle/sword_object.hpp"

#include "engine/resources/resources.hpp"
#include "engine/ui/trail_renderer.hpp"
#include "game/battle/battle_module.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/object_pool_manager.hpp"

namespace {

// Gives 0 when there is no player data, which leaves a sword at its base values: 1.2 s interval,
// rate 1 and one hit per flight.
int64_t swordProp(int id) {
  if (!DataManager::HasInstance() || !DataManager::Instance().player) return 0;
  return eng::saturateToInt64(DataManager::Instance().player->getPropertyValue(id));
}

}  // namespace

SwordObject::SwordObject(eng::SceneObject* parent, BattleObject* owner_, eng::Vec3 bornPos,
                         const std::string& path) {
  isInit = false;
  owner = owner_;
  templatePath = path;
  leftBornPos = bornPos;
  // Each early return leaves isInit false, and onUpdate then skips this sword.
  if (path.empty()) return;
  eng::SceneObject* obj = eng::Resources::get().instantiate(path, parent);
  if (!obj) return;
  sceneObject = obj;
  sceneNode = obj;
  obj->setParent(parent);
  obj->setLocalPosition({0, 0, 0});
  initSceneObjectProperty();
  obj->setPosition(leftBornPos);
  obj->setUp(idleDir);
  isInit = true;
  // A new sword is hidden until its owner shows it.
  obj->setActive(false);
}

float SwordObject::getAttackInterval() {
  // Property 19 counts in milliseconds: 500 gives 1.2 - 0.5 = 0.7 s. At 1300 the result is below
  // zero and 0.01 s is used instead.
  float t = 1.2f - static_cast<float>(swordProp(19)) / 1000.0f;
  return t < 0 ? 0.01f : t;
}

float SwordObject::getAttackRate() {
  // Added in 64 bits first: a huge property must not wrap.
  int64_t p = swordProp(18);
  // Property 18 is in ten-thousandths on top of the full rate: 2500 gives 12500 / 10000 = 1.25.
  int64_t sum = p > INT64_MAX - 10000 ? INT64_MAX : p + 10000;
  return static_cast<float>(sum) / 10000.0f;
}

void SwordObject::hide() {
  isHide = true;
  if (eng::SceneObject* obj = sceneObject.get()) obj->setActive(false);
}

void SwordObject::show() {
  isHide = false;
  if (eng::SceneObject* obj = sceneObject.get()) obj->setActive(true);
}

void SwordObject::backToPlayer() {
  swordState = 2;
  // A copy of the resting place, so the flight back keeps its goal even if leftBornPos changes on
  // the way.
  backPos = leftBornPos;
  backDir = (backPos - position()).normalized();
}

void SwordObject::pickTarget() {
  BattleObject* t = owner ? BattleModule::Instance().getRandomEnemy(owner->team) : nullptr;
  if (t)
    target = t->shared_from_this();
  else
    target.reset();
}

void SwordObject::onUpdate(float delta) {
  // Timers stand still while the sword is hidden or its owner is dead, so the cycle resumes where
  // it stopped.
  if (isHide || !isInit || !owner || owner->isDead) return;
  eng::SceneObject* n = node();
  if (!n) return;
  if (swordState == 0) {
    attackTimer += delta;
    if (attackTimer >= getAttackInterval()) {
      attackTimer = 0;
      swordState = 1;
      attackCount = 0;
      moveTimer = 0;
      pickTarget();
    }
    n->setUp(idleDir);
  } else if (swordState == 1) {
    moveTimer += delta;
    // moveTimer starts at the launch and is not reset between targets, so the 10 s limit covers
    // the whole chain. A launch that found no monster also ends here, on the next update.
    if (moveTimer >= move_interval || !target || target->isDead || !target->sceneNode.get()) {
      backToPlayer();
      return;
    }
    eng::Vec3 dir = (target->position() - n->position()).normalized();
    n->setPosition(n->position() + dir * moveSpeed * delta);
    // With the sword exactly on its target the direction has no length, and the last heading is
    // kept.
    if (dir.length() > 0) n->setUp(dir);
    if (eng::Vec3::distance(target->position(), n->position()) <= attack_trigger_dis) {
      target->onAttackHurt(owner, getAttackRate());
      attackCount += 1;
      int64_t p20 = swordProp(20);
      // Property 20 adds hits to the first one: 2 allows 3 hits before the return.
      int64_t hits = p20 > INT64_MAX - 1 ? INT64_MAX : p20 + 1;
      if (attackCount < hits) {
        pickTarget();
        if (!target) backToPlayer();
      } else {
        backToPlayer();
      }
    }
  } else if (swordState == 2) {
    backDir = (backPos - n->position()).normalized();
    n->setPosition(n->position() + backDir * backSpeed * delta);
    if (backDir.length() > 0) n->setUp(backDir);
    if (eng::Vec3::distance(n->position(), backPos) <= attack_trigger_dis) {
      // Arrival counts from 0.5 away, so the sword is set exactly on its place and no offset
      // builds up over many flights.
      n->setPosition(backPos);
      swordState = 0;
      n->setUp(idleDir);
    }
  }
}

void SwordObject::Clear() {
  if (eng::SceneObject* obj = sceneObject.get())
    ObjectPoolManager::Instance().recycleGameObject(templatePath, obj);
  sceneObject.reset();
  sceneNode.reset();
  target.reset();
}

BulletPlayer::BulletPlayer(eng::SceneObject* parent, BattleObject* owner_, eng::Vec3 bornPos,
                           BattleObject* target_, int32_t splitCount, const std::string& path)
    : BulletObject(parent, owner_, bornPos, target_, path) {
  special_split_count = splitCount;
  moveSpeed = 10.0f;
  // Called here and not in the base constructor, so virtual calls made during creation reach the
  // overrides of this class.
  create(parent);
}

void BulletPlayer::OnCreateComplete() {
  BulletObject::OnCreateComplete();
  eng::SceneObject* obj = sceneObject.get();
  eng::SceneObject* trail = obj ? obj->probe("Trail") : nullptr;
  if (eng::TrailRenderer* t = trail ? trail->getComponent<eng::TrailRenderer>() : nullptr) {
    trailRenderer = t;
    t->clear();
    t->setEmitting(true);
  }
}

void BulletPlayer::checkAttack(float) {
  if (!target || !target->canBeTarget()) return;
  if (!(eng::Vec3::distance(target->position(), position()) < 0.5f)) return;
  auto& battle = BattleModule::Instance();
  int ownerTeam = owner ? owner->team : team;
  float rangeRate = owner ? owner->bulletRangeRate : 1.0f;
  for (BattleObject* e : battle.getEnemyArrayByRadius(position(), ownerTeam, rangeRate * 0.8f))
    e->onAttackHurt(owner.get(), getDamageRate());
  // The first hit fixes the list of further targets. With a split count of 2 and five enemies
  // listed, the bullet strikes its target, then entries 0 and 1, and the third strike ends in
  // afterAttack.
  if (!beginSplit) {
    for (BattleObject* e : battle.getEnemyArrayByRadius(position(), ownerTeam, 100.0f))
      splitObjArr.push_back(e->shared_from_this());
    moveSpeed = 20.0f;
    beginSplit = true;
  }
  if (splitIndex < static_cast<int32_t>(splitObjArr.size()) && splitIndex < special_split_count) {
    target = splitObjArr[static_cast<size_t>(splitIndex)];
    splitIndex += 1;
    return;
  }
  afterAttack();
}

void BulletPlayer::Clear() {
  if (eng::TrailRenderer* t = trailRenderer.get()) {
    t->clear();
    t->setEmitting(false);
  }
  trailRenderer = {};
  splitObjArr.clear();
  BulletObject::Clear();
}
