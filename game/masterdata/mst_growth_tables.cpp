/*
 * Builds the records of the growth tables (swords, role, talents, artifacts, collections and the
 * two property tracks) from one JSON row each. A constructor first stores the plain columns; where
 * the row also holds property columns, it then calls AfterLoad with the same row to parse them,
 * and elsewhere AfterLoad is empty. MstRoleProperty differs: it walks its row once and keeps seven
 * cost and value pairs in two maps, which getCoin and getValue read back with zero for a gap.
 */
#include "game/masterdata/mst_growth_tables.hpp"

#include "game/masterdata/config_reader.hpp"

using namespace config_read;

namespace {
// Fills the three stats of a record whose fields are big integers. It works on any type with
// members of these names, but MstSwordStar reads the same three keys with readLong and so does not
// go through it.
template <class T>
void readBigStats(T& r, const eng::JsonValue& row) {
  r.health_point = readBig(row, "health_point");
  r.attack_point = readBig(row, "attack_point");
  r.armor_point = readBig(row, "armor_point");
}

// Returns a copy, with a missing key giving zero, so callers need no null check but cannot tell a
// missing entry from a stored zero.
eng::BigInt entryOrZero(const eng::OrderedMap<int32_t, eng::BigInt>& dict, int32_t k) {
  const eng::BigInt* v = dict.find(k);
  return v ? *v : eng::BigInt(0);
}
}  // namespace

MstSword::MstSword(const eng::JsonValue& row) {
  id = readInt(row, "id");
  cost_coin = readBig(row, "cost_coin");
  cost_item = readInt(row, "cost_item");
  readBigStats(*this, row);
}

void MstSword::AfterLoad(const eng::JsonValue&) {}

// Every stat and the coin cost are read with readLong here, while MstSword reads its own with
// readBig; the item id and count are plain 32-bit numbers.
MstSwordStar::MstSwordStar(const eng::JsonValue& row) {
  id = readInt(row, "id");
  cost_coin = readLong(row, "cost_coin");
  cost_item_id = readInt(row, "cost_item_id");
  cost_item_count = readInt(row, "cost_item_count");
  health_point = readLong(row, "health_point");
  attack_point = readLong(row, "attack_point");
  armor_point = readLong(row, "armor_point");
  sword_speed = readLong(row, "sword_speed");
  sword_attack_rate = readLong(row, "sword_attack_rate");
  sword_attack_count = readLong(row, "sword_attack_count");
  sword_count = readLong(row, "sword_count");
}

void MstSwordStar::AfterLoad(const eng::JsonValue&) {}

MstSwordAdvance::MstSwordAdvance(const eng::JsonValue& row) {
  id = readInt(row, "id");
  need_sword_level = readInt(row, "need_sword_level");
  cost_coin = readLong(row, "cost_coin");
  cost_item_count = readInt(row, "cost_item_count");
  AfterLoad(row);
}

// The property column is parsed apart from the plain ones, and the constructor calls this last, so
// the record is complete once construction ends.
void MstSwordAdvance::AfterLoad(const eng::JsonValue& row) { property = readProperty(row, "property"); }

MstRoleProperty::MstRoleProperty(const eng::JsonValue& row) {
  // The id, then each column's cost and value (columns 1..7), in reading order.
  static constexpr std::string_view kKeys[] = {
      "id",
      "attack_cost_coin",
      "attack_point",
      "health_cost_coin",
      "health_point",
      "attack_speed_cost_coin",
      "attack_speed",
      "critical_rate_cost_coin",
      "critical_rate",
      "critical_damage_cost_coin",
      "critical_damage",
      "double_skill_cost_coin",
      "double_skill",
      "three_skill_cost_coin",
      "three_skill",
  };
  // One id plus seven pairs makes 15, and the loop's highest index is 2 * 7 = 14, the last key. A
  // new column pair needs two more keys, a higher loop bound and a new count here, together.
  static_assert(std::size(kKeys) == 15);
  // The largest table by far: its rows are walked once.
  const RowMembers members(row, kKeys);
  id = intOf(members.take(0), kKeys[0]);
  coinArray.reserve(7);
  valueArray.reserve(7);
  for (int k = 1; k <= 7; ++k) {
    // Column k has its cost at index 2k - 1 and its value at 2k: k = 1 takes attack_cost_coin and
    // attack_point, k = 4 takes indices 7 and 8, critical_rate_cost_coin and critical_rate. An
    // empty result stores nothing, so the map has no entry for that k. Cost and value are tested
    // separately, so one can be present without the other.
    if (auto c = floatBigEntryOf(members.take(static_cast<size_t>(2 * k - 1)))) coinArray.set(k, std::move(*c));
    if (auto v = floatBigEntryOf(members.take(static_cast<size_t>(2 * k)))) valueArray.set(k, std::move(*v));
  }
}

