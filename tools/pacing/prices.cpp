/*
 * Works out what shop goods are worth in coin from the master shop table, then uses those prices
 * to weigh two snapshots of holdings against each other. The constructor settles the prices once,
 * and item() and change() only read them, so the master data has to be loaded before a Prices is
 * built.
 */
#include "prices.hpp"

#include <algorithm>
#include <set>

#include "game/masterdata/master_manager.hpp"

namespace {
constexpr int kItemReward = 1;
constexpr int kEquipmentReward = 2;
}  // namespace

Prices::Prices() {
  const MasterManager& master = MasterManager::Instance();
  std::vector<const MstShop*> offers;
  for (const auto& [id, row] : master.MstShopDict)
    if (row && row->cost_count > 0 && row->reward_count > 0) offers.push_back(row.get());

  value_[kCoin] = 1;
  // Prices flow both ways until nothing changes: a known cost prices its
  // reward (the cheapest offer wins), and a known reward prices a currency
  // not yet priced that buys it.
  for (int round = 0; round < 8; ++round) {
    bool moved = false;
    for (const MstShop* o : offers) {
      const auto cost = value_.find(o->cost_id);
      // The coin is fixed at 1, so 200 coins for 4 pieces price a piece at 50. An unpriced cost
      // gives 0, which the branches below take as no price yet.
      const double perPiece =
          cost == value_.end() ? 0 : cost->second * static_cast<double>(o->cost_count) / o->reward_count;
      if (o->reward_type == kEquipmentReward) {
        if (perPiece > 0 && (equipment_ == 0 || perPiece < equipment_)) equipment_ = perPiece, moved = true;
        continue;
      }
      if (o->reward_type != kItemReward || o->reward_id == kCoin) continue;
      if (perPiece > 0) {
        auto it = value_.find(o->reward_id);
        // A new price must be over 0.1 % lower to count, so rounding cannot keep the rounds going.
        if (it == value_.end() || perPiece < it->second * 0.999) {
          value_[o->reward_id] = perPiece;
          moved = true;
        }
      }
      const auto reward = value_.find(o->reward_id);
      // With the reward at 50, an offer of 1 piece for 10 of a currency prices that currency at 5.
      if (cost == value_.end() && reward != value_.end() && o->cost_id != kCoin) {
        value_[o->cost_id] = reward->second * static_cast<double>(o->reward_count) / o->cost_count;
        moved = true;
      }
    }
    if (!moved) break;
  }
}

double Prices::item(int id) const {
  const auto it = value_.find(id);
  return it == value_.end() ? 0 : it->second;
}

void Prices::change(const Holdings& before, const Holdings& after, double& gained, double& lost) const {
  gained = lost = 0;
  auto add = [&](double delta) {
    if (delta > 0) gained += delta;
    if (delta < 0) lost -= delta;
  };
  add(after.coin - before.coin);
  add((after.diamond - before.diamond) * diamond());
  add((after.equipment - before.equipment) * equipment_);
  std::set<int> ids;
  for (const auto& [id, n] : before.items) ids.insert(id);
  for (const auto& [id, n] : after.items) ids.insert(id);
  for (int id : ids) {
    const auto b = before.items.find(id), a = after.items.find(id);
    // An item missing on one side counts as 0 there, so new and used-up items both show.
    const double delta = (a == after.items.end() ? 0 : a->second) - (b == before.items.end() ? 0 : b->second);
    if (delta != 0) add(delta * item(id));
  }
}
