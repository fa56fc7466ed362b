#pragma once
// The hero's four spells. Wind, ice and thunder strike the spot their target
// stood on at the cast; the fire ball falls onto that spot first.
//
//   auto s = std::make_shared<SkillFeng>(battle.mapTransform.get(), hero, monster);
//   battle.skillArray[s->id] = s;
#include <memory>
#include <string>

#include "engine/core/handle.hpp"
#include "game/battle/player_object.hpp"

// Shared by wind, ice and thunder.
class SkillStrike : public SkillObject {
 public:
  SkillStrike(eng::SceneObject* parent, BattleObject* owner, BattleObject* target, std::string path,
              float deadInterval);

  std::shared_ptr<BattleObject> owner;
  eng::ObjHandle parent;
  eng::Vec3 born_pos{};
  eng::Vec3 targetPos{};
  std::string skillPath;
  float lifeTimer = 0.0f;
  eng::ObjHandle skillForwardGo;
  std::string yujingPath = "Prefabs/Game/SkillForward";
  float attack_interval = 0.01f;
  bool attackState = false;
  float dead_interval = 0.3f;
  bool deadState = false;

  void onUpdate(float delta) override;
  void Clear() override;
  void initSkillForward(eng::SceneObject* parent) {
    (void)parent;
    isInit = true;
  }
  void OnSkillForwardCreateComplete() { isInit = true; }

 protected:
  virtual float damageRate() = 0;
};

class SkillFeng : public SkillStrike {
 public:
  SkillFeng(eng::SceneObject* parent, BattleObject* owner, BattleObject* target);

 protected:
  float damageRate() override;
};

class SkillIce : public SkillStrike {
 public:
  SkillIce(eng::SceneObject* parent, BattleObject* owner, BattleObject* target);

 protected:
  float damageRate() override;
};

class SkillThor : public SkillStrike {
 public:
  SkillThor(eng::SceneObject* parent, BattleObject* owner, BattleObject* target);

 protected:
  float damageRate() override { return 1.0f; }
};

class SkillFireBall : public SkillObject {
 public:
  SkillFireBall(eng::SceneObject* parent, BattleObject* owner, BattleObject* target);

  std::shared_ptr<BattleObject> owner;
  eng::ObjHandle parent;
  eng::Vec3 born_pos{};
  eng::Vec3 targetPos{};
  std::string skillPath = "Prefabs/Game/Bullets/SkillFire";
  float lifeTimer = 0.0f;
  eng::Vec3 moveDir{-0.5f, -0.5f, 0.0f};
  float moveSpeed = 10.0f;
  float attack_interval = 0.2f;
  float attackTimer = 0.0f;
  bool attackState = false;
  float life_interval = 3.0f;

  void onUpdate(float delta) override;
  void Clear() override;
};

// Every live enemy of the owner's team within 2 of the spot gets one hit.
void spellStrikeArea(BattleObject* owner, eng::Vec3 spot, float rate);
