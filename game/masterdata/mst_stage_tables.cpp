/*
 * Builds the records for maps, monster fights, character levels, skills and bullets, one per JSON
 * row. Two templates fill the stat fields that several stage records share by name, so those
 * records need no common base class. Only the map, challenge and tower constructors go on to
 * AfterLoad, which loads their rewards and nothing else. The remaining records are complete once
 * constructed, and their AfterLoad is empty.
 */
#include "game/masterdata/mst_stage_tables.hpp"

#include "game/masterdata/config_reader.hpp"

using namespace config_read;

namespace {
// The seven int monster stats shared by the four stage tables, in file order.
template <class T>
void readMonsterStats(T& r, const eng::JsonValue& row) {
  r.attack_interval = readInt(row, "attack_interval");
  r.attack_speed = readInt(row, "attack_speed");
  r.vampire_point = readInt(row, "vampire_point");
  r.dodge_point = readInt(row, "dodge_point");
  r.critical_rate = readInt(row, "critical_rate");
  r.critical_damage = readInt(row, "critical_damage");
  r.heal_rate = readInt(row, "heal_rate");
}

// Works for any record with these three BigInt fields; the challenge, tower and equipment trial
// rows use it. MstMap has fields of the same names but reads them with readFloatBig, so it must
// not be switched to this helper.
template <class T>
void readBigStats(T& r, const eng::JsonValue& row) {
  r.health_point = readBig(row, "health_point");
  r.attack_point = readBig(row, "attack_point");
  r.armor_point = readBig(row, "armor_point");
}
}  // namespace

MstMap::MstMap(const eng::JsonValue& row) {
  id = readInt(row, "id");
  map_name = readText(row, "map_name");
  total_level = readInt(row, "total_level");
  level_range = readInt(row, "level_range");
  // The growth columns come in base and per-level pairs, and both halves go through the floating
  // reader. With a base of 100 and an add of 5, level 3 gives 100 + 5 × 3 = 115.
  base_exp = readFloatBig(row, "base_exp");
  add_exp = readFloatBig(row, "add_exp");
  base_coin = readFloatBig(row, "base_coin");
  add_coin = readFloatBig(row, "add_coin");
  base_skill_item = readInt(row, "base_skill_item");
  add_skill_item = readInt(row, "add_skill_item");
  reward_desc = readText(row, "reward_desc");
  base_health_point = readFloatBig(row, "base_health_point");
  health_point = readFloatBig(row, "health_point");
  base_attack_point = readFloatBig(row, "base_attack_point");
  attack_point = readFloatBig(row, "attack_point");
  base_armor_point = readFloatBig(row, "base_armor_point");
  armor_point = readFloatBig(row, "armor_point");
  boss_health_rate = readInt(row, "boss_health_rate");
  boss_attack_rate = readInt(row, "boss_attack_rate");
  // Fills attack_interval to heal_rate; a stat added to the helper must exist as a field in all
  // four stage records, or the template fails to compile.
  readMonsterStats(*this, row);
  AfterLoad(row);
}

void MstMap::AfterLoad(const eng::JsonValue& row) {
  // Keeps the array at exactly one group even if the method runs again on the same record.
  rewardArray.clear();
  rewardArray.push_back(readRandomGroup(row, "random_reward_array"));
}

MstChallenge::MstChallenge(const eng::JsonValue& row) {
  id = readInt(row, "id");
  challenge_id = readInt(row, "challenge_id");
  level = readInt(row, "level");
  name = readText(row, "name");
  path = readText(row, "path");
  need_map_level = readInt(row, "need_map_level");
  limit_count = readInt(row, "limit_count");
  reward_desc = readText(row, "reward_desc");
  monster_id = readInt(row, "monster_id");
  readBigStats(*this, row);
  readMonsterStats(*this, row);
  AfterLoad(row);
}

// Merges two columns into one list whose order matters: the random group sits at index 0 and the
// fixed entries follow in file order. A "reward_array" of three entries therefore gives four
// elements, and an empty one leaves just the group.
void MstChallenge::AfterLoad(const eng::JsonValue& row) {
  rewardArray.clear();
  rewardArray.push_back(readRandomGroup(row, "random_reward_array"));
  // Entries are moved out of the returned list, which is not used again, to avoid copying them.
  for (DropConfigElement& e : readDropList(row, "reward_array")) rewardArray.push_back(std::move(e));
}

MstTower::MstTower(const eng::JsonValue& row) {
  id = readInt(row, "id");
  fire_coin = readInt(row, "fire_coin");
  readBigStats(*this, row);
  readMonsterStats(*this, row);
  AfterLoad(row);
}

// Assignment replaces the old list, so no clear is needed here.
void MstTower::AfterLoad(const eng::JsonValue& row) { rewardArray = readDropList(row, "reward_array"); }

