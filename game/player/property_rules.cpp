// The derivation of the 38 battle properties and the battle point. A full
// rebuild from the saved levels and the master data every time; only the
// levelled tables' running totals are prepared, when the registry loads.
#include <array>
#include <cfloat>
#include <cmath>
#include <optional>

#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/player_module.hpp"
#include "game/player/player_observer.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"

namespace {

constexpr int kPropertyCount = 38;

PlayerObserver* observer() {
  return DataManager::HasInstance() ? DataManager::Instance().playerObserver : nullptr;
}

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

// One property id's running sum: 64 bits until a step would leave them, the
// rest in a big number, so that the usual small values never allocate.
class Sum {
 public:
  void add(int64_t v) {
    int64_t r;
    if (!__builtin_add_overflow(small_, v, &r)) {
      small_ = r;
      return;
    }
    big_ += static_cast<long>(v);
    wide_ = true;
  }
  void add(const eng::BigInt& v) {
    if (mpz_fits_slong_p(v.get_mpz_t())) return add(static_cast<int64_t>(v.get_si()));
    big_ += v;
    wide_ = true;
  }
  void addProduct(const eng::BigInt& v, int64_t factor) {
    int64_t r;
    if (mpz_fits_slong_p(v.get_mpz_t()) &&
        !__builtin_mul_overflow(static_cast<int64_t>(v.get_si()), factor, &r))
      return add(r);
    big_ += v * static_cast<long>(factor);
    wide_ = true;
  }
  bool wide() const { return wide_; }
  int64_t small() const { return small_; }
  eng::BigInt value() const {
    eng::BigInt v(static_cast<long>(small_));
    if (wide_) v += big_;
    return v;
  }

 private:
  int64_t small_ = 0;
  bool wide_ = false;
  eng::BigInt big_;
};

constexpr int kIds = kPropertyCount + 1;

// Flat sums (type 1) and rate sums (any other type) by property id; ids
// outside 1..38 are never read and are dropped.
struct Sums {
  std::array<Sum, kIds> flat;
  std::array<Sum, kIds> rate;
  // What is being added, for a watcher's record of the derivation.
  const char* source = "";
  PlayerObserver* watcher = observer();

