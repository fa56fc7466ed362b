/*
 * Sets up a player: the constructor fills the fixed keys with zeros, and Create puts the new-game
 * values on top.
 */
#include "game/player/ply_player.hpp"

#include "game/shell/common_util.hpp"

PlyPlayer::PlyPlayer() {
  for (int type = 1; type <= 7; ++type) role_property_level_array.set(type, 0);
  for (int group = 1; group <= 3; ++group) {
    lottery_level_array.set(group, 0);
    lottery_level_count_array.set(group, 0);
  }
}

PlyPlayer PlyPlayer::Create() {
  PlyPlayer player;
  player.record_id = 1;
  player.coin = 0;
  player.diamond = 0;
  player.create_time = CommonUtil::GetCurrentTime();
  player.last_save_time = CommonUtil::GetCurrentTime();
  player.choose_map_id = 1;
  player.choose_map_level = 1;
  player.pass_max_map_id = 1;
  player.pass_max_map_level = 1;
  player.equip_level = 1;
  player.auto_refresh_boss = 1;
  for (int group = 1; group <= 3; ++group) player.lottery_level_array.set(group, 1);
  // The reference is to the stored entry, so the level set next lands in sword_array.
  PlySword& sword = player.sword_array.set(1, PlySword::Create(1));
  sword.level = 1;
  player.refreshProeprtyShopItem();
  // Comes last so that the derived values take in the sword and levels set above.
  player.recalculate(true);
  return player;
}
