// 全部使用 on a stack of packets: one usePacketItem of the whole stack, on the
// real data set and the late-count save fixture (whose bag holds some 10^18
// of every packet). A frame is 16.7 ms; a press must end well within it.
//   BM_UseAllRandomPackets/ID/C  a random packet; C picks the count: 0 the
//                                fixture's own stack, 1 2^61+200, 2 2^62+200,
//                                3 9.2*10^18, 4 10^999 (the holdings' limit)
//   BM_UseAllPackets/ID          a packet of a fixed list, 10^999 of it
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/big_int.hpp"
#include "engine/log/log.hpp"
#include "game/masterdata/config_source.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/game_clock.hpp"

namespace {

eng::BigInt power(unsigned base, unsigned exponent) {
  eng::BigInt out, b = base;
  mpz_pow_ui(out.get_mpz_t(), b.get_mpz_t(), exponent);
  return out;
}

// The late-count fixture's player on the real tables; null (and the state
// skipped) where either does not load.
PlyPlayer* latePlayer(benchmark::State& state) {
  eng::Log::setStderrEnabled(false);
  gameClockState().setServerTime(1'797'000'000);
  setConfigAssetsRoot(std::string(GLIMMER_SOURCE_DIR) + "/assets");
  std::string error;
  if (MasterManager::Instance().MstItemDict.empty() &&
      !MasterManager::Instance().load(&readConfigText, &error)) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  std::ifstream in(std::string(GLIMMER_SOURCE_DIR) + "/tests/fixtures/saves/late_counts.json",
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!DataManager::Instance().loadFromJson(text.str(), &error)) {
    state.SkipWithError(("the late-count fixture does not load: " + error).c_str());
    return nullptr;
  }
  return DataManager::Instance().player.get();
}

void useAll(benchmark::State& state, int id, const eng::BigInt& count) {
  PlyPlayer* player = latePlayer(state);
  if (!player) return;
  const eng::BigInt stack = count > 0 ? count : player->getItemCount(id);
  state.SetLabel(eng::bigToString(stack).substr(0, 24) + (stack >= power(10, 24) ? "..." : ""));
  for (auto _ : state) {
    state.PauseTiming();
    player->removeItem(id, player->getItemCount(id));
    player->addItem(id, stack);
    state.ResumeTiming();
    if (!player->usePacketItem(id, stack)) {
      state.SkipWithError("the packets did not open");
      return;
    }
  }
}

void BM_UseAllRandomPackets(benchmark::State& state) {
  const eng::BigInt counts[] = {0, power(2, 61) + 200, power(2, 62) + 200, eng::BigInt("9200000000000000000"),
                                power(10, 999)};
  useAll(state, static_cast<int>(state.range(0)), counts[state.range(1)]);
}
BENCHMARK(BM_UseAllRandomPackets)
    ->ArgsProduct({{5101, 5102, 5103}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond);

void BM_UseAllPackets(benchmark::State& state) {
  useAll(state, static_cast<int>(state.range(0)), power(10, 999));
}
BENCHMARK(BM_UseAllPackets)->DenseRange(5001, 5005)->Unit(benchmark::kMillisecond);

}  // namespace
