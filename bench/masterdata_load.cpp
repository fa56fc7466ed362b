// Start-up cost of the master data: all 47 configuration files of the real
// data set, parsed and turned into records. Bytes per second are over the
// JSON text.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <map>
#include <memory>
#include <string>

#include "engine/log/log.hpp"
#include "engine/resources/json_value.hpp"
#include "game/masterdata/config_source.hpp"
#include "game/masterdata/master_manager.hpp"

namespace {

// Reads every file once through the registry's own loader, remembering them.
std::map<std::string, std::string>& dataSet() {
  static std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> out;
    setConfigAssetsRoot(std::string(GLIMMER_SOURCE_DIR) + "/assets");
    MasterManager mm;
    mm.load([&out](const std::string& path, std::string& text) {
      if (!readConfigText(path, text)) return false;
      out[path] = text;
      return true;
    });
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
