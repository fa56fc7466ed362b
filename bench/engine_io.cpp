// Save-store and preference writes (durable: fsync each time), save reads,
// URL encoding and a scripted HTTP round trip.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/platform/preference_store.hpp"
#include "engine/platform/save_store.hpp"

namespace {

// Times the durable stores, URL encoding and a scripted request, each benchmark building its own
// fixture before the timed loop. The three disk benchmarks work in a fresh directory that TempDir
// makes and deletes. It is declared before the store, so it is destroyed after it and the
// directory outlasts the store using it.
struct TempDir {
  std::string path;
  TempDir() {
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer.
    std::string t = (std::filesystem::temp_directory_path() / "glimmer-bench-XXXXXX").string();
    path = ::mkdtemp(t.data());
  }
  ~TempDir() {
    // With an error_code, a failed removal doesn't throw; an exception leaving a destructor would
    // end the process.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// About the size of a late-game save: Base64 text.
std::string saveText(size_t bytes) {
  static const char* b64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s(bytes, 'A');
  // 7919 leaves 47 modulo 64 and is odd, so the index visits all 64 characters before repeating:
  // 0, 47, 30, 13 gives "AveN".
  for (size_t i = 0; i < bytes; ++i) s[i] = b64[(i * 7919) % 64];
  return s;
}

void BM_SaveStoreWrite(benchmark::State& state) {
  TempDir dir;
  eng::SaveStore store(dir.path);
  const std::string text = saveText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(store.write("slot", text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SaveStoreWrite)->Arg(16 << 10)->Arg(256 << 10)->Unit(benchmark::kMicrosecond);

void BM_SaveStoreRead(benchmark::State& state) {
  TempDir dir;
  eng::SaveStore store(dir.path);
  store.write("slot", saveText(static_cast<size_t>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(store.read("slot"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SaveStoreRead)->Arg(16 << 10)->Arg(256 << 10)->Unit(benchmark::kMicrosecond);

void BM_PreferenceSet(benchmark::State& state) {
  TempDir dir;
  eng::PreferenceStore prefs(dir.path + "/prefs.json");
  for (int i = 0; i < 20; ++i) prefs.set("key" + std::to_string(i), "value");
  int n = 0;
  // The counter gives each call a new value, so no set repeats the one already stored.
  for (auto _ : state) benchmark::DoNotOptimize(prefs.set("counter", std::to_string(n++)));
}
BENCHMARK(BM_PreferenceSet)->Unit(benchmark::kMicrosecond);

void BM_UrlEncode(benchmark::State& state) {
  const std::string text = "token=5f0c2a1e-7d3b-4c55-9a40-0b1c2d3e4f50&name=灵剑 侠客&x=a+b/c";
  for (auto _ : state) benchmark::DoNotOptimize(eng::urlEncode(text));
}
BENCHMARK(BM_UrlEncode);

void BM_ScriptedRoundTrip(benchmark::State& state) {
  eng::ScriptedTransport t;
  t.reply("/api/time/", eng::ScriptedTransport::text("{\"time\":1800000000}"));
  size_t done = 0;
  for (auto _ : state) {
    eng::HttpRequest r;
    r.url = "http://127.0.0.1:8020/api/time/?token=x&";
    // The request is moved away here, so each iteration builds another and its cost is in the
    // timing.
    t.start(std::move(r), [&](const eng::HttpResult&) { ++done; });
    t.poll(1.0f / 60);
  }
  benchmark::DoNotOptimize(done);
}
BENCHMARK(BM_ScriptedRoundTrip);

}  // namespace
