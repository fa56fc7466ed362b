#pragma once
// Shared pieces of the rule-suite fixtures: neutral configuration rows for the
// master-data tables several suites use, small JSON builders, and a test base
// that loads fixture tables through the real registry with a fixed game clock,
// a scripted random source, captured toasts, counted events and the data hub's
// player.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/player/ply_player.hpp"

namespace table_fixture {

using Json = nlohmann::ordered_json;

// base with every key of extra replaced.
Json merged(Json base, const Json& extra);
// A property triple {"param1": type, "param2": id, "param3": value}.
Json triple(int type, int id, long long value);
// A drop-list entry {"type", "model_id", "count"}.
Json element(int type, int modelId, long long count);
// A weight or pair list entry {"param1", "param2"}.
Json pair(int id, int value);

// Neutral rows of tables shared by several suites. Where suites disagree on a
// neutral value, it is a parameter.
Json itemRow();
Json mapRow();
Json taskRow(long long param1);
Json propertyShopRow(long long costCount);
Json rolePropertyRow(double value);
Json equipBaseRow();
Json equipWordRow(int id);
Json equipModelRow(const std::string& name);
Json collectRow();
Json timeSystemRow();
Json advertisePropertyRow();
Json artifactRow();

class TableTest : public ::testing::Test {
 protected:
  static constexpr int kNow = 1'800'000'000;

  // seed: the random source's seed; countedEvents: the events events() counts.
  TableTest(uint64_t seed, std::vector<std::string> countedEvents);

  void SetUp() override;
  void TearDown() override;

  // Rows every MstItem table starts with; table("MstItem", ...) adds to them.
  virtual std::vector<Json> baseItems() const { return {}; }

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
  uint64_t seed_;
  std::vector<std::string> countedEvents_;
  std::map<std::string, std::vector<Json>> tables_;
  std::map<std::string, int> eventCounts_;
  void reloadMaster();
};

}  // namespace table_fixture
