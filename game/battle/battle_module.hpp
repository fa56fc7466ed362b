#pragma once
// The battle controller: owns the fight under the lobby screen, runs its
// objects in a fixed order every frame, decides when a map is won or lost,
// builds the next map and answers the target queries.
//
//   BattleModule::Instance().Init();              // the lobby scene, once
//   BattleModule::Instance().onUpdate(dt);        // every frame
//   BattleModule::Instance().changeMap(2, id, 1); // the player rules
//   if (auto* hero = BattleModule::Instance().battlePlayer) hero->syncSkill();
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/battle/id_array.hpp"
#include "game/battle/map_object.hpp"
#include "game/battle/monster_object.hpp"
#include "game/battle/player_object.hpp"
#include "game/battle/text_object.hpp"
#include "game/shell/singleton.hpp"

class UIBaseView;
namespace eng {
class Camera;
}

class BattleModule : public Singleton<BattleModule> {
 public:
  // The lobby scene's root "Map": parent of every battle object in the world.
  eng::ObjHandle mapTransform;
  int64_t elementId = 1;
  // None until Init has built the hero; the hero lives for the whole run.
  PlayerObject* battlePlayer = nullptr;
  // Walked in ascending id order.
  IdArray<MonsterObject> monsterArray;
  IdArray<BulletObject> bulletArray;
  IdArray<SkillObject> skillArray;
  std::vector<std::unique_ptr<TextObject>> textArray;
  std::vector<std::unique_ptr<DeathEffect>> deathEffectArray;
  std::vector<int64_t> removeIdArray;
  // The lobby screen while it is open; its "ContentRoot/DamagePanel" holds the texts.
  eng::CompHandle<UIBaseView> battleView;
  // Seconds since the running map was built (or the main-line boss came out:
  // the boss's 40 seconds).
  float battleTime = 0.0f;
  // Seconds since the running map was built, boss or not: a won map's clear
  // time, which the offline earnings take for the time of one wave of kills.
  float mapTime = 0.0f;
  std::unique_ptr<MapObject> map;
  // The battle's own choice (memory only); type 0 = none.
  int choose_map_id = 0;
  int choose_map_level = 0;
  int choose_map_type = 0;

  ~BattleModule() override;
  void Init() override;
  void onUpdate(float delta);
  void onUpdateSecond() {}
  void changeMap(int mapType, int mapId, int mapLevel);
  void gameOver(bool usePass);
  void initMap(bool usePass);
  void checkMapOver();
  int64_t generateElementId() { return elementId++; }

  void createMonster(int monsterId, eng::Vec3 pos);
  void createBoss(int monsterId, eng::Vec3 pos);
  int getMonsterCount() const;
  int getMapRemainMonsterCount() const;
  eng::BigInt getMapArmor() const;

  std::vector<BattleObject*> getEnemyArrayByRadius(eng::Vec3 pos, int team, float radius) const;
  BattleObject* getNearestEnemyByRadius(eng::Vec3 pos, int team, float radius) const;
  BattleObject* getFarthestEnemyByRadius(eng::Vec3 pos, int team, float radius) const;
  BattleObject* getRandomEnemy(int team) const;
  BattleObject* getRandomEnemyByRadius(eng::Vec3 pos, int team, float radius) const;
  // None when nothing is stored under the id.
  BattleObject* getBattleObject(int64_t id, int type, int team) const;
  // The lobby's damage panel, or none while there is no lobby screen.
  eng::SceneObject* getBattlePanelTransform() const;

  // The main camera's screen point of a world position (canvas pixels, y up).
  eng::Vec3 worldToScreenPoint(eng::Vec3 world) const;

 private:
  std::shared_ptr<PlayerObject> hero_;
  // The world camera, looked up at most once a frame and only when a text
  // needs it: the lookup walks the whole scene.
  mutable eng::CompHandle<eng::Camera> camera_;
  mutable bool cameraLooked_ = false;
  bool inFrame_ = false;
  void createHero();
  void clearAll();
};
