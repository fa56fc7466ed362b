#pragma once
// Walks a save record's fields in declared order: f(key, field) once per
// field. The JSON writer and reader share it, so the key names and their
// order live in one place.
#include <type_traits>

#include "game/player/db_player.hpp"
#include "game/player/db_records.hpp"

namespace db_fields {

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBAdvertiseInfo>
void visitFields(R& r, F&& f) {
  f("watch_count", r.watch_count);
  f("cd_time", r.cd_time);
  f("total_watch_count", r.total_watch_count);
  f("energy_buff_end_time", r.energy_buff_end_time);
  f("energy_buff_watch_flag", r.energy_buff_watch_flag);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBAncientCloth>
void visitFields(R& r, F&& f) {
  f("id", r.id);
  f("level", r.level);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBAncientWeapon>
void visitFields(R& r, F&& f) {
  f("id", r.id);
  f("level", r.level);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBArtifact>
void visitFields(R& r, F&& f) {
  f("id", r.id);
  f("level", r.level);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBBlood>
void visitFields(R& r, F&& f) {
  f("id", r.id);
  f("level", r.level);
  f("star", r.star);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBBullet>
void visitFields(R& r, F&& f) {
  f("id", r.id);
  f("level", r.level);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBChallenge>
void visitFields(R& r, F&& f) {
  f("id", r.id);
  f("count", r.count);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBEquip>
void visitFields(R& r, F&& f) {
  f("s", r.s);
  f("a", r.a);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBIdValuePair>
void visitFields(R& r, F&& f) {
  f("id", r.id);
  f("value", r.value);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBItem>
void visitFields(R& r, F&& f) { f("s", r.s); }

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBMonsterRecord>
void visitFields(R& r, F&& f) {
  f("id", r.id);
  f("level", r.level);
  f("count", r.count);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBPropertyShopItem>
void visitFields(R& r, F&& f) {
  f("id", r.id);
  f("shop_id", r.shop_id);
  f("count", r.count);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBRoleForm>
void visitFields(R& r, F&& f) {
  f("id", r.id);
  f("level", r.level);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBRoleTalent>
void visitFields(R& r, F&& f) {
  f("id", r.id);
  f("talent_id", r.talent_id);
  f("new_talent_id", r.new_talent_id);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBShopItem>
void visitFields(R& r, F&& f) {
  f("id", r.id);
  f("count", r.count);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBSkill>
void visitFields(R& r, F&& f) {
  f("id", r.id);
  f("level", r.level);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBSpiritTalent>
void visitFields(R& r, F&& f) {
  f("id", r.id);
  f("level", r.level);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBSword>
void visitFields(R& r, F&& f) {
  f("id", r.id);
  f("level", r.level);
  f("star", r.star);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBTalent>
void visitFields(R& r, F&& f) {
  f("id", r.id);
  f("level", r.level);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, DBTask>
void visitFields(R& r, F&& f) {
  f("id", r.id);
  f("type", r.type);
  f("progress", r.progress);
  f("state", r.state);
}

template <class Record, class F>
requires std::is_same_v<std::remove_const_t<Record>, DBPlayer>
void visitFields(Record& d, F&& f) {
  f("record_id", d.record_id);
  f("coin", d.coin);
  f("diamond", d.diamond);
  f("exp", d.exp);
  f("level", d.level);
  f("offline_calculate_time", d.offline_calculate_time);
  f("last_save_time", d.last_save_time);
  f("offline_time", d.offline_time);
  f("cross_day_time", d.cross_day_time);
  f("battle_point", d.battle_point);
  f("choose_map_id", d.choose_map_id);
  f("choose_map_level", d.choose_map_level);
  f("choose_map_time", d.choose_map_time);
  f("pass_max_map_id", d.pass_max_map_id);
  f("pass_max_map_level", d.pass_max_map_level);
  f("pass_max_map_time", d.pass_max_map_time);
  f("equip_level", d.equip_level);
  f("sword_level", d.sword_level);
  f("sword_advance_level", d.sword_advance_level);
  f("role_star_level", d.role_star_level);
  f("tower_reward_time", d.tower_reward_time);
  f("skill_item_reward_time", d.skill_item_reward_time);
  f("tower_level", d.tower_level);
  f("first_reward_flag", d.first_reward_flag);
  f("sign_reward_count", d.sign_reward_count);
  f("sign_reward_flag", d.sign_reward_flag);
  f("lottery_count_record_1", d.lottery_count_record_1);
  f("lottery_count_record_2", d.lottery_count_record_2);
  f("lottery_count_record_3", d.lottery_count_record_3);
  f("daily_online_time", d.daily_online_time);
  f("tap_reward_flag", d.tap_reward_flag);
  f("history_kill_monster", d.history_kill_monster);
  f("time_system_energy", d.time_system_energy);
  f("history_online_time", d.history_online_time);
  f("history_offline_time", d.history_offline_time);
  f("create_time", d.create_time);
  f("history_advertise_count", d.history_advertise_count);
  f("history_lottery_count", d.history_lottery_count);
  f("history_shop_buy_count", d.history_shop_buy_count);
  f("history_equip_count", d.history_equip_count);
  f("history_finger_count_1", d.history_finger_count_1);
  f("history_finger_count_2", d.history_finger_count_2);
  f("history_finger_count_3", d.history_finger_count_3);
  f("history_finger_count_4", d.history_finger_count_4);
  f("history_daily_reward_count", d.history_daily_reward_count);
  f("history_challenge_count", d.history_challenge_count);
  f("role_form_id", d.role_form_id);
  f("music_open_state", d.music_open_state);
  f("auto_refresh_boss", d.auto_refresh_boss);
  f("hook_time", d.hook_time);
  f("hook_reward_count", d.hook_reward_count);
  f("hook_coin", d.hook_coin);
  f("ancient_weapon_wear_id", d.ancient_weapon_wear_id);
  f("ancient_cloth_wear_id", d.ancient_cloth_wear_id);
  f("auto_box_time", d.auto_box_time);
  f("auto_box_coin", d.auto_box_coin);
  f("gamble_count", d.gamble_count);
  f("time_system_level", d.time_system_level);
  f("advertise_property_level", d.advertise_property_level);
  f("collect_equip_level", d.collect_equip_level);
  f("collect_ring_level", d.collect_ring_level);
  f("level_upgrade_reward", d.level_upgrade_reward);
  f("coinPerSec", d.coinPerSec);
  f("expPerSec", d.expPerSec);
  f("role_property_level_1", d.role_property_level_1);
  f("role_property_level_2", d.role_property_level_2);
  f("role_property_level_3", d.role_property_level_3);
  f("role_property_level_4", d.role_property_level_4);
  f("role_property_level_5", d.role_property_level_5);
  f("role_property_level_6", d.role_property_level_6);
  f("role_property_level_7", d.role_property_level_7);
  f("lottery_level_1", d.lottery_level_1);
  f("lottery_level_2", d.lottery_level_2);
  f("lottery_level_3", d.lottery_level_3);
  f("lottery_level_count_1", d.lottery_level_count_1);
  f("lottery_level_count_2", d.lottery_level_count_2);
  f("lottery_level_count_3", d.lottery_level_count_3);
  f("spirit_talent_level", d.spirit_talent_level);
  f("advertise_info", d.advertise_info);
  f("item_array", d.item_array);
  f("equip_array", d.equip_array);
  f("wear_equip_array", d.wear_equip_array);
  f("skill_array", d.skill_array);
  f("challenge_array", d.challenge_array);
  f("talent_array", d.talent_array);
  f("artifact_array", d.artifact_array);
  f("role_talent_array", d.role_talent_array);
  f("accumulative_advertise_array", d.accumulative_advertise_array);
  f("shop_item_array", d.shop_item_array);
  f("property_shop_item_array", d.property_shop_item_array);
  f("online_reward_array", d.online_reward_array);
  f("task_array", d.task_array);
  f("monster_record_array", d.monster_record_array);
  f("bag_rule_array", d.bag_rule_array);
  f("property_shop_buy_array", d.property_shop_buy_array);
  f("active_code_array", d.active_code_array);
  f("role_form_array", d.role_form_array);
  f("hook_item_array", d.hook_item_array);
  f("ancient_weapon_array", d.ancient_weapon_array);
  f("ancient_cloth_array", d.ancient_cloth_array);
  f("skill_wear_array", d.skill_wear_array);
  f("artifact_wear_array", d.artifact_wear_array);
  f("spirit_talent_array", d.spirit_talent_array);
  f("blood_array", d.blood_array);
  f("sword_array", d.sword_array);
  f("bullet_array", d.bullet_array);
}
}  // namespace db_fields
