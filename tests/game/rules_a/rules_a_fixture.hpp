#pragma once
// A small world for the equipment, sword and role rules: fixture tables loaded
// through the real registry, a fixed game clock, a scripted random source,
// captured toasts, counted events, and the data hub's player.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/big_int.hpp"
#include "game/player/ply_player.hpp"

class PlayerObject;

namespace rules_a {

using Json = nlohmann::ordered_json;

// A full configuration row of the table with every key at a neutral value,
// then the given keys replaced.
Json row(const std::string& table, const Json& overrides = Json::object());
Json triple(int type, int id, long long value);
Json element(int type, int modelId, long long count);
// A weight or pair list entry {"param1", "param2"}.
Json pair(int id, int value);

class RulesATest : public ::testing::Test {
 protected:
  static constexpr int kNow = 1'800'000'000;

  void SetUp() override;
  void TearDown() override;

  // Replaces the rows of a table and reloads the registry. MstItem rows are
  // added to the standard items (currencies, materials 1 and 1001..1007).
  void table(const std::string& name, std::vector<Json> rows);

  PlyPlayer& player();
  std::vector<std::string> toasts() const;
  void clearToasts();
  int events(const std::string& name) const;
  void clearEvents();
  // Queues the next integer results of the random source.
  void script(std::initializer_list<int> values);
  // Gives the battle a hero, as while a fight runs.
  PlayerObject& battleHero();

 private:
  std::map<std::string, std::vector<Json>> tables_;
  std::map<std::string, int> eventCounts_;
  std::shared_ptr<PlayerObject> hero_;
  void reloadMaster();
};

}  // namespace rules_a
