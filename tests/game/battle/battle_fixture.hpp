#pragma once
// Shared set-up of the battle tests: the real game booted headless with a
// fixed frame time of 1/16 s and run into the lobby, where the battle runs.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "engine/core/big_int.hpp"
#include "engine/core/random.hpp"
#include "engine/testing/test_host.hpp"
#include "game/battle/battle_module.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/player/ply_property.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/lobby_scene.hpp"
#include "game/ui/ui_manager.hpp"

namespace battle_test {

inline constexpr float kDt = 0.0625f;

inline PlyPlayer& player();

// Battle properties the test fixes. The player rules derive the properties
// again on their own (a level gained from kills), so the frame helpers below
// put these back before every frame.
inline std::map<int, eng::BigInt>& fixedProps() {
  static std::map<int, eng::BigInt> props;
  return props;
}
inline void applyProps() {
  for (const auto& [id, v] : fixedProps()) player().property_array.set(id, PlyProperty::Create(id, v));
}
inline void setProp(int id, const eng::BigInt& value) {
  fixedProps()[id] = value;
  applyProps();
}
inline std::unique_ptr<eng::TestHost> bootToLobby(eng::TestHostOptions options = {}, float dt = kDt) {
  fixedProps().clear();
  options.dt = dt;
  auto host = bootGameHeadless(std::move(options));
  EXPECT_TRUE(host->runUntil([] { return UIManager::Instance().getUIView("UIStart") != nullptr; }, 400));
  // What the title's start button does; the title screen itself is not under test here.
  GameManager::Instance().switchScene(1);
  bool lobby = host->runUntil(
      [] {
        auto& gm = GameManager::Instance();
        return gm.lobbyScene != nullptr && gm.lobbyScene->isInit;
      },
      400);
  EXPECT_TRUE(lobby) << "the lobby never started";
  return host;
}

inline BattleModule& battle() { return BattleModule::Instance(); }
inline PlyPlayer& player() { return *DataManager::Instance().player; }

inline void frames(eng::TestHost& host, int n) {
  for (int i = 0; i < n; ++i) {
    applyProps();
    host.runFrames(1);
  }
}
inline bool until(eng::TestHost& host, const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    frames(host, 1);
    if (pred()) return true;
  }
  return false;
}

inline void setProp(int id, long value) { setProp(id, eng::BigInt(value)); }

// A hero that kills whatever it hits and never takes damage.
inline void makeHeroStrong() {
  setProp(16, eng::BigInt("1000000000000000000000000000000"));  // one-hit chance far above any armour
  setProp(10, 10000);          // dodges every bullet
  setProp(3, 1000);
}

// A hero that never hits.
inline void makeHeroHarmless() {
  setProp(16, 0);
  setProp(10, 10000);
  setProp(3, 1000);
}

// Restarts on main-line map 1 and stops its waves: the field stays as the
// test builds it.
inline void quietField() {
  battle().changeMap(1, 1, 1);
  battle().map->wave_refresh_interval = 1e9f;
}

// A monster that stands where it is put.
inline MonsterObject* spawn(eng::Vec3 pos, int configId = 1001, bool standStill = true) {
  battle().createMonster(configId, pos);
  MonsterObject* m = battle().monsterArray.rbegin()->second.get();
  if (standStill) m->moveSpeed = 0;
  return m;
}

inline int textsOf(const char* kind) {
  int n = 0;
  for (auto& t : battle().textArray) {
    std::string k = kind;
    if (k == "hit" && dynamic_cast<DamageTextObject*>(t.get())) ++n;
    if (k == "number" && dynamic_cast<PlayerDamageTextObject*>(t.get())) ++n;
    if (k == "word" && dynamic_cast<PlayerTextObject*>(t.get())) ++n;
  }
  return n;
}

}  // namespace battle_test
