#pragma once
// The battle controller as the player rules see it: the hero's battle object,
// the fight clock, and the map switch. The full battle builds on this.
#include "game/shell/singleton.hpp"

// The hero's battle object.
class PlayerObject {
 public:
  // Re-reads the sword count, the split count (property 37) and the bullet
  // range rate (property 35) from the player.
  void syncSkill();

  int swordCount = 0;
  int swordSplitCount = 0;
  float bulletRangeRate = 1.0f;
};

// The running map's descriptor, handed to the player with every kill and win.
struct MapInfo {
  int mapType = 0;  // MapType 1..5
  int param1 = 0;   // map id, challenge id, tower floor or trial level
  int param2 = 0;   // main-line level; 1 for the other kinds
  int param3 = 0;
};

class BattleModule : public Singleton<BattleModule> {
 public:
  // None until Init has built the hero; rules test it before asking it to refresh.
  PlayerObject* battlePlayer = nullptr;
  // Seconds since the running map started (or the main-line boss came out).
  float battleTime = 0.0f;
  // The battle's own map choice (memory only).
  int choose_map_id = 0;
  int choose_map_level = 0;
  int choose_map_type = 0;

  void Init() override;
  void onUpdate(float delta);
  void onUpdateSecond();
  // Ends the running fight without reward and starts the given map at once.
  void changeMap(int mapType, int mapId, int mapLevel);
};
