/*
 * Folds loaded tables into 64-bit hashes that can be compared or recorded. tableDigests starts a
 * new Digest for each dictionary and hands it the whole map; the add overloads then recurse
 * through maps, lists, shared records and fields until plain bytes reach the running hash. The
 * hash depends on order, so the sequence of entries and of fields counts as much as their values.
 * Lengths and null flags are hashed along with the contents, which keeps neighbouring values from
 * running into each other.
 */
#pragma once
// A digest of everything the registry holds: every dictionary's keys in
// enumeration order and every field of every record, so that two loads can be
// compared whole. A record's fields are taken apart with a structured binding:
// a field added to a record and not named here fails to compile.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/masterdata/master_manager.hpp"

namespace masterdata_test {

// The overloads call one another freely, whatever their order in the class, because member bodies
// are compiled with the whole class in view. A type with no matching overload is a compile error,
// so a new kind of field needs its own add.
class Digest {
 public:
  // Reading the value does not close the digest; more can be added afterwards.
  uint64_t value() const { return h_; }

  // FNV-1a: each byte is xored in first and then multiplied by the 64-bit prime, with unsigned
  // wrap-around. Swapping the two steps would change every recorded digest.
  void bytes(const void* p, size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ c[i]) * 0x100000001b3ull;
  }
  template <class T>
    requires std::is_integral_v<T>
  void add(T v) {
    // Integers, bool included, are widened to eight bytes, so changing a field from 32 to 64 bits
    // leaves the digest alone as long as its values stay the same. The bytes go in as they lie in
    // memory, so a recorded digest holds for one byte order.
    int64_t w = static_cast<int64_t>(v);
    bytes(&w, sizeof w);
  }
  // Floating-point values are hashed by their exact bits: the smallest rounding difference shows,
  // and 0.0 differs from -0.0.
  void add(float v) { bytes(&v, sizeof v); }
  void add(double v) { bytes(&v, sizeof v); }
  void add(const std::string& s) {
    // The length goes first so that the boundary between strings counts: "ab" then "c" must not
    // hash like "a" then "bc".
    add(s.size());
    bytes(s.data(), s.size());
  }
  // The number is hashed through its hexadecimal text, so the digest follows the value and its
  // sign, not the way the digits are stored.
  void add(const eng::BigInt& v) { add(v.get_str(16)); }
  template <class T>
  void add(const std::vector<T>& list) {
    // The count separates a list from what follows it: {1}, {2, 3} and {1, 2}, {3} hold the same
    // numbers but hash differently. An empty list still adds its zero.
    add(list.size());
    for (const T& e : list) add(e);
  }
  template <class K, class V>
  void add(const eng::OrderedMap<K, V>& map) {
    // Entries are hashed in the order the map gives them out, without sorting, so the same entries
    // in another order give another digest. The value may itself be a map or a list, as the
    // overloads recurse.
    add(map.size());
    for (const auto& [k, v] : map) {
      add(k);
      add(v);
    }
  }
  template <class T>
  void add(const std::shared_ptr<const T>& rec) {
    // The flag tells a null entry from a present one. The record is hashed by its contents, not
    // its address, so two separate loads can agree.
    add(rec != nullptr);
    if (rec) add(*rec);
  }
  // These small types name their fields through the dot, without a structured binding, so the
  // compiler does not count them. A field added to one of them has to be listed here by hand to
  // enter the digest.
  void add(const IdValuePair& p) { all(p.id, p.value); }
  void add(const MstProperty& p) { all(p.type, p.id, p.value); }
  void add(const MstItemValue& v) { add(v.value); }
  void add(const DropConfigElement& e) { all(e.type, e.model_id, e.count, e.rate, e.groupArray); }
  void add(const ParamInfo& p) {
    all(p.intParam1, p.intParam2, p.intParam3, p.strParam1, p.strParam2, p.strParam3, p.longParam1, p.longParam2,
        p.longParam3, p.bigParam1, p.bigParam2, p.bigParam3, p.arrayParam1);
  }
  void add(const UIConfig& r) {
    const auto& [name, layer, view, prefab_path] = r;
    all(name, layer, view, prefab_path);
  }
// The binding works by position: the names must match the fields in number, but the first name
// gets the first declared field whatever it is called. Reordering names here therefore changes
// nothing, while reordering fields in the struct changes the digest.
#define RECORD(T, ...)              \
  void add(const T& r) {            \
    const auto& [__VA_ARGS__] = r; \
    all(__VA_ARGS__);              \
  }
  RECORD(MstEquipDrop, id, equip_type, quality_pool, group_quality_pool)
  RECORD(MstEquipBase, id, level, quality, sell_coin, word_count_array, word_type_array, advance_word_array)
  RECORD(MstEquipModel, id, equip_type, equip_name, equip_path)
  RECORD(MstEquipFirstName, id, first_name, second_name)
  RECORD(MstEquipWord, id, property_id, property_type)
  RECORD(MstEquipProperty, id, word_id, level, property_value1, property_value2, group_rate_value1, group_rate_value2)
  RECORD(MstEquipUpgrade, id, min_level, max_level, level_range, cost_item_id, base_cost, add_cost, base_total_cost)
  RECORD(MstSword, id, cost_coin, cost_item, health_point, attack_point, armor_point)
  RECORD(MstSwordStar, id, cost_coin, cost_item_id, cost_item_count, health_point, attack_point, armor_point, sword_speed, sword_attack_rate, sword_attack_count, sword_count)
  RECORD(MstSwordAdvance, id, need_sword_level, cost_coin, cost_item_count, property)
  RECORD(MstRoleProperty, id, coinArray, valueArray)
  RECORD(MstRoleForm, id, name, need_level, path, cost_coin, cost_item, property1, property2, property3)
  RECORD(MstRoleStar, id, need_level, cost_coin, cost_item_count, property)
  RECORD(MstRoleTalent, id, name, quality, weight1, weight2, weight3, desc, type, property)
  RECORD(MstTalent, id, name, group, floor, pos, need_point, level_limit, desc, type, property)
  RECORD(MstSpiritTalent, id, name, path, level_limit, desc, type, value)
  RECORD(MstSpiritTalentPoint, id, cost_coin)
  RECORD(MstArtifact, id, name, path, quality, upgrade_chip, cost_item, type, property, active_property)
  RECORD(MstAncientWeapon, id, name, quality, upgrade_chip, level_limit, property)
  RECORD(MstAncientCloth, id, name, quality, wear_rate, wear_level_rate, normal_rate, normal_level_rate)
  RECORD(MstChipUpgrade, id, need_chip_count)
  RECORD(MstCollect, id, type, level, name, need_coin, base_property_1, base_property_2, base_property_3)
  RECORD(MstTimeSystem, id, need_time, cost_coin, property)
  RECORD(MstAdvertiseProperty, id, need_count, cost_item, cost_coin, property)
  RECORD(MstItem, id, name, desc, quality, type, sell_price, max_stack_size, bag_type, path, paramValue, rewardArray)
  RECORD(MstShop, id, order_id, shop_id, buy_limit, cost_type, cost_id, cost_count, reward_type, reward_id, reward_count)
  RECORD(MstPropertyShop, id, shop_id, desc, type, quality, buy_limit, weight, cost_type, cost_id, cost_count, property)
  RECORD(MstGoldFinger, id, name, path, cost_item_id, cost_count, cost_coin, reward_desc, rewardArray)
  RECORD(MstLottery, id, group, lib_type, item_type, item_id, item_count, quality, weight_array)
  RECORD(MstLotteryLevel, id, need_count)
  RECORD(MstSign, id, desc, forver_desc, rewardArray, forverRewardArray)
  RECORD(MstOnlineReward, id, time, reward_desc, rewardArray)
  RECORD(MstAccumulativeAdvertise, id, need_count, desc, rewardArray)
  RECORD(MstTask, id, task_type, order_id, name, tips, finish_type, rewardArray, param)
  RECORD(MstParam, id, first_reward)
  RECORD(MstMap, id, map_name, total_level, level_range, base_exp, add_exp, base_coin, add_coin, base_skill_item, add_skill_item, reward_desc, base_health_point, health_point, base_attack_point, attack_point, base_armor_point, armor_point, boss_health_rate, boss_attack_rate, attack_interval, attack_speed, vampire_point, dodge_point, critical_rate, critical_damage, heal_rate, rewardArray)
  RECORD(MstChallenge, id, challenge_id, level, name, path, need_map_level, limit_count, reward_desc, monster_id, health_point, attack_point, armor_point, attack_interval, attack_speed, vampire_point, dodge_point, critical_rate, critical_damage, heal_rate, rewardArray)
  RECORD(MstTower, id, fire_coin, health_point, attack_point, armor_point, attack_interval, attack_speed, vampire_point, dodge_point, critical_rate, critical_damage, heal_rate, rewardArray)
  RECORD(MstEquipLevel, id, need_max_map_id, health_point, attack_point, armor_point, attack_interval, attack_speed, vampire_point, dodge_point, critical_rate, critical_damage, heal_rate)
  RECORD(MstLevel, id, need_exp, health_point, attack_point, armor_point)
  RECORD(MstLevelName, id, name)
  RECORD(MstMonsterRecord, id, monster_id, level, need_count, monster_name, monster_desc, desc, type)
  RECORD(MstSkill, id, name, skill_desc, group, quality, normal_rate, normal_level_rate, cd, skill_param_1, skill_param_2, skill_param_3)
  RECORD(MstSkillStar, id, cost_item_count, attack_rate, attack_speed, attack_count)
  RECORD(MstSkillUpgrade, id, cost_coin, cost_item, health_point, attack_point, armor_point)
  RECORD(MstBullet, id, costArray, paramArray)

#undef RECORD

