/*
 * Builds a piece of equipment from its parts, compares two pieces field by field and puts a
 * piece's display name together from the master tables. The comparison follows the field list in
 * the header, while Create assigns each field by name, so a new saved field needs adding to both.
 */
#include "game/player/ply_equip.hpp"

#include <utility>

#include "game/masterdata/master_manager.hpp"

// Most arguments are plain ints, so two swapped ones still compile; callers must keep this order.
PlyEquip PlyEquip::Create(int64_t id, int type, int level, int quality, int model_id, int img_id,
                          int first_name_id, int second_name_id, int is_lock, int upgrade_level,
                          int base_word_id, const eng::BigInt& base_word_value, int base_word_group,
                          int extra_word_id_1, const eng::BigInt& extra_word_value_1, int extra_word_group_1,
                          int extra_word_id_2, const eng::BigInt& extra_word_value_2, int extra_word_group_2,
                          std::vector<IdValuePairBig> advance_property_array) {
  PlyEquip e;
  e.id = id;
  e.type = type;
  e.level = level;
  e.quality = quality;
  e.model_id = model_id;
  e.img_id = img_id;
  e.first_name_id = first_name_id;
  e.second_name_id = second_name_id;
  e.is_lock = is_lock;
  e.upgrade_level = upgrade_level;
  e.base_word_id = base_word_id;
  e.base_word_value = base_word_value;
  e.base_word_group = base_word_group;
  e.extra_word_id_1 = extra_word_id_1;
  e.extra_word_value_1 = extra_word_value_1;
  e.extra_word_group_1 = extra_word_group_1;
  e.extra_word_id_2 = extra_word_id_2;
  e.extra_word_value_2 = extra_word_value_2;
  e.extra_word_group_2 = extra_word_group_2;
  e.advance_property_array = std::move(advance_property_array);
  return e;
}

bool PlyEquip::sameFields(const PlyEquip& o) const {
  bool same = true;
  // The members differ in type, hence the generic lambda. After the first difference `same &&`
  // skips the remaining comparisons, though the walk itself runs on.
  visitSavedFields([&](const char*, auto member) { same = same && this->*member == o.*member; });
  return same;
}

std::string PlyEquip::getName() const {
  const MasterManager& master = MasterManager::Instance();
  std::string name;
  if (const MstEquipFirstName* row = master.getEquipFirstName(first_name_id)) name += row->first_name;
  // Both name ids are keys into one table; this one reads the row's second_name instead.
  if (const MstEquipFirstName* row = master.getEquipFirstName(second_name_id)) name += row->second_name;
  if (const MstEquipModel* row = master.getEquipModel(model_id)) name += row->equip_name;
  return name;
}
