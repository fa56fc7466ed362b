/*
 * Runs the monsters' state machine and flies the bullets they shoot. A monster takes its scene
 * object from the pool and its stats from the running map, then walks, winds up and strikes; a
 * strike puts a BulletMonster into the battle's bulletArray, and that bullet homes in and passes
 * the damage on through onAttackHurt. Targets and owners are held as shared pointers obtained with
 * shared_from_this, so every object passed in as one must already be owned by a shared_ptr. Clear
 * returns the scene object to the pool and lets go of those references.
 */
#include "game/battle/monster_object.hpp"

#include "engine/core/object_arena.hpp"
#include "engine/ui/animator.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "game/battle/battle_module.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/object_pool_manager.hpp"
#include "game/ui/ui_util.hpp"

namespace {
// Normal and boss ids with the same last digit share art. Ids without a case, such as 1001, 2001
// or the 1006 to 1014 that MapForm can draw, use set 1.
int spriteIndex(int configId) {
  switch (configId) {
    case 1002:
    case 2002:
      return 2;
    case 1003:
    case 2003:
      return 3;
    case 1004:
    case 2004:
      return 4;
    case 1005:
    case 2005:
      return 5;
    default:
      return 1;
  }
}

// One value fills both current and maximum health, so a monster starts with a full bar.
void copyStats(BattleObject& o, const MonsterProperty& p) {
  o.health_point = p.health_point;
  o.max_health_point = p.health_point;
  o.attack_point = p.attack_point;
  o.armor_point = p.armor_point;
  o.attack_interval = p.attack_interval;
  o.attack_speed = p.attack_speed;
  o.vampire_point = p.vampire_point;
  o.dodge_point = p.dodge_point;
  o.critical_rate = p.critical_rate;
  o.critical_damage = p.critical_damage;
  o.heal_rate = p.heal_rate;
}
}  // namespace

std::string MonsterObject::aliveSprite(int configId) {
  return "Images/cold_ember/monster" + std::to_string(spriteIndex(configId)) + "_1";
}
std::string MonsterObject::deadSprite(int configId) {
  return "Images/cold_ember/monster" + std::to_string(spriteIndex(configId)) + "_2";
}

MonsterObject::MonsterObject(eng::SceneObject* parent, eng::Vec3 bornPos, int configId, bool boss) {
  isBoss = boss;
  type = 1;
  team = 2;
  isInit = false;
  born_pos = bornPos;
  // Gives 1.5 to 5 units a second, so monsters of one wave spread out as they walk.
  moveSpeed = static_cast<float>(CommonUtil::Random(150, 500)) / 100.0f;
  monsterConfigId = configId;
  templatePath = "Prefabs/Game/Monsters/Monster" + std::to_string(configId);

  eng::SceneObject* obj = ObjectPoolManager::Instance().getGameObject(templatePath);
  // isInit stays false here, which makes onUpdate return at once and canBeTarget refuse this
  // monster.
  if (!obj) return;
  sceneObject = obj;
  sceneNode = obj;
  obj->setActive(true);
  obj->setParent(parent);
  obj->setLocalPosition({0, 0, 0});
  if (eng::SceneObject* img = obj->probe("Img")) {
    renderer = img->getComponent<eng::SpriteRenderer>();
    animator = img->getComponent<eng::Animator>();
  }
  initSceneObjectProperty();

  if (eng::SpriteRenderer* r = renderer.get()) r->setSprite(UIUtil::LoadSprite(aliveSprite(configId)));
  obj->setPosition(born_pos);
  healthBarNode = obj->probe("HealthBar/Health");
  if (MapObject* map = BattleModule::Instance().map.get()) copyStats(*this, isBoss ? map->monsterProperty_boss : map->monsterProperty);
  // The qualified call is needed: the override returns this very field, which still holds its
  // default of 1. It must come after copyStats, as it works from the copied stats.
  attackIntervalSeconds_ = BattleObject::getAttackInterval();
  // Draws the first health bar, so both the bar node and the stats have to be set by now.
  onHealthChange();
  isInit = true;
}