void MstRoleProperty::AfterLoad(const eng::JsonValue&) {}

// k is the column number 1 to 7, not an index into the key list. A column the row left out and a k
// outside that range both give zero, so a zero cost does not prove that the step is free.
eng::BigInt MstRoleProperty::getCoin(int32_t k) const { return entryOrZero(coinArray, k); }
eng::BigInt MstRoleProperty::getValue(int32_t k) const { return entryOrZero(valueArray, k); }

MstRoleForm::MstRoleForm(const eng::JsonValue& row) {
  id = readInt(row, "id");
  name = readText(row, "name");
  need_level = readInt(row, "need_level");
  path = readText(row, "path");
  cost_coin = readInt(row, "cost_coin");
  cost_item = readInt(row, "cost_item");
  AfterLoad(row);
}

// The form's three properties come from separate columns and stay separate fields; nothing is
// summed here.
void MstRoleForm::AfterLoad(const eng::JsonValue& row) {
  property1 = readProperty(row, "property1");
  property2 = readProperty(row, "property2");
  property3 = readProperty(row, "property3");
}

MstRoleStar::MstRoleStar(const eng::JsonValue& row) {
  id = readInt(row, "id");
  need_level = readInt(row, "need_level");
  cost_coin = readLong(row, "cost_coin");
  cost_item_count = readInt(row, "cost_item_count");
  AfterLoad(row);
}

void MstRoleStar::AfterLoad(const eng::JsonValue& row) { property = readProperty(row, "property"); }

MstRoleTalent::MstRoleTalent(const eng::JsonValue& row) {
  id = readInt(row, "id");
  name = readText(row, "name");
  quality = readInt(row, "quality");
  weight1 = readInt(row, "weight1");
  weight2 = readInt(row, "weight2");
  weight3 = readInt(row, "weight3");
  desc = readText(row, "desc");
  type = readInt(row, "type");
  AfterLoad(row);
}

void MstRoleTalent::AfterLoad(const eng::JsonValue& row) { property = readProperty(row, "property"); }

// The registry also files talents under group, then floor, then pos, so these three columns
// together are a second key beside the id.
MstTalent::MstTalent(const eng::JsonValue& row) {
  id = readInt(row, "id");
  name = readText(row, "name");
  group = readInt(row, "group");
  floor = readInt(row, "floor");
  pos = readInt(row, "pos");
  need_point = readInt(row, "need_point");
  level_limit = readInt(row, "level_limit");
  desc = readText(row, "desc");
  type = readInt(row, "type");
  AfterLoad(row);
}

void MstTalent::AfterLoad(const eng::JsonValue& row) { property = readProperty(row, "property"); }

// The effect is held as a plain type and value pair, not as a property record, which is why
// AfterLoad has nothing to parse.
MstSpiritTalent::MstSpiritTalent(const eng::JsonValue& row) {
  id = readInt(row, "id");
  name = readText(row, "name");
  path = readText(row, "path");
  level_limit = readInt(row, "level_limit");
  desc = readText(row, "desc");
  type = readInt(row, "type");
  value = readInt(row, "value");
}

void MstSpiritTalent::AfterLoad(const eng::JsonValue&) {}

