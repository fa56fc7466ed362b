/*
 * Gives the save's record types one field list each, which a visitor runs over with every field's
 * own static type. The overload is picked by the record's exact type, const or not: the JSON
 * writer passes a const record and can only look at the fields, while a caller with a non-const
 * record gets references it can assign through. An overload doesn't descend into nested records or
 * lists; the visitor does that by calling visitFields again, as appendRecord does. Nothing is kept
 * here between calls, so whatever must carry from one field to the next, such as the writer's
 * comma flag, lives in the visitor.
 */
#pragma once
// Walks a save record's fields in declared order: f(key, field, since) once
// per field, `since` being the version whose saves first carry it. The JSON
// writer and reader share it, so the key names and their order live in one
// place. A field added later goes at the end of its record with the version
// that adds it: saves written before it lack it, and it takes its default.
#include <compare>
#include <type_traits>

#include "game/player/db_player.hpp"
#include "game/player/db_records.hpp"

namespace db_fields {

struct Edition {
  // The order of these members is the order of comparison, so major has to stay first and patch
  // last. The defaults make Edition{} equal to v1_0_0.
  int major = 1, minor = 0, patch = 0;
  // Defaulting <=> also supplies ==, so a field's version can be tested for being exactly a given
  // one as well as for being later than it.
  auto operator<=>(const Edition&) const = default;
};
// The first version, whose fields every save carries: a save lacking one of
// them is damaged.
inline constexpr Edition v1_0_0{1, 0, 0};
// Has to stay the lowest edition in use, as it divides the fields a save must have from those it
// may lack. A field added with {1, 1, 0} compares greater than this, since the majors tie at 1 and
// minor 1 beats 0, and so may be missing from an older save.
inline constexpr Edition kFirstEdition = v1_0_0;

// remove_const_t lets one body serve both DBAdvertiseInfo and const DBAdvertiseInfo. The requires
// clause is what tells the overloads apart, as their signatures are otherwise identical. The match
// is exact: a record type without an overload of its own, even one derived from a listed type,
// does not compile when visited.
template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBAdvertiseInfo>
void visitFields(R& r, F&& f) {
  // f is called as an lvalue and not forwarded, because it is used again for the next field and
  // must not be consumed by the first call. For the writer a field has to be an int32_t, an
  // int64_t or an optional holding a string, a vector or a record; a plain bool, double or string
  // doesn't compile there.
  f("watch_count", r.watch_count, v1_0_0);
  f("cd_time", r.cd_time, v1_0_0);
  f("total_watch_count", r.total_watch_count, v1_0_0);
  f("energy_buff_end_time", r.energy_buff_end_time, v1_0_0);
  f("energy_buff_watch_flag", r.energy_buff_watch_flag, v1_0_0);
}

// Several records below list the same id and level. They keep separate overloads so that one can
// gain a field, with its own version, without changing the saved form of the others.
template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBAncientCloth>
void visitFields(R& r, F&& f) {
  f("id", r.id, v1_0_0);
  f("level", r.level, v1_0_0);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBAncientWeapon>
void visitFields(R& r, F&& f) {
  f("id", r.id, v1_0_0);
  f("level", r.level, v1_0_0);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBArtifact>
void visitFields(R& r, F&& f) {
  f("id", r.id, v1_0_0);
  f("level", r.level, v1_0_0);
}

// With integer fields holding 7, 2 and 1, the writer turns this into {"id":7,"level":2,"star":1}.
template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBBlood>
void visitFields(R& r, F&& f) {
  f("id", r.id, v1_0_0);
  f("level", r.level, v1_0_0);
  f("star", r.star, v1_0_0);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBBullet>
void visitFields(R& r, F&& f) {
  f("id", r.id, v1_0_0);
  f("level", r.level, v1_0_0);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBChallenge>
void visitFields(R& r, F&& f) {
  f("id", r.id, v1_0_0);
  f("count", r.count, v1_0_0);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBEquip>
void visitFields(R& r, F&& f) {
  f("s", r.s, v1_0_0);
  f("a", r.a, v1_0_0);
}

// A list of these is written as an array of two-key objects, not as one object keyed by id, so its
// order and any repeated id survive the writing.
template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBIdValuePair>
void visitFields(R& r, F&& f) {
  f("id", r.id, v1_0_0);
  f("value", r.value, v1_0_0);
}

// Even with a single field the record is written as an object, not as a bare value, which leaves
// room to add a key later.
template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBItem>
void visitFields(R& r, F&& f) { f("s", r.s, v1_0_0); }

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBMonsterRecord>
void visitFields(R& r, F&& f) {
  f("id", r.id, v1_0_0);
  f("level", r.level, v1_0_0);
  f("count", r.count, v1_0_0);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBPropertyShopItem>
void visitFields(R& r, F&& f) {
  f("id", r.id, v1_0_0);
  f("shop_id", r.shop_id, v1_0_0);
  f("count", r.count, v1_0_0);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBRoleForm>
void visitFields(R& r, F&& f) {
  f("id", r.id, v1_0_0);
  f("level", r.level, v1_0_0);
}

// Both talent keys belong to the first version, so despite the name new_talent_id is not a field
// that an old save may lack.
template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBRoleTalent>
void visitFields(R& r, F&& f) {
  f("id", r.id, v1_0_0);
  f("talent_id", r.talent_id, v1_0_0);
  f("new_talent_id", r.new_talent_id, v1_0_0);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBShopItem>
void visitFields(R& r, F&& f) {
  f("id", r.id, v1_0_0);
  f("count", r.count, v1_0_0);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBSkill>
void visitFields(R& r, F&& f) {
  f("id", r.id, v1_0_0);
  f("level", r.level, v1_0_0);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBSpiritTalent>
void visitFields(R& r, F&& f) {
  f("id", r.id, v1_0_0);
  f("level", r.level, v1_0_0);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBSword>
void visitFields(R& r, F&& f) {
  f("id", r.id, v1_0_0);
  f("level", r.level, v1_0_0);
  f("star", r.star, v1_0_0);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBTalent>
void visitFields(R& r, F&& f) {
  f("id", r.id, v1_0_0);
  f("level", r.level, v1_0_0);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBTask>
void visitFields(R& r, F&& f) {
  f("id", r.id, v1_0_0);
  f("type", r.type, v1_0_0);
  f("progress", r.progress, v1_0_0);
  f("state", r.state, v1_0_0);
}

// The root record, where DBPlayerJson::write starts. The writer ignores the version and emits
// every key listed, even for an absent field, so its output always has the keys required of the
// first version. Absent and empty can't be told apart afterwards: both become "" for a text and []
// for a list.
template <class Record, class F>
requires std::is_same_v<std::remove_const_t<Record>, DBPlayer>
void visitFields(Record& d, F&& f) {
  // Visited first, so the written save opens with this key and no comma before it.
  f("record_id", d.record_id, v1_0_0);
  f("coin", d.coin, v1_0_0);
  f("diamond", d.diamond, v1_0_0);
  f("exp", d.exp, v1_0_0);
  f("level", d.level, v1_0_0);
  f("offline_calculate_time", d.offline_calculate_time, v1_0_0);
  f("last_save_time", d.last_save_time, v1_0_0);
  f("offline_time", d.offline_time, v1_0_0);
  f("cross_day_time", d.cross_day_time, v1_0_0);
  f("battle_point", d.battle_point, v1_0_0);
  f("choose_map_id", d.choose_map_id, v1_0_0);
  f("choose_map_level", d.choose_map_level, v1_0_0);
  f("choose_map_time", d.choose_map_time, v1_0_0);
  f("pass_max_map_id", d.pass_max_map_id, v1_0_0);
  f("pass_max_map_level", d.pass_max_map_level, v1_0_0);
  f("pass_max_map_time", d.pass_max_map_time, v1_0_0);
  f("equip_level", d.equip_level, v1_0_0);
  f("sword_level", d.sword_level, v1_0_0);
  f("sword_advance_level", d.sword_advance_level, v1_0_0);
  f("role_star_level", d.role_star_level, v1_0_0);
  f("tower_reward_time", d.tower_reward_time, v1_0_0);
  f("skill_item_reward_time", d.skill_item_reward_time, v1_0_0);
  f("tower_level", d.tower_level, v1_0_0);
  f("first_reward_flag", d.first_reward_flag, v1_0_0);
  f("sign_reward_count", d.sign_reward_count, v1_0_0);
  f("sign_reward_flag", d.sign_reward_flag, v1_0_0);
  f("lottery_count_record_1", d.lottery_count_record_1, v1_0_0);
  f("lottery_count_record_2", d.lottery_count_record_2, v1_0_0);
  f("lottery_count_record_3", d.lottery_count_record_3, v1_0_0);
  f("daily_online_time", d.daily_online_time, v1_0_0);
  f("tap_reward_flag", d.tap_reward_flag, v1_0_0);
  f("history_kill_monster", d.history_kill_monster, v1_0_0);
  f("time_system_energy", d.time_system_energy, v1_0_0);
  f("history_online_time", d.history_online_time, v1_0_0);
  f("history_offline_time", d.history_offline_time, v1_0_0);
  f("create_time", d.create_time, v1_0_0);
  f("history_advertise_count", d.history_advertise_count, v1_0_0);
  f("history_lottery_count", d.history_lottery_count, v1_0_0);
  f("history_shop_buy_count", d.history_shop_buy_count, v1_0_0);
  f("history_equip_count", d.history_equip_count, v1_0_0);
  f("history_finger_count_1", d.history_finger_count_1, v1_0_0);
  f("history_finger_count_2", d.history_finger_count_2, v1_0_0);
  f("history_finger_count_3", d.history_finger_count_3, v1_0_0);
  f("history_finger_count_4", d.history_finger_count_4, v1_0_0);
  f("history_daily_reward_count", d.history_daily_reward_count, v1_0_0);
  f("history_challenge_count", d.history_challenge_count, v1_0_0);
  f("role_form_id", d.role_form_id, v1_0_0);
  f("music_open_state", d.music_open_state, v1_0_0);
  f("auto_refresh_boss", d.auto_refresh_boss, v1_0_0);
  f("hook_time", d.hook_time, v1_0_0);
  f("hook_reward_count", d.hook_reward_count, v1_0_0);
  f("hook_coin", d.hook_coin, v1_0_0);
  f("ancient_weapon_wear_id", d.ancient_weapon_wear_id, v1_0_0);
  f("ancient_cloth_wear_id", d.ancient_cloth_wear_id, v1_0_0);
  f("auto_box_time", d.auto_box_time, v1_0_0);
  f("auto_box_coin", d.auto_box_coin, v1_0_0);
  f("gamble_count", d.gamble_count, v1_0_0);
  f("time_system_level", d.time_system_level, v1_0_0);
  f("advertise_property_level", d.advertise_property_level, v1_0_0);
  f("collect_equip_level", d.collect_equip_level, v1_0_0);
  f("collect_ring_level", d.collect_ring_level, v1_0_0);
  f("level_upgrade_reward", d.level_upgrade_reward, v1_0_0);
  // This key and the next are in camel case, unlike the rest. The spelling is part of the save
  // format: renaming them to match would leave existing saves without a required key.
  f("coinPerSec", d.coinPerSec, v1_0_0);
  f("expPerSec", d.expPerSec, v1_0_0);
  // Seven separate keys, not a list. An eighth would go at the end of the record with its own
  // version, not after the seventh.
  f("role_property_level_1", d.role_property_level_1, v1_0_0);
  f("role_property_level_2", d.role_property_level_2, v1_0_0);
  f("role_property_level_3", d.role_property_level_3, v1_0_0);
  f("role_property_level_4", d.role_property_level_4, v1_0_0);
  f("role_property_level_5", d.role_property_level_5, v1_0_0);
  f("role_property_level_6", d.role_property_level_6, v1_0_0);
  f("role_property_level_7", d.role_property_level_7, v1_0_0);
  f("lottery_level_1", d.lottery_level_1, v1_0_0);
  f("lottery_level_2", d.lottery_level_2, v1_0_0);
  f("lottery_level_3", d.lottery_level_3, v1_0_0);
  f("lottery_level_count_1", d.lottery_level_count_1, v1_0_0);
  f("lottery_level_count_2", d.lottery_level_count_2, v1_0_0);
  f("lottery_level_count_3", d.lottery_level_count_3, v1_0_0);
  f("spirit_talent_level", d.spirit_talent_level, v1_0_0);
  f("advertise_info", d.advertise_info, v1_0_0);
  f("item_array", d.item_array, v1_0_0);
  f("equip_array", d.equip_array, v1_0_0);
  f("wear_equip_array", d.wear_equip_array, v1_0_0);
  f("skill_array", d.skill_array, v1_0_0);
  f("challenge_array", d.challenge_array, v1_0_0);
  f("talent_array", d.talent_array, v1_0_0);
  f("artifact_array", d.artifact_array, v1_0_0);
  f("role_talent_array", d.role_talent_array, v1_0_0);
  f("accumulative_advertise_array", d.accumulative_advertise_array, v1_0_0);
  f("shop_item_array", d.shop_item_array, v1_0_0);
  f("property_shop_item_array", d.property_shop_item_array, v1_0_0);
  f("online_reward_array", d.online_reward_array, v1_0_0);
  f("task_array", d.task_array, v1_0_0);
  f("monster_record_array", d.monster_record_array, v1_0_0);
  f("bag_rule_array", d.bag_rule_array, v1_0_0);
  f("property_shop_buy_array", d.property_shop_buy_array, v1_0_0);
  f("active_code_array", d.active_code_array, v1_0_0);
  f("role_form_array", d.role_form_array, v1_0_0);
  f("hook_item_array", d.hook_item_array, v1_0_0);
  f("ancient_weapon_array", d.ancient_weapon_array, v1_0_0);
  f("ancient_cloth_array", d.ancient_cloth_array, v1_0_0);
  f("skill_wear_array", d.skill_wear_array, v1_0_0);
  f("artifact_wear_array", d.artifact_wear_array, v1_0_0);
  f("spirit_talent_array", d.spirit_talent_array, v1_0_0);
  f("blood_array", d.blood_array, v1_0_0);
  f("sword_array", d.sword_array, v1_0_0);
  // If the record has later_fields, the writer puts those members straight after this key, copying
  // their JSON text unchanged. A key listed above must therefore not be among them as well, or the
  // object would carry it twice.
  f("bullet_array", d.bullet_array, v1_0_0);
}
}  // namespace db_fields
