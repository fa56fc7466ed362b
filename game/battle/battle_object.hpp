#pragma once
// The base of everything that fights: the hero, monsters, bullets, sword
// lights. Holds the stats, the hit pipeline and the damage rule.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/big_int.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"

// Tag on the root of every battle template; nothing reads it back.
class SceneObjectProperty : public eng::Component {
 public:
  int64_t id = 0;
  int32_t type = 0;
  int32_t team = 0;
  void init(int64_t id_, int32_t type_, int32_t team_) {
    id = id_;
    type = type_;
    team = team_;
  }
};

struct HurtResult {
  eng::BigInt damageValue;
  bool isDodge = false;
  bool isCritical = false;
};

// Aligned to a cache line, so that the fields each frame reads keep to the
// lines they are grouped on: a battle updates thousands of these a frame.
class alignas(64) BattleObject : public std::enable_shared_from_this<BattleObject> {
 public:
  BattleObject();
  virtual ~BattleObject() = default;
  BattleObject(const BattleObject&) = delete;
  BattleObject& operator=(const BattleObject&) = delete;

  // What every frame's updates read, on the first line with the vtable.
  bool isDead = false;
  bool isInit = false;
  int32_t team = 0;
  std::shared_ptr<BattleObject> target;
  eng::ObjHandle sceneNode;
  int32_t type = 0;
  int64_t id = 0;
  eng::ObjHandle sceneObject;
  eng::ObjHandle healthBarNode;
  eng::CompHandle<SceneObjectProperty> sceneObjectProperty;
  std::string templatePath;
  eng::BigInt health_point{1};
  eng::BigInt max_health_point{1};
  eng::BigInt attack_point{0};
  eng::BigInt armor_point{0};
  eng::BigInt critical_rate{0};
  eng::BigInt critical_damage{0};
  eng::BigInt final_damage{0};
  eng::BigInt attack_speed{0};
  eng::BigInt attack_interval{1000};
  eng::BigInt dodge_point{0};
  eng::BigInt vampire_point{0};
  eng::BigInt heal_rate{0};
  eng::BigInt skill_feng{0};
  eng::BigInt skill_huo{0};
  eng::BigInt skill_bing{0};
  eng::BigInt skill_lei{0};
  float bulletRangeRate = 1.0f;

  virtual void onUpdate(float delta) { (void)delta; }
  virtual void Clear() {}
  virtual eng::BigInt getAttackPoint() { return attack_point; }
  virtual eng::BigInt getArmorPoint() { return armor_point; }
  virtual eng::BigInt getCriticalRate() { return critical_rate; }
  virtual float getCriticalDamage();
  virtual float getFinalDamage();
  virtual float getAttackSpeed();
  virtual float getAttackInterval();
  virtual eng::BigInt getDodgePoint() { return dodge_point; }
  virtual float getVampirePoint();
  virtual float getHealRate();
  virtual float getSkillFeng();
  virtual float getSkillHuo();
  virtual float getSkillBing();
  virtual eng::BigInt getSkillLei() { return skill_lei; }
  virtual float getSkillFengSpeed() { return 0; }
  virtual float getSkillHuoSpeed() { return 0; }
  virtual float getSkillBingSpeed() { return 0; }
  virtual float getSkillLeiSpeed() { return 0; }
  virtual int64_t getSkillFengCount() { return 0; }
  virtual int64_t getSkillHuoCount() { return 0; }
  virtual int64_t getSkillBingCount() { return 0; }
  virtual int64_t getSkillLeiCount() { return 0; }
  virtual void onAttackHurt(BattleObject* attacker, float damageRate);
  virtual void onHeal(const eng::BigInt& healValue);
  virtual void onDamage(const eng::BigInt& damageValue, bool isCritical, BattleObject* attacker);
  virtual void onDamageHpEvent(const eng::BigInt& damageValue, bool isCritical, BattleObject* attacker);
  virtual void hpChange(const eng::BigInt& curHealthPoint, const eng::BigInt& preHealthPoint);
  virtual void onHealthChange() {}
  virtual void onDeath();
  virtual void onDodge() {}
  virtual void createDodgeText();
  virtual void createDamageText(const eng::BigInt& damageValue, bool isCritical);
  virtual void onCritical() {}
  virtual void onNoCritical() {}
  virtual bool canBeTarget() { return isInit && !isDead; }

  void initSceneObjectProperty();
  const eng::BigInt& getHealthPoint() const { return health_point; }
  void setHealthPoint(const eng::BigInt& v) { health_point = v; }
  const eng::BigInt& getMaxHealthPoint() const { return max_health_point; }
  void setMaxHealthPoint(const eng::BigInt& v) { max_health_point = v; }

  // World position of the scene node; the origin while there is none.
  eng::Vec3 position() const;
  void setPosition(eng::Vec3 p);
  eng::SceneObject* node() const { return sceneNode.get(); }
  void prefetchNodeHandle() const { sceneNode.prefetch(); }
  // Scales the health-bar node along x by health / max (clamped to 0..1).
  void drawHealthBar();
};

class HurtSystem {
 public:
  static HurtResult calcAttackDamage(BattleObject* attacker, BattleObject* defender, float damageRate);
  static bool calcDodge(BattleObject* attacker, BattleObject* defender);
  static bool calcCriticalRatio(BattleObject* attacker, BattleObject* defender);
};

// A record of a fight line; nothing makes one yet.
struct BattleLog {
  int32_t id = 0, time = 0, uid = 0, flag = 0;
  int32_t param1 = 0, param2 = 0, param3 = 0, param4 = 0, param5 = 0, param6 = 0, param7 = 0;
  int CompareTo(const BattleLog& other) const { return id < other.id ? -1 : 1; }
};

// A big number read as a single-precision real, through double.
float bigToReal(const eng::BigInt& v);
