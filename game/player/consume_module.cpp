/*
 * Checks and pays cost lists against a player's diamonds, coins and bag. The calls without a
 * player fetch the hub's and hand over to the overloads that take one; there preConsume only
 * reads, and doConsume runs it over the whole list before taking anything. payCosts sits on top of
 * both: it sums the costs per id, pays through doConsume and turns a refusal into a toast.
 */
#include "game/player/consume_module.hpp"

#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/notice_manager.hpp"

namespace {
constexpr int kCurrencyItemType = 6;
// The data hub's player; null before the hub has made one.
PlyPlayer* hubPlayer() { return DataManager::Instance().player.get(); }
}  // namespace

// Without a hub player the answer is false, the same as for a cost that cannot be met.
bool ConsumeModule::preConsume(const std::vector<DropConfigElement>& dropConfigArray) {
  PlyPlayer* player = hubPlayer();
  return player && preConsume(*player, dropConfigArray);
}
bool ConsumeModule::doConsume(const std::vector<DropConfigElement>& dropConfigArray) {
  PlyPlayer* player = hubPlayer();
  return player && doConsume(*player, dropConfigArray);
}
bool ConsumeModule::consumeOne(int type, int id, const eng::BigInt& count) {
  PlyPlayer* player = hubPlayer();
  return player && consumeOne(*player, type, id, count);
}

bool ConsumeModule::preConsume(const PlyPlayer& player,
                               const std::vector<DropConfigElement>& dropConfigArray) {
  const MasterManager& master = MasterManager::Instance();
  for (const DropConfigElement& e : dropConfigArray) {
    // An id without a catalogue row refuses the whole list, because its type decides which counter
    // would pay. An empty list passes.
    const MstItem* item = master.getItem(e.model_id);
    if (!item) return false;
    if (item->type != kCurrencyItemType) {
      if (player.getItemCount(e.model_id) < e.count) return false;
    } else if (e.model_id == 6000) {
      if (player.diamond < e.count) return false;
    } else if (e.model_id == 6001) {
      if (player.coin < e.count) return false;
    }
  }
  return true;
}

bool ConsumeModule::doConsume(PlyPlayer& player, const std::vector<DropConfigElement>& dropConfigArray) {
  // The reductions below stop at zero instead of failing, so the whole list has to pass before the
  // first of them runs.
  if (!preConsume(player, dropConfigArray)) return false;
  const MasterManager& master = MasterManager::Instance();
  for (const DropConfigElement& e : dropConfigArray) {
    const MstItem* item = master.getItem(e.model_id);
    if (!item) continue;
    if (item->type != kCurrencyItemType) {
      player.removeItem(e.model_id, e.count);
    } else if (e.model_id == 6000) {
      player.reduceDiamond(e.count);
    } else if (e.model_id == 6001) {
      player.reduceCoin(e.count);
    }
  }
  return true;
}

bool ConsumeModule::consumeOne(PlyPlayer& player, int type, int id, const eng::BigInt& count) {
  return doConsume(player, {DropConfigElement(type, id, count)});
}

std::string ConsumeModule::shortfallText(int id) {
  return id == 6000 || id == 6001 ? "货币不足" : "材料不足";
}

bool ConsumeModule::payCosts(PlyPlayer& player, const std::vector<Cost>& costs) {
  auto textOf = [](const Cost& c) { return c.shortfallText.empty() ? shortfallText(c.id) : c.shortfallText; };
  eng::OrderedMap<int, eng::BigInt> needed;
  for (const Cost& c : costs) {
    // Summing per id catches costs that fit singly but not together: with 100 held, two costs of
    // 60 pass at 60 and are refused at 120.
    needed[c.id] += c.count;
    if (player.getItemCount(c.id) < needed.at(c.id)) {
      NoticeManager::Instance().addMessage(textOf(c));
      return false;
    }
  }
  std::vector<DropConfigElement> list;
  list.reserve(costs.size());
  for (const Cost& c : costs) list.emplace_back(1, c.id, c.count);
  if (doConsume(player, list)) return true;
  // The held counts were sufficient above, so each cost is tried alone to find the one refused for
  // its catalogue row and show that cost's text.
  for (const Cost& c : costs) {
    if (!preConsume(player, {DropConfigElement(1, c.id, c.count)})) {
      NoticeManager::Instance().addMessage(textOf(c));
      return false;
    }
  }
  // The list is not empty here, since doConsume accepts an empty one, so front() has an element.
  NoticeManager::Instance().addMessage(textOf(costs.front()));
  return false;
}

bool ConsumeModule::payCost(PlyPlayer& player, int id, const eng::BigInt& count, const std::string& text) {
  return payCosts(player, {Cost{id, count, text}});
}
