// The derivation of the 38 battle properties and the battle point. A full
// rebuild from the saved levels and the master data every time; nothing is
// cached.
#include <cfloat>
#include <cmath>

#include "game/masterdata/master_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"

namespace {

constexpr int kPropertyCount = 38;

// Big numbers pass into single precision through double precision; beyond the
// float range they saturate instead of turning into infinities.
float narrow(double d) {
  if (std::isnan(d)) return 0.0f;
  if (d > FLT_MAX) return FLT_MAX;
  if (d < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(d);
}

float toSingle(const eng::BigInt& value) { return narrow(eng::bigToDouble(value)); }

// Truncation toward zero through double precision; a non-finite value
// saturates at the float range (NaN reads as 0).
eng::BigInt fromSingle(float value) {
  if (std::isnan(value)) return eng::BigInt(0);
  if (value > FLT_MAX) value = FLT_MAX;
  if (value < -FLT_MAX) value = -FLT_MAX;
  return eng::bigFromDouble(static_cast<double>(value));
}

using SumTable = eng::OrderedMap<int, eng::BigInt>;

void apply(const MstProperty& property, const eng::BigInt& value, SumTable& flat, SumTable& rate) {
  PlyPlayer::addPropertyToVal(property.type, property.id, value, flat, rate);
}

void apply(const MstProperty& property, SumTable& flat, SumTable& rate) {
  PlyPlayer::addPropertyToVal(property.type, property.id, property.value, flat, rate);
}

// Role-property type k feeds these flat ids (the role screen's names follow
// the ids, not the table's keys).
constexpr int kRolePropertyTarget[8] = {0, 16, 3, 4, 7, 8, 17, 18};

// Bloodline kind -> (flat id, value per level).
struct BloodBonus {
  int propertyId;
  int perLevel;
};
constexpr BloodBonus kBloodBonus[7] = {{0, 0}, {7, 200}, {8, 200}, {4, 100}, {10, 20}, {17, 20}, {18, 20}};

}  // namespace

void PlyPlayer::addPropertyToVal(int propertyType, int propertyId, const eng::BigInt& addVal,
                                 eng::OrderedMap<int, eng::BigInt>& addValByTypeArray,
                                 eng::OrderedMap<int, eng::BigInt>& addValByRateArray) {
  auto& table = propertyType == 1 ? addValByTypeArray : addValByRateArray;
  table[propertyId] += addVal;
}

void PlyPlayer::recalculate(bool /*needTips*/) {
  const MasterManager& master = MasterManager::Instance();
  const int32_t now = CommonUtil::GetCurrentTime();
  SumTable flat;
  SumTable rate;

  flat[16] += 10100;
  flat[3] += 50;

  for (int k = 1; k <= 7; ++k) {
    const int* level = role_property_level_array.find(k);
    if (!level || *level <= 0) continue;
    const MstRoleProperty* row = master.getRoleProperty(*level);
    if (!row) continue;
    const eng::BigInt* value = row->valueArray.find(k);
    if (!value) continue;
    flat[kRolePropertyTarget[k]] += *value;
  }

  for (const auto& [rowId, bought] : property_shop_buy_array) {
    const MstPropertyShop* row = master.getPropertyShop(bought.id);
    if (!row) continue;
    apply(row->property, row->property.value * bought.value, flat, rate);
  }

  for (const auto& [kind, blood] : blood_array) {
    if (blood.level < 1 || blood.id < 1 || blood.id > 6) continue;
    const BloodBonus& bonus = kBloodBonus[blood.id];
    flat[bonus.propertyId] += eng::BigInt(bonus.perLevel) * blood.level;
  }

  for (const auto& [slot, equip] : wear_equip_array) {
    if (!master.getEquipBase(equip.level, equip.quality)) continue;
    const float m =
        equip.upgrade_level < 1 ? 1.0f : static_cast<float>(equip.upgrade_level * 100) / 10000.0f + 1.0f;
    auto applyWord = [&](int wordId, const eng::BigInt& value) {
      const MstEquipWord* word = master.getEquipWord(wordId);
      if (!word) return;
      addPropertyToVal(word->property_type, word->property_id, CommonUtil::EnhanceMult(value, m), flat, rate);
    };
    applyWord(equip.base_word_id, equip.base_word_value);
    if (equip.extra_word_id_1 > 0) applyWord(equip.extra_word_id_1, equip.extra_word_value_1);
    for (const IdValuePairBig& word : equip.advance_property_array) applyWord(word.id, word.value);
  }

  auto applyCollect = [&](int type, int ownedLevel) {
    for (int i = 1; i <= ownedLevel; ++i) {
      const MstCollect* row = master.getCollect(type, i);
      if (!row) continue;
      for (const MstProperty* p : {&row->base_property_1, &row->base_property_2, &row->base_property_3}) {
        if (p->type > 0) apply(*p, flat, rate);
      }
    }
  };
  applyCollect(1, collect_equip_level);
  applyCollect(2, collect_ring_level);

  for (int i = 1; i <= time_system_level; ++i) {
    if (const MstTimeSystem* row = master.getTimeSystem(i)) apply(row->property, flat, rate);
  }
  for (int i = 1; i <= advertise_property_level; ++i) {
    if (const MstAdvertiseProperty* row = master.getAdvertiseProperty(i)) apply(row->property, flat, rate);
  }

  for (const auto& [id, artifact] : artifact_array) {
    const MstArtifact* row = master.getArtifact(artifact.id);
    if (!row) continue;
    apply(row->active_property, flat, rate);
    apply(row->property, row->property.value * artifact.level, flat, rate);
  }

  const bool buffed = now < advertise_info.energy_buff_end_time;
  for (int id = 1; id <= kPropertyCount; ++id) {
    const eng::BigInt* sum = flat.find(id);
    eng::BigInt v = sum ? *sum : eng::BigInt(0);
    if ((id == 1 || id == 3) && buffed) v *= 2;
    if (const eng::BigInt* r = rate.find(id)) {
      const float f = toSingle(*r) / 10000.0f + 1.0f;
      v = CommonUtil::EnhanceMult(v, f);
    }
    property_array.set(id, PlyProperty::Create(id, v));
  }

  const float a = toSingle(getPropertyValue(1));
  const float c = toSingle(getPropertyValue(5)) / 10000.0f;
  const float d = toSingle(getPropertyValue(6));
  const float part1 = a * (1.0f - c);
  const float part2 = (c * a) * (d / 10000.0f + 1.0f);
  battle_point = fromSingle(part1) + fromSingle(part2);
}

eng::BigInt PlyPlayer::getPropertyValue(int id) const {
  const PlyProperty* p = property_array.find(id);
  return p ? p->value : eng::BigInt(0);
}

eng::BigInt PlyPlayer::getAttackInterval() const { return eng::BigInt(1500); }

eng::BigInt PlyPlayer::getPropertyBattlePoint(int id, const eng::BigInt& value) const {
  if (id != 3) return value;
  const float tenth = narrow(eng::bigToDouble(value) / 10.0);
  return fromSingle(tenth);
}