  template <class... T>
  void all(const T&... v) {
    (add(v), ...);
  }

 private:
  // The FNV offset basis. Starting from zero would lose leading zero bytes, since (0 ^ 0) times
  // the prime stays 0.
  uint64_t h_ = 0xcbf29ce484222325ull;
};

// (dictionary name, digest) of every dictionary, in declared order.
inline std::vector<std::pair<std::string, uint64_t>> tableDigests(const MasterManager& m) {
  std::vector<std::pair<std::string, uint64_t>> out;
// The braces give each table its own Digest, so a change in one dictionary moves that dictionary's
// value alone. #field turns the member's name into the label, which keeps label and data from
// drifting apart.
#define TABLE(field)    \
  {                     \
    Digest d;           \
    d.add(m.field);     \
    out.emplace_back(#field, d.value()); \
  }
  // The order of these lines is part of the result: the recorded list is compared as a sequence,
  // so a table added, removed or moved here needs the same edit there.
  TABLE(uiConfigDict)
  TABLE(MstItemDict)
  TABLE(MstLevelDict)
  TABLE(MstAccumulativeAdvertiseDict)
  TABLE(MstArtifactDict)
  TABLE(MstChallengeDict)
  TABLE(MstGoldFingerDict)
  TABLE(MstLotteryDict)
  TABLE(MstLotteryDictByGroup)
  TABLE(MstMapDict)
  TABLE(MstMonsterRecordDict)
  TABLE(MstMonsterRecordDictByType)
  TABLE(MstOnlineRewardDict)
  TABLE(MstParamDict)
  TABLE(MstRoleFormDict)
  TABLE(MstRoleStarDict)
  TABLE(MstRoleTalentDict)
  TABLE(MstShopDict)
  TABLE(MstPropertyShopDict)
  TABLE(MstSignDict)
  TABLE(MstSkillDict)
  TABLE(MstSkillUpgradeDict)
  TABLE(MstSkillStarDict)
  TABLE(MstSwordStarDict)
  TABLE(MstTalentDict)
  TABLE(MstTalentDictByGroup)
  TABLE(MstTaskDict)
  TABLE(MstTaskDictByType)
  TABLE(MstTowerDict)
  TABLE(MstEquipDropDict)
  TABLE(MstEquipBaseDict)
  TABLE(MstEquipBaseDictByLevel)
  TABLE(MstEquipFirstNameDict)
  TABLE(MstEquipModelDict)
  TABLE(MstEquipWordDict)
  TABLE(MstEquipPropertyDict)
  TABLE(MstEquipPropertyDictByLevel)
  TABLE(MstEquipUpgradeDict)
  TABLE(MstLevelNameDict)
  TABLE(MstEquipLevelDict)
  TABLE(MstSwordAdvanceDict)
  TABLE(MstRolePropertyDict)
  TABLE(MstLotteryLevelDict)
  TABLE(MstChipUpgradeDict)
  TABLE(MstAncientWeaponDict)
  TABLE(MstAncientClothDict)
  TABLE(MstSpiritTalentDict)
  TABLE(MstSpiritTalentPointDict)
  TABLE(MstBulletDict)
  TABLE(MstTimeSystemDict)
  TABLE(MstAdvertisePropertyDict)
  TABLE(MstSwordDict)
  TABLE(MstSwordUnlockDict)
  TABLE(MstCollectDictByType)
#undef TABLE
  return out;
}

}  // namespace masterdata_test
