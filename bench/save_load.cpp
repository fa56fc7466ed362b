// Save and load of a late-game player: the record conversion, the JSON text,
// the cipher envelope and the store, each on its own; the save request on the
// main thread and the writer thread's work; the whole load as the data hub
// runs it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/log/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/save_store.hpp"
#include "game/masterdata/config_source.hpp"
#include "game/masterdata/game_const.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/crypto.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/db_json.hpp"
#include "game/player/db_player.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/game_clock.hpp"
#include "game/shell/singleton.hpp"
#include "support/save_json_tree.hpp"

namespace {

PlyEquip lateEquip(int64_t id, int type, int words) {
  std::vector<IdValuePairBig> advance;
  for (int w = 0; w < words; ++w)
    advance.push_back(IdValuePairBig::Create(3000 + w, eng::BigInt("98765432109876543") * (w + 1)));
  return PlyEquip::Create(id, type, 180, words, 3000 + type, 3100 + type, 17, 23, id % 2, 30, 1001,
                          eng::BigInt("123456789012345678901"), 0, 2001, eng::BigInt("4567890123456"), 0, 0,
                          eng::BigInt(0), 0, std::move(advance));
}

// 500 pieces in the bag, six worn with five advance words each, 300
// collection levels, 100 track levels, 35 artifacts, and a full bag of items.
void makeLateGame(PlyPlayer& p) {
  p.coin = eng::BigInt("9876543210987654321098765432109876543210");
  p.diamond = eng::BigInt("123456789");
  p.exp = eng::BigInt("55555555555555555555");
  p.level = 600;
  p.record_id = 100000;
  p.collect_equip_level = 150;
  p.collect_ring_level = 150;
  p.time_system_level = 50;
  p.advertise_property_level = 50;
  for (int i = 0; i < 500; ++i) p.equip_array.set(10000 + i, lateEquip(10000 + i, i % 6 + 1, i % 6));
  for (int t = 1; t <= 6; ++t) p.wear_equip_array.set(t, lateEquip(t, t, 5));
  for (int a = 0; a < 35; ++a) p.artifact_array.set(401 + a, PlyArtifact::Create(401 + a, 40 + a));
  for (int i = 0; i < 80; ++i)
    p.item_array.set(1001 + i, PlyItem::Create(1001 + i, eng::BigInt("123456789012") * (i + 1)));
  for (int i = 0; i < 60; ++i)
    p.task_array.set(i + 1, PlyTask::Create(i + 1, i % 9 + 1, eng::BigInt(i * 1000), i % 3));
  for (int i = 0; i < 120; ++i) p.talent_array.set(i + 1, PlyTalent::Create(i + 1, 10));
  for (int i = 0; i < 40; ++i)
    p.monster_record_array.set(500 + i, PlyMonsterRecord::Create(500 + i, 0, 100000 + i));
  for (int i = 0; i < 30; ++i) p.skill_array.set(301001 + i, PlySkill::Create(301001 + i)).level = 20;
  for (int i = 0; i < 20; ++i) p.sword_array.set(i + 1, PlySword::Create(i + 1)).level = 100;
}

struct Fixture {
  std::filesystem::path dir;
  Fixture() {
    eng::Log::setStderrEnabled(false);
    dir = std::filesystem::temp_directory_path() / ("glimmer-bench-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    eng::Platform::setDataDir(dir.string());
    ReleaseAllSingletons();
    gameClockState().reset();
    DataManager& dm = DataManager::Instance();
    dm.setServerTime(1765000000);
    dm.Init();
    makeLateGame(*dm.player);
    record = dm.player->saveToData();
    json = DBPlayerJson::write(record);
    value = dm.getSaveContent();
    // Written once before the fixture is complete: whatever the writer sets
    // up on first use then outlives the fixture at exit.
    dm.save();
    dm.flushSaves();
  }
  // At exit: the writer finishes and stops before its folder goes.
  ~Fixture() {
    ReleaseAllSingletons();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  DBPlayer record;
  std::string json;
  std::string value;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// A fresh data hub on the real data set in a folder of its own, holding the
// late-game save fixture; false (the benchmark skipped) when it cannot.
bool loadLateGame(benchmark::State& state, const std::filesystem::path& dir) {
  eng::Log::setStderrEnabled(false);
  std::filesystem::create_directories(dir);
  eng::Platform::setDataDir(dir.string());
  ReleaseAllSingletons();
  gameClockState().reset();
  setConfigAssetsRoot(std::string(GLIMMER_SOURCE_DIR) + "/assets");
  std::string error;
  if (!MasterManager::Instance().load(&readConfigText, &error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  DataManager& dm = DataManager::Instance();
  dm.setServerTime(1797000000);
  dm.Init();
  std::ifstream in(std::string(GLIMMER_SOURCE_DIR) + "/tests/fixtures/saves/late_game.json",
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string why;
  if (!dm.loadFromJson(text.str(), &why)) {
    state.SkipWithError(("the late-game fixture does not load: " + why).c_str());
    return false;
  }
  return true;
}

void endLateGame(const std::filesystem::path& dir) {
  // The writer finishes and stops before its folder goes.
  ReleaseAllSingletons();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// The late-game save fixture on the real data set, saved again and again as
// the game does: only the time the calling (main) thread spends is counted;
// max_ms is the longest single request.
void BM_MainThreadSave(benchmark::State& state) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("glimmer-bench-mts-" + std::to_string(::getpid()));
  if (!loadLateGame(state, dir)) return endLateGame(dir);
  DataManager& dm = DataManager::Instance();
  double maxMs = 0;
  for (auto _ : state) {
    dm.player->coin += 1;
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(dm.save());
    maxMs = std::max(
        maxMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["max_ms"] = maxMs;
  endLateGame(dir);
}
BENCHMARK(BM_MainThreadSave)->Unit(benchmark::kMicrosecond);

// What the writer thread does with one request of the late-game save: the
// JSON text, the cipher and Base64, the store's atomic write. The folder is
// in memory where there is one (/dev/shm), so the disk's sync time, the same
// for any writer and measured by BM_StoreWrite, does not drown the writer's
// own work. The tree variant builds the JSON as an ordered_json tree, as the
// game did before it wrote the text directly.
template <bool kTree>
void saveWrite(benchmark::State& state) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  const auto dir = base / ("glimmer-bench-write-" + std::to_string(::getpid()) + (kTree ? "-tree" : ""));
  if (!loadLateGame(state, dir)) return endLateGame(dir);
  DataManager& dm = DataManager::Instance();
  const DBPlayer record = dm.player->saveToData();
  dm.flushSaves();
  eng::SaveStore store(dir.string());
  size_t jsonBytes = 0;
  for (auto _ : state) {
    const std::string json = kTree ? save_json_tree::write(record) : DBPlayerJson::write(record);
    jsonBytes = json.size();
    auto value = Crypto::aesEncode(json, GameConst::GameUrlKey1, GameConst::GameUrlIv);
    if (!value || !store.write(GameConst::SavePath, *value)) {
      state.SkipWithError("the late-game save could not be written");
      break;
    }
  }
  state.counters["json_bytes"] = static_cast<double>(jsonBytes);
  endLateGame(dir);
}
void BM_SaveWrite(benchmark::State& state) { saveWrite<false>(state); }
void BM_SaveWriteTree(benchmark::State& state) { saveWrite<true>(state); }
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveWriteTree)->Unit(benchmark::kMicrosecond);

void BM_RecordFromPlayer(benchmark::State& state) {
  fixture();
  const PlyPlayer& p = *DataManager::Instance().player;
  for (auto _ : state) benchmark::DoNotOptimize(p.saveToData());
}
BENCHMARK(BM_RecordFromPlayer)->Unit(benchmark::kMicrosecond);

void BM_PlayerFromRecord(benchmark::State& state) {
  Fixture& f = fixture();
  const PlyPlayer base = PlyPlayer::Create();
  for (auto _ : state) {
    PlyPlayer p = base;
    p.loadFromData(f.record);
    benchmark::DoNotOptimize(p.coin);
  }
}
BENCHMARK(BM_PlayerFromRecord)->Unit(benchmark::kMicrosecond);

void BM_JsonWrite(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(DBPlayerJson::write(f.record));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.json.size()));
  state.counters["json_bytes"] = static_cast<double>(f.json.size());
}
BENCHMARK(BM_JsonWrite)->Unit(benchmark::kMicrosecond);

void BM_JsonWriteTree(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(save_json_tree::write(f.record));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.json.size()));
}
BENCHMARK(BM_JsonWriteTree)->Unit(benchmark::kMicrosecond);

void BM_JsonRead(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(DBPlayerJson::read(f.json));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.json.size()));
}
BENCHMARK(BM_JsonRead)->Unit(benchmark::kMicrosecond);

void BM_CipherEncode(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state)
    benchmark::DoNotOptimize(Crypto::aesEncode(f.json, GameConst::GameUrlKey1, GameConst::GameUrlIv));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.json.size()));
}
BENCHMARK(BM_CipherEncode)->Unit(benchmark::kMicrosecond);

