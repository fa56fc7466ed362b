// glimmerfall-reads: which battle properties change what a player gets. It
// plays the real game headless from a mid-game save and prints one JSON
// object:
//   "effects": the ids of the 38 properties whose raise alone changed an
//              outcome, and "outcomes", for each of them, which ones;
//   "applied": by source of the derivation (a table, or the code's own role
//              properties, bloodlines and base), the ids it added to;
//   "bases":   the ids a new player has a value of before any purchase.
//
//   glimmerfall-reads [--save FILE] [--seconds N] [--seed S]
//
// Before playing, the player is given one of everything the derivation
// applies (every artifact, every property-shop offer, a level of each role
// property and bloodline, the collections, the time and advert tracks to
// their ends), so every source shows what it adds. Then, once as it is and
// once with each property raised alone (by its value, at least 10000), the
// same fixed-seed play: a fight on the first main-line stage whose armour
// leaves the hero a 30 % kill chance, a challenge, the next tower floor and
// the next equipment trial (kills, deaths, pay, lowest health of each), an
// hour of offline pay, an advert's reward, and the battle point.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/testing/test_host.hpp"
#include "game/battle/battle_module.hpp"
#include "game/battle/player_object.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/player_observer.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/lobby_scene.hpp"
#include "game/ui/ui_manager.hpp"

namespace {

constexpr int kProperties = 38;

class Watcher : public PlayerObserver {
 public:
  std::map<std::string, std::set<int>> applied;
  int raised = 0;
  eng::BigInt by{0};

  void propertyApplied(const char* source, int id) override { applied[source].insert(id); }
  eng::BigInt propertyRaise(int id) override { return id == raised ? by : eng::BigInt(0); }
};

std::string list(const std::set<int>& ids) {
  std::string s = "[";
  for (int id : ids) s += (s.size() > 1 ? "," : "") + std::to_string(id);
  return s + "]";
}

std::string big(const eng::BigInt& v) { return eng::bigToString(v); }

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

// One play of every outcome, from the same state each time.
class Play {
 public:
  Play(eng::TestHost& host, std::string save, int seconds, uint64_t seed)
      : host_(host), save_(std::move(save)), frames_(seconds * 16), seed_(seed) {
    eng::Engine::get().addEndOfFrameHook([this] {
      const PlayerObject* hero =
          BattleModule::HasInstance() ? BattleModule::Instance().battlePlayer : nullptr;
      const bool dead = hero && hero->isDead;
      if (dead && !wasDead_) ++deaths_;
      wasDead_ = dead;
      if (hero && (lowest_ < 0 || hero->health_point < lowest_)) lowest_ = hero->health_point;
    });
  }

  // Outcome name -> what the player got.
  std::map<std::string, std::string> run() {
    std::map<std::string, std::string> out;
    if (!restore()) return out;
    PlyPlayer& p = player();
    out["battle point"] = big(p.battle_point);
    out["main-line fight"] =
        fight([&] { BattleModule::Instance().changeMap(1, stage_.first, stage_.second); });
    const MasterManager& m = MasterManager::Instance();
    out["challenge"] = bossFight(2, hardRow(m.MstChallengeDict));
    out["tower floor"] = bossFight(3, hardRow(m.MstTowerDict));
    out["equipment trial"] = bossFight(4, hardRow(m.MstEquipLevelDict));
    Holdings before = holdings();
    p.offline_time = 3600;
    p.getOfflineReward();
    UIManager::Instance().CloseUI("UIOffline");
    out["offline pay"] = pay(before);
    before = holdings();
    p.getAdvertiseReward(true);
    out["ad reward"] = pay(before);
    host_.runFrames(2);
    return out;
  }

  std::pair<int, int> stage() const { return stage_; }

 private:
  static PlyPlayer& player() { return *DataManager::Instance().player; }

  bool restore() {
    std::string why;
    if (!DataManager::Instance().loadFromJson(save_, &why)) {
      std::fprintf(stderr, "glimmerfall-reads: the prepared save does not load: %s\n", why.c_str());
      return false;
    }
    player().recalculate(false);
    if (stage_.first == 0) stage_ = hardStage(player());
    BattleModule::Instance().changeMap(1, 1, 1);
    host_.runFrames(2);
    return true;
  }

  // The first row of a boss table whose armour leaves the hero at most a
  // 30 % kill chance, as on the main line: a boss that takes a while to fall
  // and hits back meanwhile.
  template <class Dict>
  int hardRow(const Dict& rows) {
    if (bossWant_ == 0) bossWant_ = player().shownPropertyValue(16) - 3000;
    int last = 0;
    for (const auto& [id, row] : rows) {
      last = id;
      if (row->armor_point >= bossWant_) return id;
    }
    return last;
  }

  // One boss fight of a kind (2 challenge, 3 tower floor, 4 equipment
  // trial), entered as its screen enters it, until it ends or time is up.
  std::string bossFight(int kind, int id) {
    return fight([&] { BattleModule::Instance().changeMap(kind, id, 1); },
                 [kind] { return BattleModule::Instance().choose_map_type != kind; });
  }

