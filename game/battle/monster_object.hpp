#pragma once
// The monsters, the bosses and their homing bullets.
#include <memory>
#include <string>

#include "engine/core/handle.hpp"
#include "game/battle/battle_object.hpp"

namespace eng {
class Animator;
class SpriteRenderer;
}  // namespace eng

class MonsterObject : public BattleObject {
 public:
  MonsterObject(eng::SceneObject* parent, eng::Vec3 bornPos, int monsterConfigId, bool isBoss);

  // What every frame's update reads, together.
  int32_t state = 1;  // 1 walk, 2 wind-up, 3 strike, 4/5 skill pauses, 6 dying
  float attackRange = 4.0f;
  float moveSpeed = 0.0f;
  float attackTimer = 0.0f;
  float skill1Timer = 0.0f;
  float skill2Timer = 0.0f;
  float attack_anim_interval = 0.05f;
  float skill_1_anim_interval = 0.0f;
  float skill_1_interval = 3.0f;
  float skill_2_anim_interval = 0.0f;
  float skill_2_interval = 3.0f;
  float dead_interval = 0.2f;
  float deadTimer = 0.0f;

 private:
  float attackIntervalSeconds_ = 1.0f;  // see getAttackInterval

 public:
  eng::CompHandle<eng::Animator> animator;
  eng::CompHandle<eng::SpriteRenderer> renderer;
  eng::Vec3 born_pos{};
  int32_t monsterConfigId = 0;
  bool isBoss = false;

  void onUpdate(float delta) override;
  // Whether the next update reads the scene node: while walking or looking
  // for a target, and when the strike ends in a shot (the wind-up reads the
  // monster alone).
  bool updateReadsNode(float delta) const {
    return state == 1 || !target || (state == 3 && attackTimer + delta >= attack_anim_interval);
  }
  void Clear() override;
  // Worked out from attack_interval and attack_speed when the stats are
  // copied from the map: a monster's stats do not change after that, and
  // reading two big numbers per monster per frame costs more than the rest
  // of its update.
  float getAttackInterval() override { return attackIntervalSeconds_; }
  void onHealthChange() override { drawHealthBar(); }
  void onDeath() override;
  virtual void attack();
  virtual void useSkill1() {}
  virtual void useSkill2() {}
  virtual void prepareUseSkill1() {
    state = 2;
    attackTimer = 0;
  }
  void realDeath();

  // Alive and dead sprite paths of a config id.
  static std::string aliveSprite(int configId);
  static std::string deadSprite(int configId);
};

class MonsterBoss2001 : public MonsterObject {
 public:
  MonsterBoss2001(eng::SceneObject* parent, eng::Vec3 bornPos, int monsterConfigId, bool isBoss);
};

class BulletObject : public BattleObject {
 public:
  BulletObject(eng::SceneObject* parent, BattleObject* owner, eng::Vec3 bornPos, BattleObject* target,
               const std::string& path);

  // What every frame's update reads, together.
  std::shared_ptr<BattleObject> owner;
  eng::Vec3 moveDir{};
  float lifeTime = 3.0f;
  float moveSpeed = 8.0f;
  float deadTimer = 0.0f;
  eng::Vec3 born_pos{};

  void onUpdate(float delta) override;
  void Clear() override;
  virtual void onCreate(eng::SceneObject* parent) { (void)parent; }
  virtual void OnCreateComplete();
  virtual void afterAttack() { isDead = true; }
  virtual void checkAttack(float delta);
  virtual float getDamageRate() { return 1.0f; }
  void onDeath() override { isDead = true; }

 protected:
  // The scene object is made after the derived constructor has run.
  void create(eng::SceneObject* parent);
};

class BulletMonster : public BulletObject {
 public:
  BulletMonster(eng::SceneObject* parent, BattleObject* owner, eng::Vec3 bornPos, BattleObject* target,
                const std::string& path);
};
