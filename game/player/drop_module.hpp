#pragma once
// Rewards: resolution of random groups (one roll per element) and granting of
// a reward list. Items of the currency kind go to their counters (6000
// diamonds, 6001 coins, 6003 experience), other items to the bag, kind 2
// elements roll equipment.
//
// The operations without a player act on the data hub's player; rules of
// PlyPlayer pass themselves.
#include <vector>

#include "engine/core/big_int.hpp"
#include "engine/core/ordered_map.hpp"
#include "game/masterdata/shared_records.hpp"

class PlyPlayer;

class DropModule {
 public:
  // A new list with every group resolved; the input is not changed.
  static std::vector<DropConfigElement> preDrop(const std::vector<DropConfigElement>& dropConfigArray);

  // finalDropArray (may be null) sums the granted counts per item id.
  static void doDrop(const std::vector<DropConfigElement>& dropConfigArray,
                     eng::OrderedMap<int, eng::BigInt>* finalDropArray, bool skipTips);
  static void dropOne(int type, int id, const eng::BigInt& count);

  static void doDrop(PlyPlayer& player, const std::vector<DropConfigElement>& dropConfigArray,
                     eng::OrderedMap<int, eng::BigInt>* finalDropArray, bool skipTips);
  static void dropOne(PlyPlayer& player, int type, int id, const eng::BigInt& count);

  // `times` doDrop calls of one list with gain toasts, in work that does not
  // grow with `times`: the first few calls run as they are; the rest grant
  // their sums (a group's members drawn as the distribution of that many
  // rolls), with the level-ups, task counts and toasts those calls would
  // give, and holdings stopping at the largest number a save holds.
  static void doDropTimes(PlyPlayer& player, const std::vector<DropConfigElement>& dropConfigArray,
                          const eng::BigInt& times);
};
