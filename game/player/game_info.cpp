/*
 * Sorts a player into one of four nations by uid and stores a health value in the field of a
 * numbered nation.
 */
#include "game/player/game_info.hpp"

int32_t AdInfo::GetNationId() const { return uid % 4 + 1; }

void AdInfo::SetBaseHealthByNationId(int32_t id, int32_t health) {
  switch (id) {
    case 1:
      base_health_1 = health;
      break;
    case 2:
      base_health_2 = health;
      break;
    case 3:
      base_health_3 = health;
      break;
    case 4:
      base_health_4 = health;
      break;
    default:
      break;
  }
}
