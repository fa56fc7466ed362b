#pragma once
// The hero's flying swords and the sword bullet.
//
// A sword rests by the hero, darts out at random monsters at an interval,
// strikes a chain of them and flies back. It starts hidden and does nothing
// until shown. The sword bullet is a homing bullet that jumps on to further
// monsters after its first hit.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "game/battle/monster_object.hpp"

namespace eng {
class TrailRenderer;
}

class SwordObject : public BattleObject {
 public:
  SwordObject(eng::SceneObject* parent, BattleObject* owner, eng::Vec3 bornPos, const std::string& path);

  bool isHide = true;
  // The hero holding this sword in its swordArray: it outlives the sword, and
  // a shared owner here would keep both alive for ever.
  BattleObject* owner = nullptr;
  eng::Vec3 leftBornPos{};
  float attackTimer = 0.0f;
  int32_t swordState = 0;  // 0 resting, 1 attacking, 2 returning
  // The monster being chased; apart from the base target.
  std::shared_ptr<BattleObject> target;
  int32_t attackCount = 0;
  eng::Vec3 backPos{};
  eng::Vec3 backDir{};
  float moveSpeed = 50.0f;
  float backSpeed = 15.0f;
  eng::Vec3 idleDir{0.0f, -1.0f, 0.0f};
  float move_interval = 10.0f;
  float moveTimer = 0.0f;
  float attack_trigger_dis = 0.5f;

  void onUpdate(float delta) override;
  void Clear() override;
  void hide();
  void show();
  void backToPlayer();
  float getAttackRate();
  float getAttackInterval() override;

 private:
  void pickTarget();
};

class BulletPlayer : public BulletObject {
 public:
  BulletPlayer(eng::SceneObject* parent, BattleObject* owner, eng::Vec3 bornPos, BattleObject* target,
               int32_t splitCount, const std::string& path);

  eng::CompHandle<eng::TrailRenderer> trailRenderer;
  int32_t special_split_count = 0;
  std::vector<std::shared_ptr<BattleObject>> splitObjArr;
  bool beginSplit = false;
  int32_t splitIndex = 0;

  void onUpdate(float delta) override { BulletObject::onUpdate(delta); }
  void Clear() override;
  void OnCreateComplete() override;
  void checkAttack(float delta) override;
  float getDamageRate() override { return 1.0f; }
};