void BM_CipherDecode(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state)
    benchmark::DoNotOptimize(Crypto::aesDecode(f.value, GameConst::GameUrlKey1, GameConst::GameUrlIv));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.value.size()));
}
BENCHMARK(BM_CipherDecode)->Unit(benchmark::kMicrosecond);

// Temporary file, fsync, rename, backup link: the disk's sync time dominates.
void BM_StoreWrite(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state)
    benchmark::DoNotOptimize(eng::Platform::saveStore().write(GameConst::SavePath, f.value));
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond);

void BM_StoreRead(benchmark::State& state) {
  fixture();
  for (auto _ : state) benchmark::DoNotOptimize(eng::Platform::saveStore().load(GameConst::SavePath));
}
BENCHMARK(BM_StoreRead)->Unit(benchmark::kMicrosecond);

// The save request alone (the record's snapshot handed to the writer thread);
// the writer's own work is BM_SaveWrite.
void BM_SaveRequest(benchmark::State& state) {
  fixture();
  DataManager& dm = DataManager::Instance();
  for (auto _ : state) benchmark::DoNotOptimize(dm.save());
  dm.flushSaves();
}
BENCHMARK(BM_SaveRequest)->Unit(benchmark::kMicrosecond);

void BM_WholeLoad(benchmark::State& state) {
  fixture();
  DataManager& dm = DataManager::Instance();
  for (auto _ : state) {
    dm.load();
    benchmark::DoNotOptimize(dm.player->coin);
  }
}
BENCHMARK(BM_WholeLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
