#pragma once
// Short-lived marks a hit leaves: floating texts on the lobby's damage panel
// and death effects on the battle root.
#include <cstdint>
#include <string>

#include "engine/core/big_int.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object_arena.hpp"
#include "engine/core/scene_object.hpp"

namespace eng {
class Text;
}

class TextObject : public eng::ArenaAllocated {
 public:
  TextObject();
  virtual ~TextObject() = default;
  int64_t id = 0;
  bool isDead = false;
  virtual void Clear() {}
  virtual void onDeath() {
    if (!isDead) isDead = true;
  }
  virtual void onUpdate(float delta) { (void)delta; }
};

// The fields and the placing step the three kinds share.
class FloatingText : public TextObject {
 public:
  eng::ObjHandle sceneObject;
  eng::ObjHandle sceneNode;
  bool isInit = false;
  eng::ObjHandle parent;
  eng::Vec3 targetPos{};
  eng::Vec3 bornPos{};
  std::string templatePath;
  float lifeTime = 0.3f;
  float moveSpeed = 550.0f;
  float deadTimer = 0.0f;
  eng::CompHandle<eng::Text> uiText;

  void Clear() override;

 protected:
  // Takes the scene object from the pool and puts it at bornPos on the panel.
  bool place();
  // Lowers the mark so that its top stays inside the panel.
  void keepInPanel();
};

// The hit mark on a monster: shows its template, from a random delay on.
class DamageTextObject : public FloatingText {
 public:
  DamageTextObject(eng::SceneObject* parent, eng::Vec3 targetPos, const eng::BigInt& damage, bool isCritical);
  eng::BigInt damage;
  bool isCritical = false;
  float startTime = 0.0f;
  bool startFlag = false;
  void onUpdate(float delta) override;
};

// Rises and vanishes after 0.3 s.
class RisingText : public FloatingText {
 public:
  void onUpdate(float delta) override;
};

// The damage number the hero takes.
class PlayerDamageTextObject : public RisingText {
 public:
  PlayerDamageTextObject(eng::SceneObject* parent, eng::Vec3 targetPos, const eng::BigInt& damage,
                         bool isCritical);
  eng::BigInt damage;
  bool isCritical = false;
};

// A fixed word over the hero ("闪避").
class PlayerTextObject : public RisingText {
 public:
  PlayerTextObject(eng::SceneObject* parent, eng::Vec3 targetPos, const std::string& showText);
  std::string showText;
};

class DeathEffect {
 public:
  DeathEffect(eng::SceneObject* parent, eng::Vec3 bornPos);
  virtual ~DeathEffect() = default;
  int64_t id = 0;
  eng::ObjHandle sceneObject;
  eng::ObjHandle sceneNode;
  eng::Vec3 bornPos{};
  bool isDead = false;
  bool isInit = false;
  eng::ObjHandle parent;
  std::string skillPath = "Prefabs/Game/DeathEffect";
  float lifeTimer = 0.0f;
  float life_interval = 0.3f;
  virtual void Clear();
  virtual void onUpdate(float delta);
  virtual void onDeath() {
    if (!isDead) isDead = true;
  }
};
