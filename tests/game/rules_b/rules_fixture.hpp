#pragma once
// A small world for the talent, shop and welfare rules: fixture tables loaded
// through the real registry, a fixed game clock, a scripted random source,
// captured toasts and counted events, and the data hub's player.
#include <string>
#include <vector>

#include "engine/core/big_int.hpp"
#include "support/table_fixture.hpp"

namespace rules_b {

using Json = table_fixture::Json;
using Texts = std::vector<std::string>;
using table_fixture::element;
using table_fixture::triple;

// A full configuration row of the table with every key at a neutral value,
// then the given keys replaced.
Json row(const std::string& table, const Json& overrides = Json::object());

class RulesTest : public table_fixture::TableTest {
 protected:
  RulesTest() : TableTest(11, {"OnSavePlayerData", "OnUIAdvertiseRefresh", "OnUILobbyRefreshTalent"}) {}

  // MstItem rows given to table() are added to these standard items.
  std::vector<Json> baseItems() const override;
};

}  // namespace rules_b
