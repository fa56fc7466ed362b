/*
 * Builds the master-data rows that the player tests run on. A row starts from a complete neutral
 * default for its table, and the keys a test names are then laid over it, so a test spells out
 * only what matters to it. The fixture methods use this to fill the item and map tables, which
 * must happen before the rules under test look those tables up. Asking for a table without a
 * default fails the running test.
 */
#include "player_fixture.hpp"

namespace player_test {
namespace {

using table_fixture::merged;

// These ten combat stats are shared by the challenge, tower and equipment-level rows. They are all
// zero, so such a row adds nothing to a battle value unless a test overrides a key.
Json stats() {
  return {{"health_point", 0},    {"attack_point", 0},  {"armor_point", 0}, {"attack_interval", 0},
          {"attack_speed", 0},    {"vampire_point", 0}, {"dodge_point", 0}, {"critical_rate", 0},
          {"critical_damage", 0}, {"heal_rate", 0}};
}

// Returns the neutral row for one table. For an unknown name it records a test failure but still
// returns an empty object, so the test runs on and the message names the table.
Json defaults(const std::string& table) {
  if (table == "MstMap") return table_fixture::mapRow();
  if (table == "MstChallenge") {
    return merged({{"id", 1},
                   {"challenge_id", 1},
                   {"level", 1},
                   {"name", "挑战"},
                   {"path", ""},
                   {"need_map_level", 0},
                   {"limit_count", 1},
                   {"reward_desc", ""},
                   {"monster_id", 1},
                   {"random_reward_array", Json::array()},
                   {"reward_array", Json::array()}},
                  stats());
  }
  if (table == "MstTower")
    return merged({{"id", 1}, {"fire_coin", 0}, {"reward_array", Json::array()}}, stats());
  if (table == "MstEquipLevel") return merged({{"id", 1}, {"need_max_map_id", 0}}, stats());
  if (table == "MstLevel") {
    return {{"id", 0}, {"need_exp", 100}, {"health_point", 0}, {"attack_point", 0}, {"armor_point", 0}};
  }
  if (table == "MstItem") return table_fixture::itemRow();
  if (table == "MstPropertyShop") return table_fixture::propertyShopRow(1);
  if (table == "MstTask") return table_fixture::taskRow(0);
  if (table == "MstRoleProperty") return table_fixture::rolePropertyRow(0.0);
  if (table == "MstEquipBase") return table_fixture::equipBaseRow();
  if (table == "MstEquipWord") return table_fixture::equipWordRow(1);
  if (table == "MstEquipModel") return table_fixture::equipModelRow("");
  if (table == "MstEquipFirstName") return {{"id", 1}, {"first_name", ""}, {"second_name", ""}};
  if (table == "MstCollect") return table_fixture::collectRow();
  if (table == "MstTimeSystem") return table_fixture::timeSystemRow();
  if (table == "MstAdvertiseProperty") return table_fixture::advertisePropertyRow();
  if (table == "MstArtifact") return table_fixture::artifactRow();
  ADD_FAILURE() << "no fixture row for " << table;
  return Json::object();
}

}  // namespace

// The overrides go second because they must win over the defaults. The row takes effect only once
// it is passed to table().
Json row(const std::string& table, const Json& overrides) { return merged(defaults(table), overrides); }

void PlayerRulesTest::standardItems() {
  std::vector<Json> items;
  // Type 6 marks the currencies, and the loop after it gives the materials type 1.
  for (int id : {6000, 6001, 6003}) items.push_back(row("MstItem", {{"id", id}, {"type", 6}, {"param", 0}}));
  for (int id = 1001; id <= 1007; ++id) items.push_back(row("MstItem", {{"id", id}, {"type", 1}}));
  table("MstItem", items);
}

// total_level counts the levels that lie before the map: with a range of 100, map 1 starts after 0
// and map 2 after 100, so their global levels join without a gap.
void PlayerRulesTest::twoMaps() {
  table("MstMap", {row("MstMap", {{"id", 1}, {"total_level", 0}, {"level_range", 100}}),
                   row("MstMap", {{"id", 2}, {"total_level", 100}, {"level_range", 100}})});
}

}  // namespace player_test

// Equipment drops are rolled by the real equipment rules, so nothing records
// kind-2 elements here any more and the list stays empty.
std::vector<std::pair<int, eng::BigInt>> g_droppedEquip;
