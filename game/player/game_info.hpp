#pragma once
// Records that the server's replies fill: the game switches, the player's ad
// counters on the server, and one row of the ranking board.
#include <cstdint>
#include <string>

// The server's game switches; every field 0 or empty until a reply fills it.
// A switch is on only when it is exactly 1 (see DataManager::isGm and kin).
struct GameInfo {
  int32_t open_ad = 0;
  int32_t open_ad_ios = 0;
  std::string topon_app_id;
  std::string topon_app_key;
  std::string topon_app_placement;
  std::string tap_game_id;
  std::string tap_game_url;
  int32_t qq_state = 0;
  int32_t qq_state_ios = 0;
  std::string qq_url;
  int32_t is_gm = 0;
  int32_t tapad_percent = 0;  // ten-thousandths of video requests answered "not the mediation ad"
  int32_t tap_score_state = 0;
  int32_t tap_score_map_id = 0;
  int32_t ios_active_code = 0;
};

// The server's ad record of the player.
struct AdInfo {
  int32_t uid = 0;
  int32_t flag = 0;
  int32_t advertise_count = 0;
  int32_t watch_time = 0;
  int32_t total_watch_count = 0;
  int32_t energy_time = 0;
  int32_t advertise_coin = 0;
  std::string name;
  int32_t coin = 0;
  int32_t next_source_time_1 = 0;
  int32_t next_source_time_2 = 0;
  int32_t next_source_time_3 = 0;
  int32_t next_source_time_4 = 0;
  int32_t history_win_count = 0;
  int32_t history_lose_count = 0;
  int32_t buy_hero_count_1 = 0;
  int32_t buy_hero_count_2 = 0;
  int32_t buy_hero_count_3 = 0;
  int32_t base_health_1 = 0;
  int32_t base_health_2 = 0;
  int32_t base_health_3 = 0;
  int32_t base_health_4 = 0;

  // uid % 4 + 1 (C remainder: a negative uid gives 1 - 3 .. 1).
  int32_t GetNationId() const;
  // Stores health in base_health_<id> for id 1 to 4; any other id is ignored.
  void SetBaseHealthByNationId(int32_t id, int32_t health);
};

// One row of the ranking reply.
struct RankInfo {
  int32_t uid = 0;
  int64_t level = 0;
  int64_t exp = 0;
  int64_t battle_point = 0;
  int64_t history_kill_monster = 0;
  int64_t history_online_time = 0;
  int64_t history_offline_time = 0;
  int64_t pass_max_map_id = 0;
  int64_t pass_max_map_level = 0;
};