MonsterBoss2001::MonsterBoss2001(eng::SceneObject* parent, eng::Vec3 bornPos, int configId, bool boss)
    : MonsterObject(parent, bornPos, configId, boss) {
  attackRange = 4.0f;
}

void MonsterObject::onUpdate(float delta) {
  if (!isInit) return;
  // A living target is kept even when it moves out of range; a new search starts once it is dead
  // or gone.
  if (target && target->isDead) target.reset();
  if (!target) {
    auto& battle = BattleModule::Instance();
    BattleObject* t = battle.getNearestEnemyByRadius(position(), 2, attackRange);
    if (t) target = t->shared_from_this();
  }
  // Without a target the timers below stand still and the monster does not walk.
  if (!target) return;
  if (state == 6) {
    deadTimer += delta;
    if (deadTimer >= dead_interval) realDeath();
    return;
  }
  // Both skill timers run in every living state, so a skill can fall due during an attack and
  // starts on the return to state 1.
  skill1Timer += delta;
  skill2Timer += delta;
  switch (state) {
    case 1:
      // Skills go before attacks, and skill 1 before skill 2. If both reach 3 s together, skill 1
      // starts, its zero-length pause ends on the next update, and skill 2 starts on the one
      // after.
      if (skill1Timer >= skill_1_interval) {
        skill1Timer = 0;
        state = 4;
      } else if (skill2Timer >= skill_2_interval) {
        skill2Timer = 0;
        state = 5;
      } else if (eng::Vec3::distance(target->position(), position()) <= attackRange) {
        state = 2;
        attackTimer = 0;
      } else if (eng::SceneObject* n = node()) {
        eng::Vec3 p = n->position();
        n->setPosition({p.x - moveSpeed * delta, p.y, p.z});
      }
      break;
    case 2:
      attackTimer += delta;
      // The animation is triggered here and the shot follows attack_anim_interval later, 0.05 s by
      // default, so the bullet leaves during the strike.
      if (attackTimer >= getAttackInterval()) {
        state = 3;
        attackTimer = 0;
        if (eng::Animator* a = animator.get()) a->setTrigger("attack");
      }
      break;
    case 3:
      attackTimer += delta;
      if (attackTimer >= attack_anim_interval) {
        state = 1;
        attackTimer = 0;
        attack();
      }
      break;
    case 4:
      if (skill1Timer >= skill_1_anim_interval) {
        skill1Timer = 0;
        state = 1;
        useSkill1();
      }
      break;
    case 5:
      if (skill2Timer >= skill_2_anim_interval) {
        skill2Timer = 0;
        state = 1;
        useSkill2();
      }
      break;
    default:
      break;
  }
}

// Resets the state itself, so it also works when called from outside the strike state.
void MonsterObject::attack() {
  state = 1;
  attackTimer = 0;
  if (!target) return;
  auto& battle = BattleModule::Instance();
  // Made and dropped by the hundred a second: cells freed a moment ago are warm.
  auto bullet = std::allocate_shared<BulletMonster>(eng::ArenaAllocator<BulletMonster>{},
                                                    battle.mapTransform.get(), this, position(), target.get(),
                                                    "Prefabs/Game/Bullets/BulletMonster");
  // This entry keeps the bullet alive; the local pointer is gone when the function returns.
  battle.bulletArray[bullet->id] = bullet;
}

void MonsterObject::onDeath() {
  // Further lethal hits must not restart the dying timer or run the base death again.
  if (isDead) return;
  BattleObject::onDeath();
  deadTimer = 0;
  state = 6;
  if (eng::SpriteRenderer* r = renderer.get()) r->setSprite(UIUtil::LoadSprite(deadSprite(monsterConfigId)));
}

void MonsterObject::realDeath() {
  // Leaving state 6 keeps onUpdate from coming back here and reporting the same kill twice.
  state = 1;
  auto& battle = BattleModule::Instance();
  PlyPlayer* p = DataManager::Instance().player.get();
  if (p && battle.map) p->onMonsterDead(false, battle.map->mapInfo, false, monsterConfigId);
}

