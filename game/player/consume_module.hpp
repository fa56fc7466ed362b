#pragma once
// Costs: an all-or-nothing check and payment of a cost list. Every cost is an
// item: 6000 diamonds and 6001 coins through their counters, other currency
// ids are not charged, every other item through the bag.
//
// The operations without a player act on the data hub's player; rules of
// PlyPlayer pass themselves. A rule that has checked the held count pays with
// payCost / payCosts, which turn a refused payment into the rule's own
// shortfall toast:
//
//   if (!ConsumeModule::payCost(*this, 1007, need, "材料不足")) return false;
#include <string>
#include <vector>

#include "engine/core/big_int.hpp"
#include "game/masterdata/shared_records.hpp"

class PlyPlayer;

class ConsumeModule {
 public:
  static bool preConsume(const std::vector<DropConfigElement>& dropConfigArray);
  static bool doConsume(const std::vector<DropConfigElement>& dropConfigArray);
  static bool consumeOne(int type, int id, const eng::BigInt& count);

  static bool preConsume(const PlyPlayer& player, const std::vector<DropConfigElement>& dropConfigArray);
  static bool doConsume(PlyPlayer& player, const std::vector<DropConfigElement>& dropConfigArray);
  static bool consumeOne(PlyPlayer& player, int type, int id, const eng::BigInt& count);

  // "货币不足" for a currency (6000, 6001), "材料不足" for anything else.
  static std::string shortfallText(int id);

  struct Cost {
    int id = 0;
    eng::BigInt count;
    std::string shortfallText;  // empty: shortfallText(id)
  };
  // The cost check and payment steps of a rule, all or nothing: the held count
  // of every cost (same ids summed) is checked in order and the first
  // shortfall shows its text; then the list is paid in one go, and a payment
  // the cost module refuses (an item without a catalogue row) is a refusal
  // with that cost's text. False leaves every count unchanged.
  static bool payCosts(PlyPlayer& player, const std::vector<Cost>& costs);
  static bool payCost(PlyPlayer& player, int id, const eng::BigInt& count,
                      const std::string& shortfallText = {});
};
