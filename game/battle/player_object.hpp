#pragma once
// The hero: stands at the left, throws a sword light whenever its attack
// timer runs out, and reads every stat live from the player's properties.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "game/battle/battle_object.hpp"

namespace eng {
class Animator;
class SpriteRenderer;
}  // namespace eng

// A skill cooldown slot of the hero; its cell shows use_timer against the
// skill's cooldown.
struct SkillInfo {
  int32_t skill_id = 0;
  float skill_cd = 0.0f;
  float use_timer = 0.0f;
};

class SwordObject;

// Base of the sword light and the spells.
class SkillObject : public BattleObject {
 public:
  void onUpdate(float delta) override { (void)delta; }
  void Clear() override {}
  void onDeath() override {
    if (!isDead) isDead = true;
  }
};

class PlayerObject : public BattleObject {
 public:
  PlayerObject(eng::SceneObject* parent, const std::string& path);

  eng::CompHandle<eng::SpriteRenderer> renderer;
  eng::CompHandle<eng::Animator> animator;
  float attackTimer = 0.0f;
  int32_t swordCount = 1;
  int32_t swordSplitCount = 0;
  std::vector<SkillInfo> skillArray;
  // One hidden flying sword per sword the player owns, resting behind the hero.
  std::vector<std::shared_ptr<SwordObject>> swordArray;
  eng::Vec3 cameraOffset{};

  void onUpdate(float delta) override;
  void Clear() override;
  void onHealthChange() override { drawHealthBar(); }

  eng::BigInt getAttackPoint() override { return P(1); }
  eng::BigInt getArmorPoint() override { return P(2); }
  eng::BigInt getCriticalRate() override { return P(5); }
  float getCriticalDamage() override { return R(6); }
  float getFinalDamage() override { return R(9); }
  float getAttackSpeed() override { return R(4); }
  eng::BigInt getDodgePoint() override { return P(10); }
  float getVampirePoint() override { return R(11); }
  float getHealRate() override { return R(12); }
  float getSkillFeng() override { return spellValue(22, 13); }
  float getSkillHuo() override { return spellValue(25, 14); }
  float getSkillBing() override { return spellValue(28, 15); }
  eng::BigInt getSkillLei() override { return P(16); }
  float getSkillFengSpeed() override { return R(23) + R(36); }
  float getSkillHuoSpeed() override { return R(26) + R(36); }
  float getSkillBingSpeed() override { return R(29) + R(36); }
  float getSkillLeiSpeed() override { return R(32) + R(36); }
  int64_t getSkillFengCount() override { return count(24); }
  int64_t getSkillHuoCount() override { return count(27); }
  int64_t getSkillBingCount() override { return count(30); }
  int64_t getSkillLeiCount() override { return count(33); }

  void reset();
  void syncSkill();
  void attack();
  float getSkillCd(int skillId);
  // Casts the spell of the id once per count, each on a random monster.
  void useSkill(int skillId);
  // Brings the flying swords to swordCount; runs once the hero is shared.
  void syncSwords();
  static eng::Vec3 swordRestOffset(int index) { return {-0.6f - 0.35f * static_cast<float>(index), 0.9f, 0.0f}; }
  void afterMove();
  int64_t getAttackCount() { return I(34); }
  bool canDoubleSkill();
  int64_t getSwordCount() { return 1; }

  // Radius of the sword light's hits: (P13 / 10000 + 1) × 5.
  float attackRadius();

 private:
  static eng::BigInt P(int id);
  static float R(int id);
  static int64_t I(int id);
  static float spellValue(int valueId, int factorId);
  static int64_t count(int id);
};

// The sword light: flies right for half a second, then lands the hero's attack.
class DaoGuang : public SkillObject {
 public:
  DaoGuang(eng::SceneObject* parent, PlayerObject* owner);

  std::shared_ptr<BattleObject> owner;
  eng::ObjHandle parent;
  eng::Vec3 born_pos{};
  eng::Vec3 targetPos{};
  std::string skillPath = "Prefabs/Game/Bullets/JianGuang";
  float moveSpeed = 5.0f;
  float lifeTimer = 0.0f;
  float life_interval = 0.5f;

  void onUpdate(float delta) override;
  void Clear() override;
};
