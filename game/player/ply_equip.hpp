#pragma once
// One piece of equipment, in the bag or worn.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/big_int.hpp"
#include "game/masterdata/shared_records.hpp"
#include "game/player/db_packed.hpp"

class DBEquip;

// The highest upgrade level a piece reaches.
constexpr int kUpgradeLevelCap = 20;

// The saved fields of a piece, every one of them in PlyEquip::visitSavedFields.
struct PlyEquipFields {
  int64_t id = 0;
  int type = 0;
  int level = 0;
  int quality = 0;
  int model_id = 0;
  int img_id = 0;
  int first_name_id = 0;
  int second_name_id = 0;
  int is_lock = 0;
  int upgrade_level = 0;  // at most kUpgradeLevelCap
  int base_word_id = 0;
  eng::BigInt base_word_value;
  int base_word_group = 0;
  int extra_word_id_1 = 0;
  eng::BigInt extra_word_value_1;
  int extra_word_group_1 = 0;
  int extra_word_id_2 = 0;
  eng::BigInt extra_word_value_2;
  int extra_word_group_2 = 0;
  // Advance words in the order rolled.
  std::vector<IdValuePairBig> advance_property_array;
};

class PlyEquip : public PlyEquipFields {
 public:
  // The one list of saved fields, f(name, member): the 19 parts of the
  // equipment text in its order, then the advance words. Packing and the
  // packed-text cache's comparison both walk it.
  template <class F>
  static constexpr void visitSavedFields(F&& f) {
    db_packed::visitEquipParts<PlyEquip>(f);
    f("advance_property_array", &PlyEquip::advance_property_array);
  }

  static PlyEquip Create(int64_t id, int type, int level, int quality, int model_id, int img_id,
                         int first_name_id, int second_name_id, int is_lock, int upgrade_level,
                         int base_word_id, const eng::BigInt& base_word_value, int base_word_group,
                         int extra_word_id_1, const eng::BigInt& extra_word_value_1, int extra_word_group_1,
                         int extra_word_id_2, const eng::BigInt& extra_word_value_2, int extra_word_group_2,
                         std::vector<IdValuePairBig> advance_property_array);

  // First name, second name and model name; a missing row adds nothing.
  std::string getName() const;

  // Save form; the conversions live with the save records. The packed texts
  // are kept with the fields they were made from, and made again only when a
  // field differs from those (most pieces do not change between saves).
  DBEquip saveToDB() const;
  void LoadFromDB(const DBEquip& obj);

  // Every saved field equal (the packed-text cache aside).
  bool sameFields(const PlyEquip& other) const;

 private:
  struct Packed;
  mutable std::shared_ptr<const Packed> packed_;
};
