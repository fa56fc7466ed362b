// The battle-property derivation of a late-game player: 500 bag pieces, six
// worn pieces with five advance words each, 300 collection levels, 100 track
// levels, 35 artifacts, every role property and bloodline levelled.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "engine/log/log.hpp"
#include "game/masterdata/config_source.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/game_clock.hpp"

namespace {

using Json = nlohmann::ordered_json;

// Builds the three-field object used for each property or reward column below. The arguments land
// in param1, param2 and param3 in that order, so swapping type and id still compiles but changes
// the derived result.
Json triple(int type, int id, long value) { return {{"param1", type}, {"param2", id}, {"param3", value}}; }

// Builds synthetic rows keyed by bare table name, the form the loader callback in
// BM_RecalculateLateGame looks up. The ids and level ranges must cover what lateGamePlayer and
// piece refer to, so change them together. The Json references stay valid as more tables are
// added, because std::map does not move its entries.
std::map<std::string, Json> lateGameTables() {
  std::map<std::string, Json> t;
  Json& words = t["MstEquipWord"] = Json::array();
  for (int id = 1; id <= 40; ++id) {
    // The modulo keeps property_id within 1 to 38 and wraps at the end: word 37 gets 38, word 38
    // gets 1, word 40 gets 3. Each third word has property_type 2.
    words.push_back({{"id", id}, {"property_id", id % 38 + 1}, {"property_type", id % 3 == 0 ? 2 : 1}});
  }
  Json& bases = t["MstEquipBase"] = Json::array();
  for (int q = 1; q <= 6; ++q) {
    bases.push_back({{"id", q},
                     {"level", 50},
                     {"quality", q},
                     {"sell_coin", 1},
                     {"word_count_array", Json::array()},
                     {"word_type_array", Json::array()},
                     {"advance_word_array", Json::array()}});
  }
  Json& collect = t["MstCollect"] = Json::array();
  for (int type = 1; type <= 2; ++type) {
    for (int level = 1; level <= 150; ++level) {
      // The id joins type and level, so the two runs cannot collide: type 1 takes 1001 to 1150,
      // type 2 takes 2001 to 2150.
      collect.push_back({{"id", type * 1000 + level},
                         {"type", type},
                         {"level", level},
                         {"name", ""},
                         {"need_coin", 100},
                         {"base_property_1", 10 * level},
                         {"base_property_2", triple(1, level % 38 + 1, 3)},
                         {"base_property_3", triple(2, level % 38 + 1, 20)}});
    }
  }
  // The two tracks share their cost and property columns and differ only in the requirement
  // columns chosen by name.
  for (const char* name : {"MstTimeSystem", "MstAdvertiseProperty"}) {
    Json& track = t[name] = Json::array();
    for (int level = 1; level <= 50; ++level) {
      Json row = {{"id", level}};
      if (std::string(name) == "MstTimeSystem") {
        row["need_time"] = 10;
      } else {
        row["need_count"] = 1;
        row["cost_item"] = 1;
      }
      row["cost_coin"] = 100;
      row["property"] = triple(level % 2 + 1, level % 38 + 1, 25);
      track.push_back(row);
    }
  }
  Json& artifacts = t["MstArtifact"] = Json::array();
  for (int i = 1; i <= 35; ++i) {
    // Ids 3001 to 3035 are the keys lateGamePlayer gives its artifacts.
    artifacts.push_back({{"id", 3000 + i},
                         {"name", ""},
                         {"path", ""},
                         {"quality", 1},
                         {"upgrade_chip", 1},
                         {"cost_item", 0},
                         {"type", 0},
                         {"property", triple(1, i % 38 + 1, 40)},
                         {"active_property", triple(2, i % 38 + 1, 100)}});
  }
  Json& role = t["MstRoleProperty"] = Json::array();
  // The rows run to 300, past the level 250 that the player holds in each of its seven role
  // properties.
  for (int level = 1; level <= 300; ++level) {
    Json row = {{"id", level}};
    for (const char* k : {"attack", "health", "attack_speed", "critical_rate", "critical_damage",
                          "double_skill", "three_skill"}) {
      const std::string key(k);
      row[key + "_cost_coin"] = 100.0 * level;
      // Attack and health store their value under a _point name, the other five under the plain
      // key, while the cost column above uses the plain key for all seven. Level 250 thus gives
      // attack_cost_coin 25000 and attack_point 1250.
      row[key == "attack" ? "attack_point" : key == "health" ? "health_point" : key] = 5.0 * level;
    }
    role.push_back(row);
  }
  Json& shop = t["MstPropertyShop"] = Json::array();
  for (int id = 1; id <= 20; ++id) {
    shop.push_back({{"id", id},
                    {"shop_id", id % 3 + 1},
                    {"type", 1},
                    {"desc", ""},
                    {"quality", 1},
                    {"buy_limit", 0},
                    {"weight", 1},
                    {"cost", {{"type", 1}, {"model_id", 6000}, {"count", 1}}},
                    {"reward", triple(id % 2 + 1, id % 38 + 1, 50)}});
  }
  return t;
}

// Makes one level 50 piece whose word ids all exist in the MstEquipWord rows, provided type is 1
// to 6: the base word is 1 to 6 and the extra word 11 to 16.
PlyEquip piece(int64_t id, int type, int quality) {
  PlyEquip e;
  e.id = id;
  e.type = type;
  e.level = 50;
  e.quality = quality;
  e.upgrade_level = 37;
  e.base_word_id = type;
  e.base_word_value = eng::BigInt("123456789012");
  e.extra_word_id_1 = 10 + type;
  e.extra_word_value_1 = 987654;
  // Steps of three keep the five ids of a piece distinct: type 1 gets 21, 24, 27, 30 and 33, and
  // type 6 ends at 20 + 12 + 6 = 38, still inside the 40 words.
  for (int w = 0; w < 5; ++w)
    e.advance_property_array.push_back(IdValuePairBig::Create(20 + w * 3 + type, 5000 + w));
  return e;
}

PlyPlayer lateGamePlayer() {
  PlyPlayer p = PlyPlayer::Create();
  for (int k = 1; k <= 7; ++k) p.role_property_level_array.set(k, 250);
  for (int id = 1; id <= 20; ++id) p.property_shop_buy_array.set(id, IdValuePair::Create(id, 30));
  for (int kind = 1; kind <= 6; ++kind) {
    PlyBlood b = PlyBlood::Create(kind);
    b.level = 80;
    p.blood_array.set(kind, b);
  }
  // Worn pieces take ids 10001 to 10006, clear of the bag's 1 to 500.
  for (int type = 1; type <= 6; ++type) p.wear_equip_array.set(type, piece(10000 + type, type, 6));
  // Type and quality come from the same remainder, so they are equal in each bag piece: piece 5
  // has 6 for both, piece 6 has 1.
  for (int i = 1; i <= 500; ++i) p.equip_array.set(i, piece(i, i % 6 + 1, i % 6 + 1));
  // These four levels equal the last level of their generated tables, 150 for the collections and
  // 50 for the tracks.
  p.collect_equip_level = 150;
  p.collect_ring_level = 150;
  p.time_system_level = 50;
  p.advertise_property_level = 50;
  for (int i = 1; i <= 35; ++i) p.artifact_array.set(3000 + i, PlyArtifact::Create(3000 + i, 40));
  return p;
}

void BM_RecalculateLateGame(benchmark::State& state) {
  // A fixed clock keeps time-dependent results the same from run to run.
  gameClockState().setServerTime(1'800'000'000);
  const auto tables = lateGameTables();
  std::string error;
  const bool loaded = MasterManager::Instance().load(
      [&tables](const std::string& path, std::string& text) {
        // Turns a path into a table name: Config/MstCollectConfig loses its first seven
        // characters, then the Config suffix, leaving MstCollect. The prefix is dropped by length
        // alone, so paths must start with it.
        std::string name = path.substr(std::string("Config/").size());
        if (name.size() > 6 && name.compare(name.size() - 6, 6, "Config") == 0) name.resize(name.size() - 6);
        // The loader may call this from several threads at once, so the shared map is only
        // searched, never added to.
        auto it = tables.find(name);
        // A table not generated above is served as an empty array, so the load sees no rows
        // instead of a failed read.
        text = it == tables.end() ? std::string("[]") : it->second.dump();
        return true;
      },
      &error);
  if (!loaded) {
    state.SkipWithError(error.c_str());
    return;
  }
  PlyPlayer player = lateGamePlayer();
  for (auto _ : state) {
    player.recalculate(true);
    benchmark::DoNotOptimize(player.battle_point);
  }
  // Showing the result beside the time reveals a change in the derivation itself. The text is
  // built after the loop and is not timed.
  state.SetLabel("battle point " + eng::bigToString(player.battle_point));
}
BENCHMARK(BM_RecalculateLateGame)->Unit(benchmark::kMicrosecond);

// The late-game save fixture on the real data set.
void BM_RecalculateLate(benchmark::State& state) {
  eng::Log::setStderrEnabled(false);
  gameClockState().setServerTime(1'797'000'000);
  setConfigAssetsRoot(std::string(GLIMMER_SOURCE_DIR) + "/assets");
  std::string error;
  // Loads without checking for existing tables, since the benchmark above leaves its synthetic
  // ones in this same shared instance.
  if (!MasterManager::Instance().load(&readConfigText, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::ifstream in(std::string(GLIMMER_SOURCE_DIR) + "/tests/fixtures/saves/late_game.json",
                   std::ios::binary);
  std::stringstream text;
  // A file that cannot be opened leaves the text empty, and loadFromJson decides what becomes of
  // it.
  text << in.rdbuf();
  std::string why;
  if (!DataManager::Instance().loadFromJson(text.str(), &why)) {
    state.SkipWithError(("the late-game fixture does not load: " + why).c_str());
    return;
  }
  // This is the data hub's own player, filled by the load above, so the reference must not outlive
  // it.
  PlyPlayer& player = *DataManager::Instance().player;
  for (auto _ : state) {
    player.recalculate(true);
    benchmark::DoNotOptimize(player.battle_point);
  }
  state.SetLabel("battle point " + eng::bigToString(player.battle_point));
}
BENCHMARK(BM_RecalculateLate)->Unit(benchmark::kMicrosecond);

}  // namespace
