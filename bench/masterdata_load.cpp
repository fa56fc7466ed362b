// Start-up cost of the master data: all 47 configuration files of the real
// data set, parsed and turned into records. Bytes per second are over the
// JSON text.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/resources/json_value.hpp"
#include "game/masterdata/config_source.hpp"
#include "game/masterdata/master_manager.hpp"

namespace {

// Reads every file once through the registry's own loader, remembering them.
// The loader reads on several threads at once: each read takes a slot of its
// own, and the map is made from the slots once the load is over.
std::map<std::string, std::string>& dataSet() {
  static std::map<std::string, std::string> files = [] {
    constexpr size_t kMostFiles = 256;
    std::vector<std::pair<std::string, std::string>> slots(kMostFiles);
    std::atomic<size_t> taken{0};
    setConfigAssetsRoot(std::string(GLIMMER_SOURCE_DIR) + "/assets");
    MasterManager mm;
    const bool loaded = mm.load([&](const std::string& path, std::string& text) {
      if (!readConfigText(path, text)) return false;
      const size_t slot = taken.fetch_add(1, std::memory_order_relaxed);
      if (slot >= slots.size()) return false;
      slots[slot] = {path, text};
      return true;
    });
    if (!loaded || taken.load() > slots.size()) {
      std::fprintf(stderr, "the data set does not load from %s/assets\n", GLIMMER_SOURCE_DIR);
      std::exit(1);
    }
    std::map<std::string, std::string> out;
    for (size_t i = 0; i < taken.load(); ++i) out.insert(std::move(slots[i]));
    return out;
  }();
  return files;
}

// Hands out the remembered texts, with the room past the end that the game's
// resource reader leaves for the parser, so that the load copies no text twice.
ConfigTextSource memorySource() {
  return [](const std::string& path, std::string& text) {
    const auto& files = dataSet();
    auto it = files.find(path);
    if (it == files.end()) return false;
    text.reserve(it->second.size() + eng::kJsonPadding);
    text.assign(it->second);
    return true;
  };
}

int64_t totalBytes() {
  int64_t n = 0;
  for (const auto& [path, text] : dataSet()) n += static_cast<int64_t>(text.size());
  return n;
}

void BM_LoadAllConfigFromMemory(benchmark::State& state) {
  const auto& files = dataSet();
  const ConfigTextSource source = memorySource();
  for (auto _ : state) {
    MasterManager mm;
    if (!mm.load(source)) {
      state.SkipWithError("the data set does not load (see the error line)");
      break;
    }
    benchmark::DoNotOptimize(mm.MstMapDict.size());
  }
  state.SetBytesProcessed(state.iterations() * totalBytes());
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["MB"] = static_cast<double>(totalBytes()) / 1e6;
}
BENCHMARK(BM_LoadAllConfigFromMemory)->Unit(benchmark::kMillisecond);

// The load alone: each iteration fills a fresh registry, and the previous
// registry's teardown happens outside the timed part.
void BM_LoadFromMemory(benchmark::State& state) {
  const ConfigTextSource source = memorySource();
  auto mm = std::make_unique<MasterManager>();
  for (auto _ : state) {
    state.PauseTiming();
    mm = std::make_unique<MasterManager>();
    state.ResumeTiming();
    if (!mm->load(source)) {
      state.SkipWithError("the data set does not load (see the error line)");
      break;
    }
    benchmark::DoNotOptimize(mm->MstMapDict.size());
  }
  state.SetBytesProcessed(state.iterations() * totalBytes());
}
BENCHMARK(BM_LoadFromMemory)->Unit(benchmark::kMillisecond);

// simdjson alone over the same texts, copied into its padded buffer as the
// loader's document does: the floor the load is measured against.
void BM_BareParse(benchmark::State& state) {
  const auto& files = dataSet();
  simdjson::dom::parser parser;
  for (auto _ : state) {
    for (const auto& [path, text] : files) {
      simdjson::dom::element root;
      if (parser.parse(text.data(), text.size(), true).get(root) != simdjson::SUCCESS) {
        state.SkipWithError("a file does not parse");
        return;
      }
      benchmark::DoNotOptimize(root);
    }
  }
  state.SetBytesProcessed(state.iterations() * totalBytes());
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

void BM_LoadAllConfigFromDisk(benchmark::State& state) {
  setConfigAssetsRoot(std::string(GLIMMER_SOURCE_DIR) + "/assets");
  for (auto _ : state) {
    MasterManager mm;
    if (!mm.load(&readConfigText)) {
      state.SkipWithError("the data set does not load (see the error line)");
      break;
    }
    benchmark::DoNotOptimize(mm.MstMapDict.size());
  }
  state.SetBytesProcessed(state.iterations() * totalBytes());
}
BENCHMARK(BM_LoadAllConfigFromDisk)->Unit(benchmark::kMillisecond);

}  // namespace
