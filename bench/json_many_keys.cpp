// Objects of many keys: the project's reader against simdjson's bare parse of
// the same text. Each benchmark reports ratio_to_bare_parse, the reader's time
// over the bare parse's, measured side by side in the same iterations.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/json_value.hpp"
#include "game/player/db_json.hpp"
#include "support/std_hash_collisions.hpp"

namespace {

std::string manyKeys(int keys) {
  std::string text = "{";
  for (int i = 0; i < keys; ++i) {
    if (i) text += ',';
    text += "\"later_field_" + std::to_string(i) + "\":" + std::to_string(i);
  }
  return text + "}";
}

// The mid-game slot's record with `keys` keys of a later version added.
std::string slotWithKeys(const std::vector<std::string>& keys);

std::string slotWithManyKeys(int keys) {
  std::ifstream in(std::string(GLIMMER_SOURCE_DIR) + "/tests/fixtures/save_corpus/1.0.0/mid_game.json");
  std::stringstream ss;
  ss << in.rdbuf();
  std::string record = ss.str();
  if (record.size() < 2 || record.back() != '}') {
    std::fprintf(stderr, "the corpus slot is missing\n");
    std::exit(1);
  }
  record.pop_back();
  for (int i = 0; i < keys; ++i) record += ",\"later_field_" + std::to_string(i) + "\":" + std::to_string(i);
  return record + "}";
}

// `count` keys of 16 bytes that all hash alike under the standard library's
// unseeded hash. Written as JSON string bodies.
std::vector<std::string> collidingKeys(size_t count) {
  const std::vector<std::string> raw = test_keys::stdHashCollidingKeys(count);
  if (raw.empty()) {
    std::fprintf(stderr, "the standard library's hash is not the one these keys were made for\n");
    std::exit(1);
  }
  std::vector<std::string> out;
  for (const std::string& key : raw) out.push_back(test_keys::jsonStringBody(key));
  return out;
}

// As many ordinary keys of the same length.
std::vector<std::string> ordinaryKeys(size_t count) {
  std::vector<std::string> out;
  for (size_t i = 0; i < count; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "ordinary_k%06zu", i);
    out.push_back(key);
  }
  return out;
}

template <class Read>
void againstBareParse(benchmark::State& state, const std::string& text, Read read) {
  simdjson::dom::parser bare;
  double readSeconds = 0, bareSeconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    simdjson::dom::element root;
    if (bare.parse(text).get(root)) state.SkipWithError("bare parse failed");
    benchmark::DoNotOptimize(root);
    auto t1 = std::chrono::steady_clock::now();
    read();
    auto t2 = std::chrono::steady_clock::now();
    bareSeconds += std::chrono::duration<double>(t1 - t0).count();
    readSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  state.counters["ratio_to_bare_parse"] = bareSeconds > 0 ? readSeconds / bareSeconds : 0;
  state.counters["bare_parse_ms"] = 1000 * bareSeconds / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// A reply of many keys, parsed and looked up as a reader does: a few keys
// that are there and one that is not.
void BM_ObjectOfManyKeys(benchmark::State& state) {
  const std::string text = manyKeys(static_cast<int>(state.range(0)));
  eng::JsonDocument doc;
  againstBareParse(state, text, [&] {
    if (!doc.parse(text)) std::abort();
    const eng::JsonValue root = doc.root();
    benchmark::DoNotOptimize(root.find("later_field_0"));
    benchmark::DoNotOptimize(root.find("later_field_7"));
    benchmark::DoNotOptimize(root.find("code"));
  });
}
BENCHMARK(BM_ObjectOfManyKeys)->Arg(1000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A slot of a later version holding 200 000 keys this one does not know:
// the whole record read, every unknown key kept.
void BM_SlotOfManyUnknownKeys(benchmark::State& state) {
  const std::string text = slotWithManyKeys(static_cast<int>(state.range(0)));
  againstBareParse(state, text, [&] {
    auto record = DBPlayerJson::read(text, nullptr, DBPlayerJson::Fields::EverySaveField);
    if (!record) std::abort();
    benchmark::DoNotOptimize(record);
  });
}
BENCHMARK(BM_SlotOfManyUnknownKeys)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A slot with 30 000 later keys that collide for the unseeded hash, against
// one with as many ordinary keys: the reader's index and the record's kept
// fields are keyed per process, so both read in the same time.
void slotOfLaterKeys(benchmark::State& state, const std::vector<std::string>& keys) {
  const std::string text = slotWithKeys(keys);
  againstBareParse(state, text, [&] {
    auto record = DBPlayerJson::read(text, nullptr, DBPlayerJson::Fields::EverySaveField);
    if (!record || record->later_fields.members.size() != keys.size()) std::abort();
    benchmark::DoNotOptimize(record);
  });
}
void BM_SlotOfCollidingKeys(benchmark::State& state) {
  slotOfLaterKeys(state, collidingKeys(static_cast<size_t>(state.range(0))));
}
void BM_SlotOfOrdinaryKeys(benchmark::State& state) {
  slotOfLaterKeys(state, ordinaryKeys(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_SlotOfCollidingKeys)->Arg(30000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlotOfOrdinaryKeys)->Arg(30000)->UseManualTime()->Unit(benchmark::kMillisecond);

std::string slotWithKeys(const std::vector<std::string>& keys) {
  std::string record = slotWithManyKeys(0);
  record.pop_back();
  for (size_t i = 0; i < keys.size(); ++i) record += ",\"" + keys[i] + "\":" + std::to_string(i);
  return record + "}";
}

}  // namespace
