// Objects of many keys: the project's reader against simdjson's bare parse of
// the same text. Each benchmark reports ratio_to_bare_parse, the reader's time
// over the bare parse's, measured side by side in the same iterations.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/resources/json_value.hpp"
#include "game/player/db_json.hpp"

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

}  // namespace
