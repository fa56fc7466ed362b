/*
 * Holds one save in memory as a plain value with no logic beyond comparison. The JSON reader
 * starts from a default record and walks its fields through db_fields::visitFields, so the
 * defaults here are what a missing or null key leaves behind. Nested records are read by the same
 * walk, one level down. A known field whose value does not fit stops the read, and no partly
 * filled record is handed out.
 */
#pragma once
// The save record of the player: what the local save holds, field by field.
// Big numbers are decimal texts; dictionaries are lists of their values.
// A field that the stored text lacked stays 0 (numbers) or absent (the rest).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/player/db_records.hpp"

// A new field must also be visited by db_fields::visitFields: otherwise reading leaves it at its
// default and puts its key in later_fields as unknown. Fields that are not integers are optionals,
// because readRecord uses their value_type and leaves them unset when the key is missing.
class DBPlayer {
 public:
  // Filled only when the object has more members than known keys were found: with 3 known keys
  // among 4 members the fourth lands here, unless it repeats a known key.
  DBLaterFields later_fields;
  // The initializers of the numbers matter: the reader skips a missing number, so without = 0 it
  // would stay indeterminate.
  int64_t record_id = 0;
  std::optional<std::string> coin;
  std::optional<std::string> diamond;
  std::optional<std::string> exp;
  int32_t level = 0;
  int32_t offline_calculate_time = 0;
  int32_t last_save_time = 0;
  int32_t offline_time = 0;
  int32_t cross_day_time = 0;
  std::optional<std::string> battle_point;
  int32_t choose_map_id = 0;
  int32_t choose_map_level = 0;
  int32_t choose_map_time = 0;
  int32_t pass_max_map_id = 0;
  int32_t pass_max_map_level = 0;
  int32_t pass_max_map_time = 0;
  int32_t equip_level = 0;
  int32_t sword_level = 0;
  int32_t sword_advance_level = 0;
  int32_t role_star_level = 0;
  int32_t tower_reward_time = 0;
  int32_t skill_item_reward_time = 0;
  int32_t tower_level = 0;
  int32_t first_reward_flag = 0;
  int32_t sign_reward_count = 0;
  int32_t sign_reward_flag = 0;
  int32_t lottery_count_record_1 = 0;
  int32_t lottery_count_record_2 = 0;
  int32_t lottery_count_record_3 = 0;
  int32_t daily_online_time = 0;
  int32_t tap_reward_flag = 0;
  int32_t history_kill_monster = 0;
  int32_t time_system_energy = 0;
  int32_t history_online_time = 0;
  int32_t history_offline_time = 0;
  int32_t create_time = 0;
  int32_t history_advertise_count = 0;
  int32_t history_lottery_count = 0;
  int32_t history_shop_buy_count = 0;
  int32_t history_equip_count = 0;
  int32_t history_finger_count_1 = 0;
  int32_t history_finger_count_2 = 0;
  int32_t history_finger_count_3 = 0;
  int32_t history_finger_count_4 = 0;
  int32_t history_daily_reward_count = 0;
  int32_t history_challenge_count = 0;
  int32_t role_form_id = 0;
  int32_t music_open_state = 0;
  int32_t auto_refresh_boss = 0;
  int32_t hook_time = 0;
  int32_t hook_reward_count = 0;
  std::optional<std::string> hook_coin;
  int32_t ancient_weapon_wear_id = 0;
  int32_t ancient_cloth_wear_id = 0;
  int32_t auto_box_time = 0;
  std::optional<std::string> auto_box_coin;
  int32_t gamble_count = 0;
  int32_t time_system_level = 0;
  int32_t advertise_property_level = 0;
  int32_t collect_equip_level = 0;
  int32_t collect_ring_level = 0;
  int32_t level_upgrade_reward = 0;
  std::optional<std::string> coinPerSec;
  std::optional<std::string> expPerSec;
  int32_t role_property_level_1 = 0;
  int32_t role_property_level_2 = 0;
  int32_t role_property_level_3 = 0;
  int32_t role_property_level_4 = 0;
  int32_t role_property_level_5 = 0;
  int32_t role_property_level_6 = 0;
  int32_t role_property_level_7 = 0;
  int32_t lottery_level_1 = 0;
  int32_t lottery_level_2 = 0;
  int32_t lottery_level_3 = 0;
  int32_t lottery_level_count_1 = 0;
  int32_t lottery_level_count_2 = 0;
  int32_t lottery_level_count_3 = 0;
  int32_t spirit_talent_level = 0;
  // An empty JSON object gives a present record of zeros, while a missing key leaves nullopt.
  std::optional<DBAdvertiseInfo> advertise_info;
  std::optional<std::vector<DBItem>> item_array;
  // Errors name an entry by its position from 0, so a bad third entry is reported under
  // equip_array[2]. A null entry is refused, though null for the whole list counts as absent.
  std::optional<std::vector<DBEquip>> equip_array;
  std::optional<std::vector<DBEquip>> wear_equip_array;
  std::optional<std::vector<DBSkill>> skill_array;
  std::optional<std::vector<DBChallenge>> challenge_array;
  std::optional<std::vector<DBTalent>> talent_array;
  std::optional<std::vector<DBArtifact>> artifact_array;
  std::optional<std::vector<DBRoleTalent>> role_talent_array;
  // Bare integers, so unlike the record lists the entries have no place for later fields.
  std::optional<std::vector<int32_t>> accumulative_advertise_array;
  std::optional<std::vector<DBShopItem>> shop_item_array;
  std::optional<std::vector<DBPropertyShopItem>> property_shop_item_array;
  std::optional<std::vector<int32_t>> online_reward_array;
  std::optional<std::vector<DBTask>> task_array;
  std::optional<std::vector<DBMonsterRecord>> monster_record_array;
  std::optional<std::vector<DBIdValuePair>> bag_rule_array;
  std::optional<std::vector<DBIdValuePair>> property_shop_buy_array;
  std::optional<std::vector<std::string>> active_code_array;
  std::optional<std::vector<DBRoleForm>> role_form_array;
  std::optional<std::vector<DBItem>> hook_item_array;
  std::optional<std::vector<DBAncientWeapon>> ancient_weapon_array;
  std::optional<std::vector<DBAncientCloth>> ancient_cloth_array;
  std::optional<std::vector<DBIdValuePair>> skill_wear_array;
  std::optional<std::vector<DBIdValuePair>> artifact_wear_array;
  std::optional<std::vector<DBSpiritTalent>> spirit_talent_array;
  std::optional<std::vector<DBBlood>> blood_array;
  std::optional<std::vector<DBSword>> sword_array;
  std::optional<std::vector<DBBullet>> bullet_array;

  // Includes later_fields and the order of list entries, and compares numbers held as text by
  // their characters: "7" and "07" differ, as do an absent and an empty list.
  bool operator==(const DBPlayer&) const = default;
};
