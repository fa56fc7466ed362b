#pragma once
// What a tool that studies the rules may watch and change in the player's
// derivation. The data hub holds at most one (DataManager::playerObserver);
// the game holds none, and then the rules pay nothing for it.
#include "engine/core/big_int.hpp"

class PlayerObserver {
 public:
  virtual ~PlayerObserver() = default;
  // The derivation's source (a table's name, or the code's own) added to `id`.
  virtual void propertyApplied(const char* /*source*/, int /*id*/) {}
  // Added to property `id`'s derived value, before the battle point is made
  // from the values: raises one property alone.
  virtual eng::BigInt propertyRaise(int /*id*/) { return eng::BigInt(0); }
};