MstEquipLevel::MstEquipLevel(const eng::JsonValue& row) {
  id = readInt(row, "id");
  need_max_map_id = readInt(row, "need_max_map_id");
  readBigStats(*this, row);
  readMonsterStats(*this, row);
}

void MstEquipLevel::AfterLoad(const eng::JsonValue&) {}

MstLevel::MstLevel(const eng::JsonValue& row) {
  // One of the largest tables: its rows are walked once.
  static constexpr std::string_view kKeys[] = {"id", "need_exp", "health_point", "attack_point", "armor_point"};
  // The number given to take is the position of the column in kKeys, so the array order and the
  // calls below must change together. Swapping "health_point" and "attack_point" in the array
  // alone would swap the two stats in the record.
  const RowMembers members(row, kKeys);
  id = intOf(members.take(0), kKeys[0]);
  need_exp = bigOf(members.take(1), kKeys[1]);
  health_point = bigOf(members.take(2), kKeys[2]);
  attack_point = bigOf(members.take(3), kKeys[3]);
  armor_point = bigOf(members.take(4), kKeys[4]);
}

void MstLevel::AfterLoad(const eng::JsonValue&) {}

MstLevelName::MstLevelName(const eng::JsonValue& row) {
  id = readInt(row, "id");
  name = readText(row, "name");
}

void MstLevelName::AfterLoad(const eng::JsonValue&) {}

MstMonsterRecord::MstMonsterRecord(const eng::JsonValue& row) {
  id = readInt(row, "id");
  monster_id = readInt(row, "monster_id");
  level = readInt(row, "level");
  need_count = readInt(row, "need_count");
  monster_name = readText(row, "monster_name");
  monster_desc = readText(row, "monster_desc");
  desc = readText(row, "desc");
  type = readInt(row, "type");
}

void MstMonsterRecord::AfterLoad(const eng::JsonValue&) {}

MstSkill::MstSkill(const eng::JsonValue& row) {
  id = readInt(row, "id");
  name = readText(row, "name");
  skill_desc = readText(row, "skill_desc");
  quality = readInt(row, "quality");
  group = readInt(row, "group");
  normal_rate = readInt(row, "normal_rate");
  normal_level_rate = readInt(row, "normal_level_rate");
  cd = readInt(row, "cd");
  skill_param_1 = readInt(row, "skill_param_1");
  skill_param_2 = readInt(row, "skill_param_2");
  skill_param_3 = readInt(row, "skill_param_3");
}

void MstSkill::AfterLoad(const eng::JsonValue&) {}

MstSkillStar::MstSkillStar(const eng::JsonValue& row) {
  id = readInt(row, "id");
  cost_item_count = readInt(row, "cost_item_count");
  attack_rate = readInt(row, "attack_rate");
  attack_speed = readInt(row, "attack_speed");
  attack_count = readInt(row, "attack_count");
}

void MstSkillStar::AfterLoad(const eng::JsonValue&) {}

MstSkillUpgrade::MstSkillUpgrade(const eng::JsonValue& row) {
  id = readInt(row, "id");
  // Read as 64-bit because the field is int64_t; a price above 2,147,483,647 would not fit the
  // 32-bit reader used for the other columns.
  cost_coin = readLong(row, "cost_coin");
  cost_item = readInt(row, "cost_item");
  health_point = readInt(row, "health_point");
  attack_point = readInt(row, "attack_point");
  armor_point = readInt(row, "armor_point");
}

void MstSkillUpgrade::AfterLoad(const eng::JsonValue&) {}

// Turns five numbered column pairs into two maps keyed by bullet id, so lookups need no knowledge
// of column names.
MstBullet::MstBullet(const eng::JsonValue& row) {
  static constexpr const char* kCost[] = {"cost_1", "cost_2", "cost_3", "cost_4", "cost_5"};
  static constexpr const char* kParam[] = {"param_1", "param_2", "param_3", "param_4", "param_5"};
  id = readInt(row, "id");
  for (int k = 1; k <= 5; ++k) {
    // One k selects both the id and the column: k = 3 stores "cost_3", found at kCost[2], under id
    // 11003. Ids and columns stay aligned only while both arrays list their keys in this order.
    costArray.set(11000 + k, readInt(row, kCost[k - 1]));
    paramArray.set(11000 + k, readInt(row, kParam[k - 1]));
  }
}

void MstBullet::AfterLoad(const eng::JsonValue&) {}

// Expects the full bullet id and not k: getCost(3) finds no entry and returns 0, while
// getCost(11003) returns the stored cost. Since a stored 0 marks an unreachable level, an unknown
// id looks the same to the caller.
int32_t MstBullet::getCost(int32_t bulletId) const {
  const int32_t* v = costArray.find(bulletId);
  return v ? *v : 0;
}

// Looks up the effect value in the same way, so a result of 0 can mean either a stored 0 or an
// unknown id.
int32_t MstBullet::getParam(int32_t bulletId) const {
  const int32_t* v = paramArray.find(bulletId);
  return v ? *v : 0;
}