MstSpiritTalentPoint::MstSpiritTalentPoint(const eng::JsonValue& row) {
  id = readInt(row, "id");
  cost_coin = readBig(row, "cost_coin");
}

void MstSpiritTalentPoint::AfterLoad(const eng::JsonValue&) {}

MstArtifact::MstArtifact(const eng::JsonValue& row) {
  id = readInt(row, "id");
  name = readText(row, "name");
  path = readText(row, "path");
  quality = readInt(row, "quality");
  upgrade_chip = readInt(row, "upgrade_chip");
  cost_item = readInt(row, "cost_item");
  type = readInt(row, "type");
  AfterLoad(row);
}

// Reads two independent properties from the same row; neither depends on quality, type or the
// other columns read before.
void MstArtifact::AfterLoad(const eng::JsonValue& row) {
  property = readProperty(row, "property");
  active_property = readProperty(row, "active_property");
}

MstAncientWeapon::MstAncientWeapon(const eng::JsonValue& row) {
  id = readInt(row, "id");
  name = readText(row, "name");
  quality = readInt(row, "quality");
  upgrade_chip = readInt(row, "upgrade_chip");
  level_limit = readInt(row, "level_limit");
  AfterLoad(row);
}

void MstAncientWeapon::AfterLoad(const eng::JsonValue& row) { property = readProperty(row, "property"); }

MstAncientCloth::MstAncientCloth(const eng::JsonValue& row) {
  id = readInt(row, "id");
  name = readText(row, "name");
  quality = readInt(row, "quality");
  wear_rate = readInt(row, "wear_rate");
  wear_level_rate = readInt(row, "wear_level_rate");
  normal_rate = readInt(row, "normal_rate");
  normal_level_rate = readInt(row, "normal_level_rate");
}

void MstAncientCloth::AfterLoad(const eng::JsonValue&) {}

MstChipUpgrade::MstChipUpgrade(const eng::JsonValue& row) {
  id = readInt(row, "id");
  need_chip_count = readInt(row, "need_chip_count");
}

void MstChipUpgrade::AfterLoad(const eng::JsonValue&) {}

// The type column has to be read before AfterLoad runs, because AfterLoad chooses a property id
// from it.
MstCollect::MstCollect(const eng::JsonValue& row) {
  id = readInt(row, "id");
  type = readInt(row, "type");
  level = readInt(row, "level");
  name = readText(row, "name");
  need_coin = readBig(row, "need_coin");
  AfterLoad(row);
}

// The first base property is put together from a bare number in the row: its type is fixed at 1
// and its id follows from the collection's type. Type 1 gives id 16, and any other type gives id
// 3, so a row of type 2 whose base_property_1 is 500 becomes type 1, id 3, value 500. The second
// and third columns are parsed as whole properties.
void MstCollect::AfterLoad(const eng::JsonValue& row) {
  base_property_1.type = 1;
  base_property_1.id = type == 1 ? 16 : 3;
  base_property_1.value = readBig(row, "base_property_1");
  base_property_2 = readProperty(row, "base_property_2");
  base_property_3 = readProperty(row, "base_property_3");
}

MstTimeSystem::MstTimeSystem(const eng::JsonValue& row) {
  id = readInt(row, "id");
  need_time = readInt(row, "need_time");
  cost_coin = readBig(row, "cost_coin");
  AfterLoad(row);
}

// This is the step's own property; the registry builds the running totals over the track
// separately during load.
void MstTimeSystem::AfterLoad(const eng::JsonValue& row) { property = readProperty(row, "property"); }

MstAdvertiseProperty::MstAdvertiseProperty(const eng::JsonValue& row) {
  id = readInt(row, "id");
  need_count = readInt(row, "need_count");
  cost_item = readInt(row, "cost_item");
  cost_coin = readBig(row, "cost_coin");
  AfterLoad(row);
}

// As with the time track, only this row's property is stored, and the sums over the rows are kept
// in the registry's advertisePropertyTotals.
void MstAdvertiseProperty::AfterLoad(const eng::JsonValue& row) { property = readProperty(row, "property"); }
