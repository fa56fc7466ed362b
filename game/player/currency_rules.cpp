// Currencies, experience and bag items: the primitives every gain and payment
// ends in. None of them refuses.
#include "engine/core/event_bus.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/ply_player.hpp"

namespace {
void broadcast(const char* event) { eng::EventBus::get().broadcast(event); }
}  // namespace

// The gain also advances task 1 by the same amount; reduceCoin leaves that progress alone.
void PlyPlayer::addCoin(const eng::BigInt& value) {
  coin += value;
  doTask(1, value);
  broadcast("OnUILobbyRefresh");
}

// Paying 50 out of 30 leaves 0 and reports nothing, so callers check the held count first, as
// ConsumeModule does.
void PlyPlayer::reduceCoin(const eng::BigInt& value) {
  coin -= value;
  if (coin < 0) coin = 0;
  broadcast("OnUILobbyRefresh");
}

void PlyPlayer::addDiamond(const eng::BigInt& value) {
  diamond += value;
  doTask(2, value);
  broadcast("OnUILobbyRefresh");
}

void PlyPlayer::reduceDiamond(const eng::BigInt& value) {
  diamond -= value;
  if (diamond < 0) diamond = 0;
  broadcast("OnUILobbyRefresh");
}

void PlyPlayer::addExp(const eng::BigInt& value) {
  exp += value;
  const MstLevel* row = MasterManager::Instance().getLevel(level);
  // Past the end of the level table the experience keeps accumulating quietly.
  if (!row) return;
  // One call raises the level at most once. With need_exp 100 and 250 held, 150 stay and meet the
  // next level's row on the next call.
  if (exp >= row->need_exp) {
    level += 1;
    exp -= row->need_exp;
    recalculate(true);
    broadcast("OnSavePlayerData");
  }
  broadcast("OnUILobbyRefresh");
}

void PlyPlayer::onLevelUpgrade() { recalculate(true); }

void PlyPlayer::addItem(int id, const eng::BigInt& count) {
  if (PlyItem* item = item_array.find(id)) {
    item->count += count;
  } else {
    item_array.set(id, PlyItem::Create(id, count));
  }
  broadcast("OnSavePlayerData");
}

// An id not in the bag is ignored, and an emptied item keeps its entry with count 0. Unlike
// addItem, this broadcasts no save event.
void PlyPlayer::removeItem(int id, const eng::BigInt& count) {
  PlyItem* item = item_array.find(id);
  if (!item) return;
  item->count -= count;
  if (item->count < 0) item->count = 0;
}

// Diamonds and coins answer from their own counters, so payCosts can check them like bag items.
eng::BigInt PlyPlayer::getItemCount(int id) const {
  if (id == 6000) return diamond;
  if (id == 6001) return coin;
  const PlyItem* item = item_array.find(id);
  return item ? item->count : eng::BigInt(0);
}
