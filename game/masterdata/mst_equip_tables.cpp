/*
 * Turns one JSON row of each equipment table into a typed record. The constructors read the
 * columns by key; MstEquipDrop leaves its lists to AfterLoad, which it calls itself, while
 * MstEquipBase fills its lists directly and does not call AfterLoad. MstEquipBase and
 * MstEquipProperty take their members by index from a key list, so the order of the keys and the
 * indices have to agree.
 */
#include "game/masterdata/mst_equip_tables.hpp"

#include <array>

#include "game/masterdata/config_reader.hpp"

using namespace config_read;

namespace {
// The weights add up to 10000, so {5, 500} is a 5 percent share. Every drop record gets these same
// five pairs, whatever its row holds.
constexpr std::array<IdValuePair, 5> kGroupQualityPool = {
    {{1, 3000}, {2, 3000}, {3, 2000}, {4, 1500}, {5, 500}}};
}  // namespace

MstEquipDrop::MstEquipDrop(const eng::JsonValue& row) {
  id = readInt(row, "id");
  AfterLoad(row);
}

// Assigns whole lists instead of appending, so a second call with the same row leaves the same
// record.
void MstEquipDrop::AfterLoad(const eng::JsonValue& row) {
  equip_type = readIntList(row, "equip_type");
  quality_pool = readPairList(row, "quality_pool");
  group_quality_pool.assign(kGroupQualityPool.begin(), kGroupQualityPool.end());
}

namespace {
// A key's position here is the index given to take in the constructor: moving or inserting a key
// without renumbering those calls would put a column into the wrong field.
constexpr std::string_view kEquipBaseKeys[] = {"id",        "level",           "quality",           "sell_coin",
                                               "word_count_array", "word_type_array", "advance_word_array"};
}  // namespace

// One of the largest tables: its rows are walked once.
MstEquipBase::MstEquipBase(const eng::JsonValue& row) {
  const RowMembers members(row, kEquipBaseKeys);
  id = intOf(members.take(0), kEquipBaseKeys[0]);
  level = intOf(members.take(1), kEquipBaseKeys[1]);
  quality = intOf(members.take(2), kEquipBaseKeys[2]);
  sell_coin = intOf(members.take(3), kEquipBaseKeys[3]);
  word_count_array = pairListOf(members.take(4), kEquipBaseKeys[4]);
  word_type_array = pairListOf(members.take(5), kEquipBaseKeys[5]);
  advance_word_array = pairListOf(members.take(6), kEquipBaseKeys[6]);
}

// Reads the same three lists as the constructor, but by key from the row. A change to how one of
// these columns is read has to be made in both places.
void MstEquipBase::AfterLoad(const eng::JsonValue& row) {
  word_count_array = readPairList(row, "word_count_array");
  word_type_array = readPairList(row, "word_type_array");
  advance_word_array = readPairList(row, "advance_word_array");
}

MstEquipModel::MstEquipModel(const eng::JsonValue& row) {
  id = readInt(row, "id");
  equip_type = readInt(row, "equip_type");
  equip_name = readText(row, "equip_name");
  equip_path = readText(row, "equip_path");
}

void MstEquipModel::AfterLoad(const eng::JsonValue&) {}

MstEquipFirstName::MstEquipFirstName(const eng::JsonValue& row) {
  id = readInt(row, "id");
  first_name = readText(row, "first_name");
  second_name = readText(row, "second_name");
}

void MstEquipFirstName::AfterLoad(const eng::JsonValue&) {}

MstEquipWord::MstEquipWord(const eng::JsonValue& row) {
  id = readInt(row, "id");
  property_id = readInt(row, "property_id");
  property_type = readInt(row, "property_type");
}

void MstEquipWord::AfterLoad(const eng::JsonValue&) {}

// One of the largest tables: its rows are walked once.
MstEquipProperty::MstEquipProperty(const eng::JsonValue& row) {
  static constexpr std::string_view kKeys[] = {"id",           "word_id",           "level",
                                               "property_value1", "property_value2", "group_rate_value1",
                                               "group_rate_value2"};
  const RowMembers members(row, kKeys);
  id = intOf(members.take(0), kKeys[0]);
  word_id = intOf(members.take(1), kKeys[1]);
  level = intOf(members.take(2), kKeys[2]);
  // Only the two property values are big integers; the id, level and group rates go through intOf
  // as 32-bit numbers.
  property_value1 = bigOf(members.take(3), kKeys[3]);
  property_value2 = bigOf(members.take(4), kKeys[4]);
  group_rate_value1 = intOf(members.take(5), kKeys[5]);
  group_rate_value2 = intOf(members.take(6), kKeys[6]);
}

void MstEquipProperty::AfterLoad(const eng::JsonValue&) {}

// Both ends belong to the band. The registry's lookup by level takes the first match in file
// order, so with bands 1 to 10 and 10 to 20, level 10 gets whichever row stands first.
MstEquipUpgrade::MstEquipUpgrade(const eng::JsonValue& row) {
  id = readInt(row, "id");
  min_level = readInt(row, "min_level");
  max_level = readInt(row, "max_level");
  level_range = readInt(row, "level_range");
  cost_item_id = readInt(row, "cost_item_id");
  base_cost = readInt(row, "base_cost");
  add_cost = readInt(row, "add_cost");
  base_total_cost = readInt(row, "base_total_cost");
}

void MstEquipUpgrade::AfterLoad(const eng::JsonValue&) {}
