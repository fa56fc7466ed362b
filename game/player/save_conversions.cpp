// Conversions between the live player with its records and the save record.
// Unpacking a text that does not parse throws SaveFormatError; the data hub
// then drops the whole half-converted player.
#include <string>

#include "game/player/db_packed.hpp"
#include "game/player/db_player.hpp"
#include "game/player/db_records.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"

namespace {

const std::string& requireText(const std::optional<std::string>& text, const char* what) {
  if (!text) throw SaveFormatError(std::string(what) + " is missing");
  return *text;
}

// A big-number text that is present and not empty replaces the field.
void loadBig(const std::optional<std::string>& text, eng::BigInt& field, const char* what) {
  if (text && !text->empty()) field = db_packed::parseBig(*text, what);
}

template <class Key, class Ply, class DB>
void saveList(const eng::OrderedMap<Key, Ply>& container, std::optional<std::vector<DB>>& out) {
  std::vector<DB> list;
  list.reserve(container.size());
  for (const auto& entry : container) list.push_back(entry.second.template saveToDB<>());
  out = std::move(list);
}

// Same, for records whose saveToDB is not a template.
template <class Key, class Ply, class DB>
void saveRecords(const eng::OrderedMap<Key, Ply>& container, std::optional<std::vector<DB>>& out) {
  std::vector<DB> list;
  list.reserve(container.size());
  for (const auto& entry : container) list.push_back(entry.second.saveToDB());
  out = std::move(list);
}

template <class Key, class Ply, class DB, class KeyOf>
void loadRecords(const std::optional<std::vector<DB>>& list, eng::OrderedMap<Key, Ply>& container,
                 KeyOf keyOf) {
  if (!list) return;
  container.clear();
  for (const DB& element : *list) {
    Ply record;
    record.LoadFromDB(element);
    const Key key = keyOf(record);
    // A later element with the same key replaces the earlier one in its place.
    container.set(key, std::move(record));
  }
}

template <class Key, class Ply, class DB>
void loadById(const std::optional<std::vector<DB>>& list, eng::OrderedMap<Key, Ply>& container) {
  loadRecords(list, container, [](const Ply& r) { return static_cast<Key>(r.id); });
}

}  // namespace

// ---- owned-thing records ----

DBAdvertiseInfo PlyAdvertiseInfo::saveToDB() const {
  DBAdvertiseInfo db;
  db.watch_count = watch_count;
  db.cd_time = cd_time;
  db.total_watch_count = total_watch_count;
  db.energy_buff_end_time = energy_buff_end_time;
  db.energy_buff_watch_flag = energy_buff_watch_flag;
  return db;
}
void PlyAdvertiseInfo::LoadFromDB(const DBAdvertiseInfo& obj) {
  watch_count = obj.watch_count;
  cd_time = obj.cd_time;
  total_watch_count = obj.total_watch_count;
  energy_buff_end_time = obj.energy_buff_end_time;
  energy_buff_watch_flag = obj.energy_buff_watch_flag;
}

#define GLIMMER_ID_LEVEL_RECORD(Ply, DB) \
  DB Ply::saveToDB() const {             \
    DB db;                               \
    db.id = id;                          \
    db.level = level;                    \
    return db;                           \
  }                                      \
  void Ply::LoadFromDB(const DB& obj) {  \
    id = obj.id;                         \
    level = obj.level;                   \
  }

GLIMMER_ID_LEVEL_RECORD(PlyAncientCloth, DBAncientCloth)
GLIMMER_ID_LEVEL_RECORD(PlyAncientWeapon, DBAncientWeapon)
GLIMMER_ID_LEVEL_RECORD(PlyArtifact, DBArtifact)
GLIMMER_ID_LEVEL_RECORD(PlyBullet, DBBullet)
GLIMMER_ID_LEVEL_RECORD(PlyRoleForm, DBRoleForm)
GLIMMER_ID_LEVEL_RECORD(PlySkill, DBSkill)
GLIMMER_ID_LEVEL_RECORD(PlySpiritTalent, DBSpiritTalent)
GLIMMER_ID_LEVEL_RECORD(PlyTalent, DBTalent)
#undef GLIMMER_ID_LEVEL_RECORD