  // Spirit stones, 深渊石, experience, level and the bag.
  struct Holdings {
    eng::BigInt coin, diamond, exp;
    int level = 0;
    std::map<int, eng::BigInt> items;
  };
  static Holdings holdings() {
    const PlyPlayer& p = player();
    Holdings h{p.coin, p.diamond, p.exp, p.level, {}};
    for (const auto& [id, item] : p.item_array) h.items[id] = item.count;
    return h;
  }
  // What came in since `before`.
  static std::string pay(const Holdings& before) {
    const Holdings now = holdings();
    std::string s = "coin +" + big(now.coin - before.coin) + " diamond +" +
                    big(now.diamond - before.diamond) + " exp " + big(now.exp - before.exp) + " level +" +
                    std::to_string(now.level - before.level);
    for (const auto& [id, count] : now.items) {
      const auto was = before.items.find(id);
      const eng::BigInt gain = count - (was == before.items.end() ? eng::BigInt(0) : was->second);
      if (gain != 0) s += " item " + std::to_string(id) + " +" + big(gain);
    }
    return s;
  }

  template <class Start>
  std::string fight(
      Start start, const std::function<bool()>& over = [] { return false; }) {
    if (PlayerObject* hero = BattleModule::Instance().battlePlayer) hero->attackTimer = 0;
    eng::Random::get().seed(seed_);
    const int64_t kills = player().history_kill_monster;
    const Holdings before = holdings();
    const int deathsBefore = deaths_;
    lowest_ = -1;
    start();
    for (int f = 0; f < frames_ && !over(); ++f) host_.runFrames(1);
    std::ostringstream s;
    s << "kills " << player().history_kill_monster - kills << " deaths " << deaths_ - deathsBefore << " pay "
      << pay(before) << " lowest health " << big(lowest_) << " map "
      << BattleModule::Instance().choose_map_type;
    BattleModule::Instance().changeMap(1, 1, 1);
    host_.runFrames(2);
    return s.str();
  }

  eng::TestHost& host_;
  std::string save_;
  int frames_;
  uint64_t seed_;
  std::pair<int, int> stage_{0, 0};
  eng::BigInt bossWant_{0};
  int deaths_ = 0;
  bool wasDead_ = false;
  eng::BigInt lowest_{-1};
};

}  // namespace

int main(int argc, char** argv) {
  std::string save = std::string(GLIMMER_SOURCE_DIR) + "/tests/fixtures/saves/mid_game.json";
  int seconds = 30;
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
  for (int id = 1; id <= kProperties; ++id)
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

  Watcher watcher;
  DataManager::Instance().playerObserver = &watcher;
  player.recalculate(false);
  const std::map<std::string, std::set<int>> applied = watcher.applied;
  std::vector<eng::BigInt> raiseBy(kProperties + 1, eng::BigInt(10000));
  for (int id = 1; id <= kProperties; ++id)
    if (eng::BigInt v = player.shownPropertyValue(id); v > 10000) raiseBy[static_cast<size_t>(id)] = v;

  Play play(*host, DataManager::Instance().getSaveJson(), seconds, seed);
  const auto baseline = play.run();
  if (std::getenv("GLIMMER_READS_VERBOSE"))
    for (const auto& [name, got] : baseline) std::fprintf(stderr, "%s: %s\n", name.c_str(), got.c_str());
  if (baseline.empty() || play.run() != baseline) {
    std::fprintf(stderr, "glimmerfall-reads: the same play twice got different outcomes\n");
    DataManager::Instance().playerObserver = nullptr;
    return 1;
  }
  std::set<int> effects;
  std::string changed;
  for (int id = 1; id <= kProperties; ++id) {
    watcher.raised = id;
    watcher.by = raiseBy[static_cast<size_t>(id)];
    const auto outcome = play.run();
    watcher.raised = 0;
    std::string which;
    for (const auto& [name, got] : outcome) {
      const auto it = baseline.find(name);
      if (it != baseline.end() && it->second == got) continue;
      which += std::string(which.empty() ? "" : ",") + "\"" + name + "\"";
    }
    if (which.empty()) continue;
    effects.insert(id);
    changed += std::string(changed.empty() ? "" : ",") + "\"" + std::to_string(id) + "\":[" + which + "]";
  }
  DataManager::Instance().playerObserver = nullptr;

  std::string out = "{\"effects\":" + list(effects) + ",\"outcomes\":{" + changed + "},\"applied\":{";
  bool first = true;
  for (const auto& [source, ids] : applied) {
    out += std::string(first ? "" : ",") + "\"" + source + "\":" + list(ids);
    first = false;
  }
  const auto [mapId, level] = play.stage();
  out += "},\"bases\":" + list(bases) + ",\"hard_stage\":[" + std::to_string(mapId) + "," +
         std::to_string(level) + "]}";
  std::printf("%s\n", out.c_str());
  return 0;
}