// The handles are emptied after recycling, so a second call does not return the object again.
// Dropping target also breaks the cycle of two fighters that target each other.
void MonsterObject::Clear() {
  if (eng::SceneObject* obj = sceneObject.get()) ObjectPoolManager::Instance().recycleGameObject(templatePath, obj);
  sceneObject.reset();
  sceneNode.reset();
  target.reset();
}

// Takes the side of its owner and aims once at the target, or straight up when there is none that
// can be hit. The scene object is left to create.
BulletObject::BulletObject(eng::SceneObject*, BattleObject* owner_, eng::Vec3 bornPos, BattleObject* target_,
                           const std::string& path) {
  lifeTime = 3.0f;
  moveSpeed = 8.0f;
  type = 2;
  team = owner_ ? owner_->team : 0;
  born_pos = bornPos;
  if (owner_) owner = owner_->shared_from_this();
  if (target_) target = target_->shared_from_this();
  templatePath = path;
  if (target && target->canBeTarget())
    moveDir = (target->position() - born_pos).normalized();
  else
    moveDir = {0, 1, 0};
}

// Called from the derived constructor because onCreate and OnCreateComplete are virtual: during
// the base constructor the base versions would run instead. Without a path or a pooled object the
// bullet stays uninitialised and onUpdate skips it.
void BulletObject::create(eng::SceneObject* parent) {
  if (templatePath.empty()) return;
  eng::SceneObject* obj = ObjectPoolManager::Instance().getGameObject(templatePath);
  if (!obj) return;
  sceneObject = obj;
  sceneNode = obj;
  obj->setParent(parent);
  obj->setLocalPosition({0, 0, 0});
  initSceneObjectProperty();
  onCreate(parent);
  OnCreateComplete();
}

// An override has to set isInit as well, or the bullet does not move.
void BulletObject::OnCreateComplete() {
  setPosition(born_pos);
  isInit = true;
}

BulletMonster::BulletMonster(eng::SceneObject* parent, BattleObject* owner_, eng::Vec3 bornPos, BattleObject* target_,
                             const std::string& path)
    : BulletObject(parent, owner_, bornPos, target_, path) {
  moveSpeed = 8.0f;
  create(parent);
}

void BulletObject::onUpdate(float delta) {
  if (!isInit) return;
  deadTimer += delta;
  // Marks the bullet dead but lets this update finish, so it can still move and hit once more. The
  // death of its owner ends it the same way.
  if (deadTimer >= lifeTime) isDead = true;
  if (!owner || owner->isDead) isDead = true;
  if (target && (target->isDead || !target->sceneNode.get())) target.reset();
  if (!target) {
    BattleObject* t = BattleModule::Instance().getNearestEnemyByRadius(position(), team, 100.0f);
    if (t) target = t->shared_from_this();
  }
  // Aimed afresh each frame, which makes the bullet home in; with no target found it keeps its
  // last direction.
  if (target) moveDir = (target->position() - position()).normalized();
  if (eng::SceneObject* n = node()) {
    n->setPosition(n->position() + moveDir * moveSpeed * delta);
    if (moveDir.length() > 0) n->setUp(moveDir);
  }
  checkAttack(delta);
}

void BulletObject::checkAttack(float) {
  if (!target || !target->canBeTarget()) return;
  // The target within 0.5 sets the hit off, but enemies within 1.0 of the bullet are all hurt:
  // with the target at 0.4, another at 0.9 is hit too. The owner is passed as the attacker, not
  // the bullet.
  if (eng::Vec3::distance(target->position(), position()) < 0.5f) {
    auto& battle = BattleModule::Instance();
    auto enemies = battle.getEnemyArrayByRadius(position(), owner ? owner->team : team, 1.0f);
    for (BattleObject* e : enemies) e->onAttackHurt(owner.get(), getDamageRate());
    afterAttack();
  }
}

void BulletObject::Clear() {
  if (eng::SceneObject* obj = sceneObject.get()) ObjectPoolManager::Instance().recycleGameObject(templatePath, obj);
  sceneObject.reset();
  sceneNode.reset();
  target.reset();
  // A bullet holds its owner alive, so a dead monster could not be freed while this reference
  // remained.
  owner.reset();
}
