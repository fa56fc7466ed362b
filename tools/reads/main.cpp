// glimmerfall-reads: which battle properties the running game reads. It
// plays a fight headless from a mid-game save and prints, as one JSON object,
//   "reads":   the ids the battle and income rules asked the player for;
//   "applied": by source of the derivation (a table, or the code's own role
//              properties, bloodlines and base), the ids it added to;
//   "bases":   the ids a new player has a value of before any purchase.
//
//   glimmerfall-reads [--save FILE] [--seconds N] [--seed S]
//
// Before the fight the player is given one of everything the derivation
// applies (every artifact, every property-shop offer, a level of each role
// property and bloodline, the collections, the time and advert tracks to
// their ends), so every source shows what it adds. The fight is the lobby's:
// first on the save's stage, then on the first main-line stage whose armour
// leaves the hero a 30 % kill chance, where monsters live long enough to hit
// back. The income rules run with it: the kill payments, an hour of offline
// earnings and an advert's reward.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/testing/test_host.hpp"
#include "game/battle/battle_module.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/lobby_scene.hpp"
#include "game/ui/ui_manager.hpp"

namespace {

std::set<int>& reads() {
  static std::set<int> ids;
  return ids;
}
std::map<std::string, std::set<int>>& applied() {
  static std::map<std::string, std::set<int>> bySource;
  return bySource;
}

void onRead(int id) { reads().insert(id); }
void onApplied(const char* source, int id) { applied()[source].insert(id); }

std::string list(const std::set<int>& ids) {
  std::string s = "[";
  for (int id : ids) s += (s.size() > 1 ? "," : "") + std::to_string(id);
  return s + "]";
}

void ownEverything(PlyPlayer& p) {
  const MasterManager& m = MasterManager::Instance();
  for (const auto& [id, row] : m.MstArtifactDict)
    if (!p.artifact_array.find(id)) p.artifact_array.set(id, PlyArtifact::Create(id, 1));
  for (const auto& [id, row] : m.MstPropertyShopDict) {
    IdValuePair bought;
    bought.id = id;
    bought.value = 1;
    p.property_shop_buy_array.set(id, bought);
  }
  for (int k = 1; k <= 7; ++k)
    if (const int* lv = p.role_property_level_array.find(k); !lv || *lv < 1)
      p.role_property_level_array.set(k, 1);
  for (int k = 1; k <= 6; ++k) {
    PlyBlood blood = PlyBlood::Create(k);
    if (const PlyBlood* had = p.blood_array.find(k)) blood = *had;
    if (blood.level < 1) blood.level = 1;
    p.blood_array.set(k, blood);
  }
  auto top = [&m](int type) {
    const auto* rows = m.getCollectArray(type);
    return rows ? static_cast<int>(rows->size()) : 0;
  };
  p.collect_equip_level = top(1);
  p.collect_ring_level = top(2);
  p.time_system_level = static_cast<int>(m.MstTimeSystemDict.size());
  p.advertise_property_level = static_cast<int>(m.MstAdvertisePropertyDict.size());
}

// The first main-line stage whose armour leaves at most a 30 % kill chance.
std::pair<int, int> hardStage(const PlyPlayer& p) {
  const eng::BigInt want = p.shownPropertyValue(16) - 3000;
  for (const auto& [id, row] : MasterManager::Instance().getMapArray())
    for (int level = 1; level <= row->level_range; ++level)
      if (row->base_armor_point + row->armor_point * eng::BigInt(level) >= want) return {id, level};
  return {p.pass_max_map_id, p.pass_max_map_level};
}

}  // namespace

int main(int argc, char** argv) {
  std::string save = std::string(GLIMMER_SOURCE_DIR) + "/tests/fixtures/saves/mid_game.json";
  int seconds = 120;
  uint64_t seed = 33;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--save") {
      save = argv[i + 1];
    } else if (a == "--seconds") {
      seconds = std::atoi(argv[i + 1]);
    } else if (a == "--seed") {
      seed = std::strtoull(argv[i + 1], nullptr, 10);
    } else {
      std::fprintf(stderr, "usage: glimmerfall-reads [--save FILE] [--seconds N] [--seed S]\n");
      return 2;
    }
  }
  std::ifstream in(save, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    std::fprintf(stderr, "glimmerfall-reads: cannot read %s\n", save.c_str());
    return 1;
  }

  eng::TestHostOptions o;
  o.seed = seed;
  o.dt = 1.0f / 16.0f;
  o.captureLogs = true;
  auto host = bootGameHeadless(o);
  if (!host->runUntil([] { return UIManager::Instance().getUIView("UIStart") != nullptr; }, 400)) {
    std::fprintf(stderr, "glimmerfall-reads: the title screen never opened\n");
    return 1;
  }
  host->runFrames(1);

  // A new player's values, before the save replaces it.
  std::set<int> bases;
  for (int id = 1; id <= 38; ++id)
    if (DataManager::Instance().player->shownPropertyValue(id) != 0) bases.insert(id);

  std::string why;
  if (!DataManager::Instance().loadFromJson(text.str(), &why)) {
    std::fprintf(stderr, "glimmerfall-reads: %s: %s\n", save.c_str(), why.c_str());
    return 1;
  }
  if (!host->press("@UIStart/ContentRoot/StartGameBtn") || !host->runUntil(
                                                               [] {
                                                                 auto& gm = GameManager::Instance();
                                                                 return gm.lobbyScene != nullptr &&
                                                                        gm.lobbyScene->isInit;
                                                               },
                                                               400)) {
    std::fprintf(stderr, "glimmerfall-reads: the lobby never started\n");
    return 1;
  }
  UIManager::Instance().CloseUI("UIOffline");
  PlyPlayer& player = *DataManager::Instance().player;
  ownEverything(player);

  PlyPlayer::propertyReadHook = onRead;
  PlyPlayer::derivationHook = onApplied;
  player.recalculate(false);
  host->runSeconds(static_cast<float>(seconds) / 2);
  const auto [mapId, level] = hardStage(player);
  BattleModule::Instance().changeMap(1, mapId, level);
  host->runSeconds(static_cast<float>(seconds) / 2);
  DataManager::Instance().player->offline_time = 3600;
  DataManager::Instance().player->getOfflineReward();
  DataManager::Instance().player->getAdvertiseReward(true);
  PlyPlayer::propertyReadHook = nullptr;
  PlyPlayer::derivationHook = nullptr;

  std::string out = "{\"reads\":" + list(reads()) + ",\"applied\":{";
  bool first = true;
  for (const auto& [source, ids] : applied()) {
    out += std::string(first ? "" : ",") + "\"" + source + "\":" + list(ids);
    first = false;
  }
  out += "},\"bases\":" + list(bases) + ",\"hard_stage\":[" + std::to_string(mapId) + "," +
         std::to_string(level) + "]}";
  std::printf("%s\n", out.c_str());
  return 0;
}