  void applied(int id) const {
    if (watcher) watcher->propertyApplied(source, id);
  }
  Sum* slot(int type, int id) {
    if (id < 1 || id >= kIds) return nullptr;
    applied(id);
    return type == 1 ? &flat[static_cast<size_t>(id)] : &rate[static_cast<size_t>(id)];
  }
  void add(int type, int id, const eng::BigInt& v) {
    if (Sum* s = slot(type, id)) s->add(v);
  }
  void add(const MstProperty& p) { add(p.type, p.id, p.value); }
  void addProduct(const MstProperty& p, int64_t factor) {
    if (Sum* s = slot(p.type, p.id)) s->addProduct(p.value, factor);
  }
  void add(const MstPropertyTotals& t) {
    for (size_t id = 1; id < static_cast<size_t>(kIds); ++id) {
      if (t.flat[id] != 0 || t.rate[id] != 0) applied(static_cast<int>(id));
      if (t.flat[id] != 0) flat[id].add(t.flat[id]);
      if (t.rate[id] != 0) rate[id].add(t.rate[id]);
    }
  }
  Sum& flatOf(int id) {
    applied(id);
    return flat[static_cast<size_t>(id)];
  }
};

// The factor CommonUtil::EnhanceMult multiplies by, in the same single
// precision; nullopt when it does not fit 64 bits.
std::optional<int64_t> enhanceFactor(float rate) {
  volatile float f = rate * 100000.0f;
  const double d = static_cast<double>(f);
  if (!(d > -9.0e18 && d < 9.0e18)) return std::nullopt;
  return static_cast<int64_t>(d);  // truncation toward zero, as mpz_set_d
}

// EnhanceMult of a 64-bit value; nullopt when a step leaves 64 bits.
std::optional<int64_t> enhance(int64_t value, std::optional<int64_t> factor) {
  int64_t product;
  if (!factor || __builtin_mul_overflow(value, *factor, &product)) return std::nullopt;
  return product / 100000;  // truncates toward zero, as mpz division
}

// A 64-bit integer as mpz_get_d reads the same value: truncated toward zero
// where a double cannot hold it exactly.
double toDouble(int64_t v) {
  constexpr int64_t kExact = int64_t{1} << 53;
  if (v >= -kExact && v <= kExact) return static_cast<double>(v);
  return eng::bigToDouble(eng::BigInt(static_cast<long>(v)));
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

void PlyPlayer::recalculate(bool needTips) {
  // A rule's derivation arms the battle-point toast with the point before it;
  // the player module shows the rise or fall a moment later.
  if (needTips && PlayerModule::HasInstance()) PlayerModule::Instance().battlePointChange();
  const MasterManager& master = MasterManager::Instance();
  const int32_t now = CommonUtil::GetCurrentTime();
  Sums sums;

  sums.source = "base";
  sums.flatOf(16).add(10100);
  sums.flatOf(3).add(50);

  sums.source = "role properties";

  for (int k = 1; k <= 7; ++k) {
    const int* level = role_property_level_array.find(k);
    if (!level || *level <= 0) continue;
    const MstRoleProperty* row = master.getRoleProperty(*level);
    if (!row) continue;
    const eng::BigInt* value = row->valueArray.find(k);
    if (!value) continue;
    sums.flatOf(kRolePropertyTarget[k]).add(*value);
  }

  sums.source = "MstPropertyShop";
  for (const auto& [rowId, bought] : property_shop_buy_array) {
    const MstPropertyShop* row = master.getPropertyShop(bought.id);
    if (!row) continue;
    sums.addProduct(row->property, bought.value);
  }

  sums.source = "bloodlines";
  for (const auto& [kind, blood] : blood_array) {
    if (blood.level < 1 || blood.id < 1 || blood.id > 6) continue;
    const BloodBonus& bonus = kBloodBonus[blood.id];
    sums.flatOf(bonus.propertyId).add(int64_t{bonus.perLevel} * blood.level);
  }

  sums.source = "MstEquipWord";
  for (const auto& [slot, equip] : wear_equip_array) {
    if (!master.getEquipBase(equip.level, equip.quality)) continue;
    const float m =
        equip.upgrade_level < 1 ? 1.0f : static_cast<float>(equip.upgrade_level * 100) / 10000.0f + 1.0f;
    const std::optional<int64_t> factor = enhanceFactor(m);
    auto applyWord = [&](int wordId, const eng::BigInt& value) {
      const MstEquipWord* word = master.getEquipWord(wordId);
      if (!word) return;
      Sum* sum = sums.slot(word->property_type, word->property_id);
      if (!sum) return;
      std::optional<int64_t> v;
      if (mpz_fits_slong_p(value.get_mpz_t())) v = enhance(value.get_si(), factor);
      if (v) {
        sum->add(*v);
      } else {
        sum->add(CommonUtil::EnhanceMult(value, m));
      }
    };
    applyWord(equip.base_word_id, equip.base_word_value);
    if (equip.extra_word_id_1 > 0) applyWord(equip.extra_word_id_1, equip.extra_word_value_1);
    for (const IdValuePairBig& word : equip.advance_property_array) applyWord(word.id, word.value);
  }

  // Every row up to the owned level, read from the running totals; only a
  // table whose totals leave 64 bits is walked, row by row (never level by
  // level up to a saved number).
  auto applyTrack = [&](const MstPropertyTrack& totals, int ownedLevel, auto&& walkRows) {
    if (ownedLevel < 1) return;
    if (totals.exact()) {
      if (const MstPropertyTotals* t = totals.upTo(ownedLevel)) sums.add(*t);
      return;
    }
    walkRows(ownedLevel);
  };
  auto walkCollect = [&](int type) {
    return [&, type](int ownedLevel) {
      const MasterManager::Dict<MstCollect>* byLevel = master.getCollectArray(type);
      if (!byLevel) return;
      for (const auto& [level, row] : *byLevel) {
        if (level < 1 || level > ownedLevel) continue;
        for (const MstProperty* p : {&row->base_property_1, &row->base_property_2, &row->base_property_3}) {
          if (p->type > 0) sums.add(*p);
        }
      }
    };
  };
  sums.source = "MstCollect";
  applyTrack(master.collectTotals[0], collect_equip_level, walkCollect(1));
  applyTrack(master.collectTotals[1], collect_ring_level, walkCollect(2));
  sums.source = "MstTimeSystem";
  applyTrack(master.timeSystemTotals, time_system_level, [&](int ownedLevel) {
    for (const auto& [id, row] : master.MstTimeSystemDict)
      if (id >= 1 && id <= ownedLevel) sums.add(row->property);
  });
  sums.source = "MstAdvertiseProperty";
  applyTrack(master.advertisePropertyTotals, advertise_property_level, [&](int ownedLevel) {
    for (const auto& [id, row] : master.MstAdvertisePropertyDict)
      if (id >= 1 && id <= ownedLevel) sums.add(row->property);
  });

  sums.source = "MstArtifact";
  for (const auto& [id, artifact] : artifact_array) {
    const MstArtifact* row = master.getArtifact(artifact.id);
    if (!row) continue;
    sums.add(row->active_property);
    sums.addProduct(row->property, artifact.level);
  }

  const bool buffed = now < advertise_info.energy_buff_end_time;
  for (int id = 1; id <= kPropertyCount; ++id) {
    const Sum& flat = sums.flat[static_cast<size_t>(id)];
    const Sum& rate = sums.rate[static_cast<size_t>(id)];
    const bool doubled = (id == 1 || id == 3) && buffed;
    // A rate sum of 0 multiplies by exactly 1.
    const bool rated = rate.wide() || rate.small() != 0;
    float f = 1.0f;
    if (rated) f = (rate.wide() ? toSingle(rate.value()) : narrow(toDouble(rate.small()))) / 10000.0f + 1.0f;

    PlyProperty* out = property_array.find(id);
    if (!out) out = &property_array.set(id, PlyProperty::Create(id, eng::BigInt(0)));
    out->id = id;
    std::optional<int64_t> v;
    if (!flat.wide()) {
      v = flat.small();
      int64_t twice;
      if (doubled) v = __builtin_mul_overflow(*v, int64_t{2}, &twice) ? std::nullopt : std::optional(twice);
      if (v && rated) v = enhance(*v, enhanceFactor(f));
    }
    if (v) {
      out->value = static_cast<long>(*v);
    } else {
      eng::BigInt big = flat.value();
      if (doubled) big *= 2;
      if (rated) big = CommonUtil::EnhanceMult(big, f);
      out->value = std::move(big);
    }
    if (sums.watcher) out->value += sums.watcher->propertyRaise(id);
  }

  auto valueOf = [this](int id) -> float {
    const PlyProperty* p = property_array.find(id);
    if (!p) return 0.0f;
    if (mpz_fits_slong_p(p->value.get_mpz_t())) return narrow(toDouble(p->value.get_si()));
    return toSingle(p->value);
  };
  const float a = valueOf(1);
  const float c = valueOf(5) / 10000.0f;
  const float d = valueOf(6);
  const float part1 = a * (1.0f - c);
  const float part2 = (c * a) * (d / 10000.0f + 1.0f);
  battle_point = fromSingle(part1) + fromSingle(part2);
}

eng::BigInt PlyPlayer::getPropertyValue(int id) const { return shownPropertyValue(id); }

eng::BigInt PlyPlayer::shownPropertyValue(int id) const {
  const PlyProperty* p = property_array.find(id);
  return p ? p->value : eng::BigInt(0);
}

eng::BigInt PlyPlayer::getAttackInterval() const { return eng::BigInt(1500); }

eng::BigInt PlyPlayer::getPropertyBattlePoint(int id, const eng::BigInt& value) const {
  if (id != 3) return value;
  const float tenth = narrow(eng::bigToDouble(value) / 10.0);
  return fromSingle(tenth);
}
