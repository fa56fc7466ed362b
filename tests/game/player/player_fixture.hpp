#pragma once
// A small world for the player rules: fixture tables for the master data, a
// fixed game clock, a scripted random source, captured toasts and counted
// events, and the data hub's player as the player under test.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/big_int.hpp"
#include "game/player/ply_player.hpp"

namespace player_test {

using Json = nlohmann::ordered_json;

// A full configuration row of the table with every key at a neutral value,
// then the given keys replaced.
Json row(const std::string& table, const Json& overrides = Json::object());
// A property triple {"param1": type, "param2": id, "param3": value}.
Json triple(int type, int id, long long value);
// A drop-list entry.
Json element(int type, int modelId, long long count);

class PlayerRulesTest : public ::testing::Test {
 protected:
  static constexpr int kNow = 1'800'000'000;

  void SetUp() override;
  void TearDown() override;

  // Replaces the rows of a table (and reloads the registry from the fixture).
  void table(const std::string& name, std::vector<Json> rows);
  // Items 6000, 6001, 6003 (currency kind) and materials 1001..1007.
  void standardItems();
  // Maps 1 (levels 1..100) and 2 (101..200).
  void twoMaps();

  PlyPlayer& player();
  std::vector<std::string> toasts() const;
  void clearToasts();
  int events(const std::string& name) const;
  void clearEvents();

 private:
  std::map<std::string, std::vector<Json>> tables_;
  std::map<std::string, int> eventCounts_;
  std::vector<int> listenerIds_;
  void reloadMaster();
};

}  // namespace player_test

// Kind-2 elements handed to PlyPlayer::dropEquip while the equipment rules are
// not linked into this suite: (equipment-drop id, count).
extern std::vector<std::pair<int, eng::BigInt>> g_droppedEquip;
