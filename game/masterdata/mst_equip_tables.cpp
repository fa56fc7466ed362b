#include "game/masterdata/mst_equip_tables.hpp"

#include <array>

#include "game/masterdata/config_reader.hpp"

using namespace config_read;

namespace {
constexpr std::array<IdValuePair, 5> kGroupQualityPool = {
    {{1, 3000}, {2, 3000}, {3, 2000}, {4, 1500}, {5, 500}}};
}  // namespace

MstEquipDrop::MstEquipDrop(const eng::JsonValue& row) {
  id = readInt(row, "id");
  AfterLoad(row);
}

void MstEquipDrop::AfterLoad(const eng::JsonValue& row) {
  equip_type = readIntList(row, "equip_type");
  quality_pool = readPairList(row, "quality_pool");
  group_quality_pool.assign(kGroupQualityPool.begin(), kGroupQualityPool.end());
}

MstEquipBase::MstEquipBase(const eng::JsonValue& row) {
  id = readInt(row, "id");
  level = readInt(row, "level");
  quality = readInt(row, "quality");
  sell_coin = readInt(row, "sell_coin");
  AfterLoad(row);
}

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

MstEquipProperty::MstEquipProperty(const eng::JsonValue& row) {
  id = readInt(row, "id");
  word_id = readInt(row, "word_id");
  level = readInt(row, "level");
  property_value1 = readBig(row, "property_value1");
  property_value2 = readBig(row, "property_value2");
  group_rate_value1 = readInt(row, "group_rate_value1");
  group_rate_value2 = readInt(row, "group_rate_value2");
}

void MstEquipProperty::AfterLoad(const eng::JsonValue&) {}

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
