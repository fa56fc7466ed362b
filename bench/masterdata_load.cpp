// Start-up cost of the master data: all 47 configuration files of the real
// data set, parsed and turned into records. Bytes per second are over the
// JSON text.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "engine/log/log.hpp"
#include "game/masterdata/config_source.hpp"
#include "game/masterdata/master_manager.hpp"

namespace {

// Reads every file once through the registry's own loader, remembering them.
std::map<std::string, std::string>& dataSet() {
  static std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> out;
    setConfigAssetsRoot(std::string(GLIMMER_SOURCE_DIR) + "/assets");
    MasterManager mm;
    mm.load([&out](const std::string& path) {
      auto text = loadConfigText(path);
      if (text) out[path] = *text;
      return text;
    });
    return out;
  }();
  return files;
}

int64_t totalBytes() {
  int64_t n = 0;
  for (const auto& [path, text] : dataSet()) n += static_cast<int64_t>(text.size());
  return n;
}

void BM_LoadAllConfigFromMemory(benchmark::State& state) {
  const auto& files = dataSet();
  ConfigTextSource source = [&files](const std::string& path) -> std::optional<std::string> {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  };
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

void BM_LoadAllConfigFromDisk(benchmark::State& state) {
  setConfigAssetsRoot(std::string(GLIMMER_SOURCE_DIR) + "/assets");
  for (auto _ : state) {
    MasterManager mm;
    if (!mm.load(&loadConfigText)) {
      state.SkipWithError("the data set does not load (see the error line)");
      break;
    }
    benchmark::DoNotOptimize(mm.MstMapDict.size());
  }
  state.SetBytesProcessed(state.iterations() * totalBytes());
}
BENCHMARK(BM_LoadAllConfigFromDisk)->Unit(benchmark::kMillisecond);

}  // namespace
