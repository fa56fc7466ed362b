#pragma once
// A small world for the equipment, sword and role rules: fixture tables loaded
// through the real registry, a fixed game clock, a scripted random source,
// captured toasts, counted events, and the data hub's player.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/big_int.hpp"
#include "support/table_fixture.hpp"

class PlayerObject;

namespace rules_a {

using Json = table_fixture::Json;
using table_fixture::element;
using table_fixture::pair;
using table_fixture::triple;

// A full configuration row of the table with every key at a neutral value,
// then the given keys replaced.
Json row(const std::string& table, const Json& overrides = Json::object());

class RulesATest : public table_fixture::TableTest {
 protected:
  RulesATest() : TableTest(5, {"OnSavePlayerData"}) {}

  void TearDown() override;

  // MstItem rows given to table() are added to these standard items
  // (currencies, materials 1 and 1001..1007).
  std::vector<Json> baseItems() const override;

  // Gives the battle a hero, as while a fight runs.
  PlayerObject& battleHero();

 private:
  std::shared_ptr<PlayerObject> hero_;
};

}  // namespace rules_a