DBBlood PlyBlood::saveToDB() const {
  DBBlood db;
  db.id = id;
  db.level = level;
  db.star = star;
  return db;
}
void PlyBlood::LoadFromDB(const DBBlood& obj) {
  id = obj.id;
  level = obj.level;
  star = obj.star;
}

DBSword PlySword::saveToDB() const {
  DBSword db;
  db.id = id;
  db.level = level;
  db.star = star;
  return db;
}
void PlySword::LoadFromDB(const DBSword& obj) {
  id = obj.id;
  level = obj.level;
  star = obj.star;
}

DBChallenge PlyChallenge::saveToDB() const {
  DBChallenge db;
  db.id = id;
  db.count = count;
  return db;
}
void PlyChallenge::LoadFromDB(const DBChallenge& obj) {
  id = obj.id;
  count = obj.count;
}

DBShopItem PlyShopItem::saveToDB() const {
  DBShopItem db;
  db.id = id;
  db.count = count;
  return db;
}
void PlyShopItem::LoadFromDB(const DBShopItem& obj) {
  id = obj.id;
  count = obj.count;
}

DBMonsterRecord PlyMonsterRecord::saveToDB() const {
  DBMonsterRecord db;
  db.id = id;
  db.level = level;
  db.count = count;
  return db;
}
void PlyMonsterRecord::LoadFromDB(const DBMonsterRecord& obj) {
  id = obj.id;
  level = obj.level;
  count = obj.count;
}

DBPropertyShopItem PlyPropertyShopItem::saveToDB() const {
  DBPropertyShopItem db;
  db.id = id;
  db.shop_id = shop_id;
  db.count = count;
  return db;
}
void PlyPropertyShopItem::LoadFromDB(const DBPropertyShopItem& obj) {
  id = obj.id;
  shop_id = obj.shop_id;
  count = obj.count;
}

DBRoleTalent PlyRoleTalent::saveToDB() const {
  DBRoleTalent db;
  db.id = id;
  db.talent_id = talent_id;
  db.new_talent_id = new_talent_id;
  return db;
}
void PlyRoleTalent::LoadFromDB(const DBRoleTalent& obj) {
  id = obj.id;
  talent_id = obj.talent_id;
  new_talent_id = obj.new_talent_id;
}

DBTask PlyTask::saveToDB() const {
  DBTask db;
  db.id = id;
  db.type = type;
  db.progress = eng::bigToString(progress);
  db.state = state;
  return db;
}
void PlyTask::LoadFromDB(const DBTask& obj) {
  id = obj.id;
  type = obj.type;
  state = obj.state;
  progress = db_packed::parseBig(requireText(obj.progress, "task progress"), "task progress");
}

DBItem PlyItem::saveToDB() const {
  DBItem db;
  db.s = db_packed::packItem(id, count);
  return db;
}
void PlyItem::LoadFromDB(const DBItem& obj) {
  auto parts = db_packed::unpackItem(requireText(obj.s, "item text"));
  id = parts.id;
  count = std::move(parts.count);
}

struct PlyEquip::Packed {
  PlyEquip source;
  DBEquip db;
};

DBEquip PlyEquip::saveToDB() const {
  if (packed_ && packed_->source.sameFields(*this)) return packed_->db;
  auto fresh = std::make_shared<Packed>();
  fresh->source = *this;
  fresh->source.packed_.reset();
  fresh->db.s = db_packed::packEquip(*this);
  fresh->db.a = db_packed::packAdvanceWordsOf(advance_property_array);
  packed_ = fresh;
  return fresh->db;
}
void PlyEquip::LoadFromDB(const DBEquip& obj) {
  db_packed::unpackEquipInto(requireText(obj.s, "equipment text"), *this);
  auto words = db_packed::unpackAdvanceWords(requireText(obj.a, "equipment advance text"));
  for (auto& [wordId, value] : words) advance_property_array.push_back(IdValuePairBig::Create(wordId, value));
}

// ---- the player ----

