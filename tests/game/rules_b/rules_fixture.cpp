/*
 * Supplies complete configuration rows, so that a test spells out only the keys it is about. row()
 * takes the neutral row that defaults() holds for a table and merges the caller's overrides into
 * it. baseItems() builds the standard items through the same path, and the suites' table() calls
 * do likewise. Tests lean on some of the neutral numbers, so changing a price or a reward here
 * moves balances expected elsewhere.
 */
#include "rules_fixture.hpp"

namespace rules_b {
namespace {

Json defaults(const std::string& table) {
  if (table == "MstItem") return table_fixture::itemRow();
  if (table == "MstMap") return table_fixture::mapRow();
  if (table == "MstTalent") {
    return {
        {"id", 1},         {"name", "天赋"}, {"group", 1},       {"floor", 1}, {"pos", 1},
        {"need_point", 0}, {"desc", ""},     {"level_limit", 5}, {"type", 1},  {"property", triple(1, 1, 0)}};
  }
  if (table == "MstRoleTalent") {
    return {{"id", 1},      {"name", "角色天赋"}, {"quality", 1},
            {"weight1", 1}, {"weight2", 1},       {"weight3", 1},
            {"desc", ""},   {"type", 1},          {"property", triple(1, 1, 0)}};
  }
  if (table == "MstSpiritTalent") {
    return {{"id", 1},    {"name", "灵根"}, {"path", ""}, {"level_limit", 3},
            {"desc", ""}, {"type", 1},      {"value", 0}};
  }
  if (table == "MstSpiritTalentPoint") return {{"id", 1}, {"cost_coin", 0}};
  // Tests that give no cost rely on this price of 10 diamonds (item 6000). A buy_limit of 0 stands
  // for no limit.
  if (table == "MstShop") {
    return {{"id", 1},
            {"order_id", 1},
            {"shop_id", 1},
            {"buy_limit", 0},
            {"cost", element(1, 6000, 10)},
            {"reward", element(1, 1001, 1)}};
  }
  if (table == "MstPropertyShop") return table_fixture::propertyShopRow(10);
  // The single reward entry has rate 10000 and pays 7 diamonds per grant; the gold finger test
  // counts on it, expecting 14 after two grants.
  if (table == "MstGoldFinger") {
    return {{"id", 1},
            {"name", "金手指"},
            {"path", ""},
            {"cost_item_id", 1001},
            {"cost_count", 1},
            {"cost_coin", 0},
            {"reward_desc", ""},
            {"random_reward_array",
             Json::array({{{"type", 1}, {"model_id", 6000}, {"rate", 10000}, {"count", 7}}})}};
  }
  if (table == "MstLottery") {
    Json r = {{"id", 1},         {"group", 1},      {"lib_type", 1}, {"item_type", 1},
              {"item_id", 1001}, {"item_count", 1}, {"quality", 1}};
    // Adds weight1 to weight10, one column per lottery level. With each at 1, the rows of a
    // library are equally likely until a test overrides a column.
    for (int level = 1; level <= 10; ++level) r["weight" + std::to_string(level)] = 1;
    return r;
  }
  if (table == "MstLotteryLevel") return {{"id", 1}, {"need_count", 100}};
  if (table == "MstSign") {
    return {{"id", 1},
            {"desc", ""},
            {"forver_desc", ""},
            {"reward", Json::array()},
            {"forver_reward", Json::array()}};
  }
  if (table == "MstOnlineReward") {
    return {{"id", 1}, {"time", 60}, {"reward_desc", ""}, {"reward_array", Json::array()}};
  }
  if (table == "MstAccumulativeAdvertise") {
    return {{"id", 1}, {"desc", ""}, {"need_count", 1}, {"reward", Json::array()}};
  }
  if (table == "MstParam") return {{"id", 1}, {"first_reward", Json::array()}};
  if (table == "MstTask") return table_fixture::taskRow(1000);
  // ADD_FAILURE marks the test as failed but does not leave the function, so a value must still be
  // returned. The empty object lets row() finish with the overrides alone.
  ADD_FAILURE() << "no fixture row for " << table;
  return Json::object();
}

}  // namespace

Json row(const std::string& table, const Json& overrides) {
  return table_fixture::merged(defaults(table), overrides);
}

// Items every test may pay or grant: the currencies, the talent item, the
// role-talent stones and a few materials.
std::vector<Json> RulesTest::baseItems() const {
  std::vector<Json> items;
  // The currencies need their own type and param; the items in the next loop keep the values of
  // itemRow().
  for (int id : {6000, 6001, 6003}) items.push_back(row("MstItem", {{"id", id}, {"type", 6}, {"param", 0}}));
  for (int id : {1, 1001, 1002, 1003, 1331, 1332, 1333}) items.push_back(row("MstItem", {{"id", id}}));
  return items;
}

}  // namespace rules_b

// Equipment drops belong to the equipment rules; until they are linked into
// the game library this stand-in keeps the suite linking (none of these tests
// grants equipment).
[[gnu::weak]] void PlyPlayer::dropEquip(int, const eng::BigInt&) {}
