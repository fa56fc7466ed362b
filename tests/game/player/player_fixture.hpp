#pragma once
// A small world for the player rules: fixture tables for the master data, a
// fixed game clock, a scripted random source, captured toasts and counted
// events, and the data hub's player as the player under test.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/big_int.hpp"
#include "support/table_fixture.hpp"

namespace player_test {

using Json = table_fixture::Json;
using table_fixture::element;
using table_fixture::triple;

// A full configuration row of the table with every key at a neutral value,
// then the given keys replaced.
Json row(const std::string& table, const Json& overrides = Json::object());

class PlayerRulesTest : public table_fixture::TableTest {
 protected:
  PlayerRulesTest() : TableTest(7, {"OnSavePlayerData", "OnUILobbyRefresh"}) {}

  // Items 6000, 6001, 6003 (currency kind) and materials 1001..1007.
  void standardItems();
  // Maps 1 (levels 1..100) and 2 (101..200).
  void twoMaps();
};

}  // namespace player_test

// Kind-2 elements handed to PlyPlayer::dropEquip while the equipment rules are
// not linked into this suite: (equipment-drop id, count).
extern std::vector<std::pair<int, eng::BigInt>> g_droppedEquip;