DBPlayer PlyPlayer::saveToData() const {
  DBPlayer d;
  d.record_id = record_id;
  d.coin = eng::bigToString(coin);
  d.diamond = eng::bigToString(diamond);
  d.exp = eng::bigToString(exp);
  d.level = level;
  d.offline_calculate_time = offline_calculate_time;
  // The time of this save, not the player's field: the next start measures
  // the time away from it.
  d.last_save_time = CommonUtil::GetCurrentTime();
  d.offline_time = offline_time;
  d.cross_day_time = cross_day_time;
  d.battle_point = eng::bigToString(battle_point);
  d.choose_map_id = choose_map_id;
  d.choose_map_level = choose_map_level;
  d.choose_map_time = choose_map_time;
  d.pass_max_map_id = pass_max_map_id;
  d.pass_max_map_level = pass_max_map_level;
  d.pass_max_map_time = pass_max_map_time;
  d.equip_level = equip_level;
  d.sword_level = sword_level;
  d.sword_advance_level = sword_advance_level;
  d.role_star_level = role_star_level;
  d.tower_reward_time = tower_reward_time;
  d.skill_item_reward_time = skill_item_reward_time;
  d.tower_level = tower_level;
  d.first_reward_flag = first_reward_flag;
  d.sign_reward_count = sign_reward_count;
  d.sign_reward_flag = sign_reward_flag;
  d.lottery_count_record_1 = lottery_count_record_1;
  d.lottery_count_record_2 = lottery_count_record_2;
  d.lottery_count_record_3 = lottery_count_record_3;
  d.daily_online_time = daily_online_time;
  d.tap_reward_flag = tap_reward_flag;
  d.history_kill_monster = history_kill_monster;
  d.time_system_energy = time_system_energy;
  d.history_online_time = history_online_time;
  d.history_offline_time = history_offline_time;
  d.create_time = create_time;
  d.history_advertise_count = history_advertise_count;
  d.history_lottery_count = history_lottery_count;
  d.history_shop_buy_count = history_shop_buy_count;
  d.history_equip_count = history_equip_count;
  d.history_finger_count_1 = history_finger_count_1;
  d.history_finger_count_2 = history_finger_count_2;
  d.history_finger_count_3 = history_finger_count_3;
  d.history_finger_count_4 = history_finger_count_4;
  d.history_daily_reward_count = history_daily_reward_count;
  d.history_challenge_count = history_challenge_count;
  d.role_form_id = role_form_id;
  d.music_open_state = music_open_state;
  d.auto_refresh_boss = auto_refresh_boss;
  d.hook_time = hook_time;
  d.hook_reward_count = hook_reward_count;
  d.hook_coin = eng::bigToString(hook_coin);
  d.ancient_weapon_wear_id = ancient_weapon_wear_id;
  d.ancient_cloth_wear_id = ancient_cloth_wear_id;
  d.auto_box_time = auto_box_time;
  d.auto_box_coin = eng::bigToString(auto_box_coin);
  d.gamble_count = gamble_count;
  d.time_system_level = time_system_level;
  d.advertise_property_level = advertise_property_level;
  d.collect_equip_level = collect_equip_level;
  d.collect_ring_level = collect_ring_level;
  d.level_upgrade_reward = level_upgrade_reward;
  d.coinPerSec = eng::bigToString(coinPerSec);
  d.expPerSec = eng::bigToString(expPerSec);

  // Entries under other keys have no place in the record. A missing key
  // (possible only if a rule erased one) saves as 0.
  auto entry = [](const eng::OrderedMap<int, int>& map, int key) {
    const int* v = map.find(key);
    return v ? *v : 0;
  };
  d.role_property_level_1 = entry(role_property_level_array, 1);
  d.role_property_level_2 = entry(role_property_level_array, 2);
  d.role_property_level_3 = entry(role_property_level_array, 3);
  d.role_property_level_4 = entry(role_property_level_array, 4);
  d.role_property_level_5 = entry(role_property_level_array, 5);
  d.role_property_level_6 = entry(role_property_level_array, 6);
  d.role_property_level_7 = entry(role_property_level_array, 7);
  d.lottery_level_1 = entry(lottery_level_array, 1);
  d.lottery_level_2 = entry(lottery_level_array, 2);
  d.lottery_level_3 = entry(lottery_level_array, 3);
  d.lottery_level_count_1 = entry(lottery_level_count_array, 1);
  d.lottery_level_count_2 = entry(lottery_level_count_array, 2);
  d.lottery_level_count_3 = entry(lottery_level_count_array, 3);
  d.spirit_talent_level = spirit_talent_level;

  d.advertise_info = advertise_info.saveToDB();
  saveRecords(item_array, d.item_array);
  saveRecords(equip_array, d.equip_array);
  saveRecords(wear_equip_array, d.wear_equip_array);
  saveRecords(skill_array, d.skill_array);
  saveRecords(challenge_array, d.challenge_array);
  saveRecords(talent_array, d.talent_array);
  saveRecords(artifact_array, d.artifact_array);
  saveRecords(role_talent_array, d.role_talent_array);
  d.accumulative_advertise_array = accumulative_advertise_array;
  saveRecords(shop_item_array, d.shop_item_array);
  saveRecords(property_shop_item_array, d.property_shop_item_array);
  d.online_reward_array = online_reward_array;
  saveRecords(task_array, d.task_array);
  saveRecords(monster_record_array, d.monster_record_array);
  saveList(bag_rule_array, d.bag_rule_array);
  saveList(property_shop_buy_array, d.property_shop_buy_array);
  d.active_code_array = active_code_array;
  saveRecords(role_form_array, d.role_form_array);
  saveRecords(hook_item_array, d.hook_item_array);
  saveRecords(ancient_weapon_array, d.ancient_weapon_array);
  saveRecords(ancient_cloth_array, d.ancient_cloth_array);
  saveList(skill_wear_array, d.skill_wear_array);
  saveList(artifact_wear_array, d.artifact_wear_array);
  saveRecords(spirit_talent_array, d.spirit_talent_array);
  saveRecords(blood_array, d.blood_array);
  saveRecords(sword_array, d.sword_array);
  saveRecords(bullet_array, d.bullet_array);
  return d;
}

