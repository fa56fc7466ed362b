#include "game/player/drop_module.hpp"

#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"

namespace {
constexpr int kCurrencyItemType = 6;
// The data hub's player; null before the hub has made one.
PlyPlayer* hubPlayer() { return DataManager::Instance().player.get(); }
}  // namespace

std::vector<DropConfigElement> DropModule::preDrop(const std::vector<DropConfigElement>& dropConfigArray) {
  std::vector<DropConfigElement> resolved;
  resolved.reserve(dropConfigArray.size());
  for (const DropConfigElement& e : dropConfigArray) {
    // One roll per element, plain elements included, so that a scripted
    // random source lines up with the list.
    const int roll = CommonUtil::Random();
    if (e.groupArray.empty()) {
      resolved.push_back(DropConfigElement::copyEntry(e));
      continue;
    }
    for (const DropConfigElement& member : e.groupArray) {
      if (member.rate >= roll) {
        resolved.push_back(DropConfigElement::copyEntry(member));
        break;
      }
    }
  }
  return resolved;
}

void DropModule::doDrop(const std::vector<DropConfigElement>& dropConfigArray,
                        eng::OrderedMap<int, eng::BigInt>* finalDropArray, bool skipTips) {
  if (PlyPlayer* player = hubPlayer()) doDrop(*player, dropConfigArray, finalDropArray, skipTips);
}

void DropModule::dropOne(int type, int id, const eng::BigInt& count) {
  if (PlyPlayer* player = hubPlayer()) dropOne(*player, type, id, count);
}

void DropModule::doDrop(PlyPlayer& player, const std::vector<DropConfigElement>& dropConfigArray,
                        eng::OrderedMap<int, eng::BigInt>* finalDropArray, bool skipTips) {
  const MasterManager& master = MasterManager::Instance();
  for (const DropConfigElement& e : preDrop(dropConfigArray)) {
    if (e.type == 1) {
      const MstItem* item = master.getItem(e.model_id);
      if (!item) continue;
      if (item->type != kCurrencyItemType) {
        player.addItem(e.model_id, e.count);
      } else if (e.model_id == 6000) {
        player.addDiamond(e.count);
      } else if (e.model_id == 6003) {
        player.addExp(e.count);
      } else if (e.model_id == 6001) {
        player.addCoin(e.count);
      }
      if (finalDropArray) (*finalDropArray)[e.model_id] += e.count;
      if (!skipTips) NoticeManager::Instance().addGainItemMessage(e.model_id, e.count);
    } else if (e.type == 2) {
      player.dropEquip(e.model_id, e.count);
    }
  }
}

void DropModule::dropOne(PlyPlayer& player, int type, int id, const eng::BigInt& count) {
  doDrop(player, {DropConfigElement(type, id, count)}, nullptr, false);
}
