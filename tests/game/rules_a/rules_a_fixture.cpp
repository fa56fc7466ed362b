/*
 * Builds the neutral configuration rows and the shared battle state that the tests of this
 * directory start from. A table name picks a default row, and a test's own keys are merged over
 * it, so a test spells out only the values it is about. The standard items are made the same way.
 * A hero is created on demand, owned by the fixture and lent to the battle singleton as a raw
 * pointer, so teardown has to withdraw that pointer before the hero is released.
 */
#include "rules_a_fixture.hpp"

#include "game/battle/battle_module.hpp"
#include "game/battle/player_object.hpp"

namespace rules_a {
namespace {

// Picks the row by comparing the exact table name. An unknown name records a non-fatal test
// failure and yields an empty object, so the test runs on but cannot pass. A test that uses a new
// table needs a branch here first.
Json defaults(const std::string& table) {
  const Json none = triple(0, 0, 0);
  if (table == "MstItem") return table_fixture::itemRow();
  if (table == "MstMap") return table_fixture::mapRow();
  if (table == "MstTask") return table_fixture::taskRow(1000000);
  if (table == "MstEquipDrop") {
    return {{"id", 1}, {"equip_type", Json::array({1})}, {"quality_pool", Json::array({pair(1, 100)})}};
  }
  if (table == "MstEquipBase") return table_fixture::equipBaseRow();
  if (table == "MstEquipProperty") {
    return {{"id", 1},
            {"word_id", 1001},
            {"level", 1},
            {"property_value1", 0},
            {"property_value2", 10000},
            {"group_rate_value1", 0},
            {"group_rate_value2", 0}};
  }
  if (table == "MstEquipWord") return table_fixture::equipWordRow(1001);
  if (table == "MstEquipModel") return table_fixture::equipModelRow("剑");
  if (table == "MstSword") {
    return {{"id", 1},           {"cost_coin", 0},    {"cost_item", 0},
            {"health_point", 0}, {"attack_point", 0}, {"armor_point", 0}};
  }
  if (table == "MstSkill") {
    return {{"id", 1},
            {"name", "功法"},
            {"skill_desc", ""},
            {"quality", 1},
            {"group", 1},
            {"normal_rate", 0},
            {"normal_level_rate", 0},
            {"cd", 1000},
            {"skill_param_1", 0},
            {"skill_param_2", 0},
            {"skill_param_3", 0}};
  }
  if (table == "MstChipUpgrade") return {{"id", 1}, {"need_chip_count", 1}};
  if (table == "MstArtifact") return table_fixture::artifactRow();
  if (table == "MstAncientWeapon") {
    return {{"id", 1},           {"name", ""},        {"quality", 1},
            {"upgrade_chip", 1}, {"level_limit", 10}, {"property", none}};
  }
  if (table == "MstAncientCloth") {
    return {{"id", 1},
            {"name", ""},
            {"quality", 1},
            {"wear_rate", 0},
            {"wear_level_rate", 0},
            {"normal_rate", 0},
            {"normal_level_rate", 0}};
  }
  if (table == "MstRoleProperty") return table_fixture::rolePropertyRow(1.0);
  if (table == "MstRoleForm") {
    return {{"id", 1},        {"name", ""},        {"need_level", 0},   {"path", ""},       {"cost_coin", 0},
            {"cost_item", 0}, {"property1", none}, {"property2", none}, {"property3", none}};
  }
  if (table == "MstRoleStar") {
    return {{"id", 1}, {"need_level", 0}, {"cost_coin", 0}, {"cost_item_count", 0}, {"property", none}};
  }
  if (table == "MstBullet") {
    Json r = {{"id", 1}};
    // Writes cost_1 to cost_5 as 1 and param_1 to param_5 as 0.
    for (int k = 1; k <= 5; ++k) {
      r["cost_" + std::to_string(k)] = 1;
      r["param_" + std::to_string(k)] = 0;
    }
    return r;
  }
  if (table == "MstTimeSystem") return table_fixture::timeSystemRow();
  if (table == "MstAdvertiseProperty") return table_fixture::advertisePropertyRow();
  if (table == "MstCollect") return table_fixture::collectRow();
  ADD_FAILURE() << "no fixture row for " << table;
  return Json::object();
}

}  // namespace

// The name is looked up even when the overrides supply every key, so a table without defaults
// fails here too.
Json row(const std::string& table, const Json& overrides) {
  return table_fixture::merged(defaults(table), overrides);
}

// Items 6000, 6001 and 6003 get type 6 and param 0; item 1 and 1001 to 1007 override nothing but
// their id.
std::vector<Json> RulesATest::baseItems() const {
  std::vector<Json> items;
  for (int id : {6000, 6001, 6003}) items.push_back(row("MstItem", {{"id", id}, {"type", 6}, {"param", 0}}));
  items.push_back(row("MstItem", {{"id", 1}}));
  for (int id = 1001; id <= 1007; ++id) items.push_back(row("MstItem", {{"id", id}}));
  return items;
}

// The battle singleton outlives the test, so its pointer is cleared while the hero still exists;
// the base teardown runs last.
void RulesATest::TearDown() {
  BattleModule::Instance().battlePlayer = nullptr;
  hero_.reset();
  TableTest::TearDown();
}

// The first call in a test creates the hero and later calls return the same object, so references
// stay valid until TearDown. Until a test calls this, the fixture registers no hero.
PlayerObject& RulesATest::battleHero() {
  if (!hero_) hero_ = std::make_shared<PlayerObject>(nullptr, "");
  BattleModule::Instance().battlePlayer = hero_.get();
  return *hero_;
}

}  // namespace rules_a