void PlyPlayer::loadFromData(const DBPlayer& d) {
  record_id = d.record_id;
  level = d.level;
  offline_calculate_time = d.offline_calculate_time;
  last_save_time = d.last_save_time;
  offline_time = d.offline_time;
  cross_day_time = d.cross_day_time;
  choose_map_id = d.choose_map_id;
  choose_map_level = d.choose_map_level;
  choose_map_time = d.choose_map_time;
  pass_max_map_id = d.pass_max_map_id;
  pass_max_map_level = d.pass_max_map_level;
  pass_max_map_time = d.pass_max_map_time;
  equip_level = d.equip_level;
  sword_level = d.sword_level;
  sword_advance_level = d.sword_advance_level;
  role_star_level = d.role_star_level;
  tower_reward_time = d.tower_reward_time;
  skill_item_reward_time = d.skill_item_reward_time;
  tower_level = d.tower_level;
  first_reward_flag = d.first_reward_flag;
  sign_reward_count = d.sign_reward_count;
  sign_reward_flag = d.sign_reward_flag;
  lottery_count_record_1 = d.lottery_count_record_1;
  lottery_count_record_2 = d.lottery_count_record_2;
  lottery_count_record_3 = d.lottery_count_record_3;
  daily_online_time = d.daily_online_time;
  tap_reward_flag = d.tap_reward_flag;
  history_kill_monster = d.history_kill_monster;
  time_system_energy = d.time_system_energy;
  history_online_time = d.history_online_time;
  history_offline_time = d.history_offline_time;
  create_time = d.create_time;
  history_advertise_count = d.history_advertise_count;
  history_lottery_count = d.history_lottery_count;
  history_shop_buy_count = d.history_shop_buy_count;
  history_equip_count = d.history_equip_count;
  history_finger_count_1 = d.history_finger_count_1;
  history_finger_count_2 = d.history_finger_count_2;
  history_finger_count_3 = d.history_finger_count_3;
  history_finger_count_4 = d.history_finger_count_4;
  history_daily_reward_count = d.history_daily_reward_count;
  history_challenge_count = d.history_challenge_count;
  role_form_id = d.role_form_id;
  music_open_state = d.music_open_state;
  auto_refresh_boss = d.auto_refresh_boss;
  hook_time = d.hook_time;
  hook_reward_count = d.hook_reward_count;
  ancient_weapon_wear_id = d.ancient_weapon_wear_id;
  ancient_cloth_wear_id = d.ancient_cloth_wear_id;
  auto_box_time = d.auto_box_time;
  gamble_count = d.gamble_count;
  time_system_level = d.time_system_level;
  advertise_property_level = d.advertise_property_level;
  collect_equip_level = d.collect_equip_level;
  collect_ring_level = d.collect_ring_level;
  level_upgrade_reward = d.level_upgrade_reward;
  spirit_talent_level = d.spirit_talent_level;

  loadBig(d.coin, coin, "coin");
  loadBig(d.diamond, diamond, "diamond");
  loadBig(d.exp, exp, "exp");
  loadBig(d.battle_point, battle_point, "battle_point");
  loadBig(d.hook_coin, hook_coin, "hook_coin");
  loadBig(d.auto_box_coin, auto_box_coin, "auto_box_coin");
  loadBig(d.coinPerSec, coinPerSec, "coinPerSec");
  loadBig(d.expPerSec, expPerSec, "expPerSec");

  // Always set: a field the stored text lacked gives 0.
  role_property_level_array.set(1, d.role_property_level_1);
  role_property_level_array.set(2, d.role_property_level_2);
  role_property_level_array.set(3, d.role_property_level_3);
  role_property_level_array.set(4, d.role_property_level_4);
  role_property_level_array.set(5, d.role_property_level_5);
  role_property_level_array.set(6, d.role_property_level_6);
  role_property_level_array.set(7, d.role_property_level_7);
  lottery_level_array.set(1, d.lottery_level_1);
  lottery_level_array.set(2, d.lottery_level_2);
  lottery_level_array.set(3, d.lottery_level_3);
  lottery_level_count_array.set(1, d.lottery_level_count_1);
  lottery_level_count_array.set(2, d.lottery_level_count_2);
  lottery_level_count_array.set(3, d.lottery_level_count_3);

  if (d.advertise_info) advertise_info.LoadFromDB(*d.advertise_info);

  loadById(d.item_array, item_array);
  loadById(d.equip_array, equip_array);
  loadRecords(d.wear_equip_array, wear_equip_array, [](const PlyEquip& e) { return e.type; });
  loadById(d.skill_array, skill_array);
  loadById(d.challenge_array, challenge_array);
  loadById(d.talent_array, talent_array);
  loadById(d.artifact_array, artifact_array);
  loadById(d.role_talent_array, role_talent_array);
  if (d.accumulative_advertise_array) accumulative_advertise_array = *d.accumulative_advertise_array;
  loadById(d.shop_item_array, shop_item_array);
  loadById(d.property_shop_item_array, property_shop_item_array);
  if (d.online_reward_array) online_reward_array = *d.online_reward_array;
  loadById(d.task_array, task_array);
  loadById(d.monster_record_array, monster_record_array);
  loadById(d.bag_rule_array, bag_rule_array);
  loadById(d.property_shop_buy_array, property_shop_buy_array);
  if (d.active_code_array) active_code_array = *d.active_code_array;
  loadById(d.role_form_array, role_form_array);
  loadById(d.hook_item_array, hook_item_array);
  loadById(d.ancient_weapon_array, ancient_weapon_array);
  loadById(d.ancient_cloth_array, ancient_cloth_array);
  loadById(d.skill_wear_array, skill_wear_array);
  loadById(d.artifact_wear_array, artifact_wear_array);
  loadById(d.spirit_talent_array, spirit_talent_array);
  loadById(d.blood_array, blood_array);
  loadById(d.sword_array, sword_array);
  loadById(d.bullet_array, bullet_array);
}
