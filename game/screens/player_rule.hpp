#pragma once
// A bound button's refusal asked of the loaded player; with none loaded the
// press shows nothing.
#include <functional>
#include <utility>

#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/refusal.hpp"

template <class Rule>
std::function<Refusal()> PlayerRule(Rule rule) {
  return [rule = std::move(rule)] {
    const PlyPlayer* p = DataManager::Instance().player.get();
    return p ? rule(*p) : Refusal::silently();
  };
}
