#pragma once
// A small world for the talent, shop and welfare rules: fixture tables loaded
// through the real registry, a fixed game clock, a scripted random source,
// captured toasts and counted events, and the data hub's player.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/big_int.hpp"
#include "game/player/ply_player.hpp"

namespace rules_b {

using Json = nlohmann::ordered_json;
using Texts = std::vector<std::string>;

// A full configuration row of the table with every key at a neutral value,
// then the given keys replaced.
Json row(const std::string& table, const Json& overrides = Json::object());
Json triple(int type, int id, long long value);
// A drop-list entry {"type", "model_id", "count"}.
Json element(int type, int modelId, long long count);

class RulesTest : public ::testing::Test {
 protected:
  static constexpr int kNow = 1'800'000'000;

  void SetUp() override;
  void TearDown() override;

  // Replaces the rows of a table and reloads the registry.
  void table(const std::string& name, std::vector<Json> rows);

  PlyPlayer& player();
  // A new-game player in place of the current one.
  void freshPlayer();
  std::vector<std::string> toasts() const;
  void clearToasts();
  int events(const std::string& name) const;
  void clearEvents();
  // Queues the next integer results of the random source.
  void script(std::initializer_list<int> values);

 private:
  std::map<std::string, std::vector<Json>> tables_;
  std::map<std::string, int> eventCounts_;
  void reloadMaster();
};

}  // namespace rules_b
