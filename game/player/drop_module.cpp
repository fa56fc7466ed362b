#include "game/player/drop_module.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/db_packed.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"

namespace {
constexpr int kCurrencyItemType = 6;
// The data hub's player; null before the hub has made one.
PlyPlayer* hubPlayer() { return DataManager::Instance().player.get(); }
}  // namespace

std::vector<DropConfigElement> DropModule::preDrop(const std::vector<DropConfigElement>& dropConfigArray) {
  std::vector<DropConfigElement> resolved;
  resolved.reserve(dropConfigArray.size());
  for (const DropConfigElement& e : dropConfigArray) {
    // One roll per element, plain elements included, so that a scripted
    // random source lines up with the list.
    const int roll = CommonUtil::Random();
    if (e.groupArray.empty()) {
      resolved.push_back(DropConfigElement::copyEntry(e));
      continue;
    }
    for (const DropConfigElement& member : e.groupArray) {
      if (member.rate >= roll) {
        resolved.push_back(DropConfigElement::copyEntry(member));
        break;
      }
    }
  }
  return resolved;
}

void DropModule::doDrop(const std::vector<DropConfigElement>& dropConfigArray,
                        eng::OrderedMap<int, eng::BigInt>* finalDropArray, bool skipTips) {
  if (PlyPlayer* player = hubPlayer()) doDrop(*player, dropConfigArray, finalDropArray, skipTips);
}

void DropModule::dropOne(int type, int id, const eng::BigInt& count) {
  if (PlyPlayer* player = hubPlayer()) dropOne(*player, type, id, count);
}

void DropModule::doDrop(PlyPlayer& player, const std::vector<DropConfigElement>& dropConfigArray,
                        eng::OrderedMap<int, eng::BigInt>* finalDropArray, bool skipTips) {
  const MasterManager& master = MasterManager::Instance();
  for (const DropConfigElement& e : preDrop(dropConfigArray)) {
    if (e.type == 1) {
      const MstItem* item = master.getItem(e.model_id);
      if (!item) continue;
      if (item->type != kCurrencyItemType) {
        player.addItem(e.model_id, e.count);
      } else if (e.model_id == 6000) {
        player.addDiamond(e.count);
      } else if (e.model_id == 6003) {
        player.addExp(e.count);
      } else if (e.model_id == 6001) {
        player.addCoin(e.count);
      }
      if (finalDropArray) (*finalDropArray)[e.model_id] += e.count;
      if (!skipTips) NoticeManager::Instance().addGainItemMessage(e.model_id, e.count);
    } else if (e.type == 2) {
      player.dropEquip(e.model_id, e.count);
    }
  }
}

void DropModule::dropOne(PlyPlayer& player, int type, int id, const eng::BigInt& count) {
  doDrop(player, {DropConfigElement(type, id, count)}, nullptr, false);
}

namespace {

// Calls run one at a time before the rest go by their sums: by then their
// toasts have filled the toast queue, where each further gain of an item
// only adds to that item's toast, so one toast of the sum reads the same.
constexpr int kCallsOneByOne = 200;

// The largest number a save holds: kMaxBigDigits nines.
const eng::BigInt& saveLimit() {
  static const eng::BigInt limit = [] {
    eng::BigInt ten = 10, out;
    mpz_pow_ui(out.get_mpz_t(), ten.get_mpz_t(), db_packed::kMaxBigDigits);
    return eng::BigInt(out - 1);
  }();
  return limit;
}

// What may still be added to `held` before it reaches the save's limit.
eng::BigInt upToLimit(const eng::BigInt& held, const eng::BigInt& add) {
  if (add <= 0) return add;
  const eng::BigInt room = saveLimit() - held;
  if (room <= 0) return 0;
  return add < room ? add : room;
}

// Trials up to which libstdc++'s binomial sampler is used as it is. Its
// rejection test compares lgamma() sums of the order of n ln n against a
// value near 1, and their rounding grows with n: at 2^40 trials it is some
// 2^-8, by 2^50 the draws come out with half the variance they should have
// (p = 1/2), and from 2^58 a draw takes from a tenth of a second to many
// seconds and lands tens of deviations off its mean.
constexpr int64_t kExactTrials = int64_t{1} << 40;

// How many of n trials with chance `weight / of` succeed: exactly by the
// binomial distribution up to kExactTrials, beyond by its normal
// approximation (a mean of more than 10^8 there), drawn so that its mean is
// exactly n * weight / of: the quotient, one more with the chance of the
// remainder, and a deviation of either sign alike. Any n takes the same few
// steps.
eng::BigInt drawBinomial(const eng::BigInt& n, int64_t weight, int64_t of, std::mt19937_64& engine) {
  if (n <= 0 || weight <= 0) return 0;
  if (weight >= of) return n;
  if (n <= kExactTrials) {
    const double p = static_cast<double>(weight) / static_cast<double>(of);
    std::binomial_distribution<int64_t> binomial(eng::saturateToInt64(n), p);
    return eng::bigFromInt64(binomial(engine));
  }
  const eng::BigInt bigOf = eng::bigFromInt64(of);
  const eng::BigInt scaled = n * weight;
  eng::BigInt k = scaled / bigOf;
  const int64_t remainder = eng::saturateToInt64(eng::BigInt(scaled - k * bigOf));
  if (std::uniform_int_distribution<int64_t>(0, of - 1)(engine) < remainder) k += 1;
  // The deviation: |z| times the standard deviation sqrt(n w (of - w)) / of,
  // with z in fixed point (2^32) so that the product is exact in big numbers.
  constexpr int kFixedBits = 32;
  eng::BigInt root;
  const eng::BigInt variance = scaled * (of - weight);
  mpz_sqrt(root.get_mpz_t(), variance.get_mpz_t());
  const double z = std::abs(std::normal_distribution<double>(0.0, 1.0)(engine));
  const auto fixed = static_cast<int64_t>(std::ldexp(std::min(z, 64.0), kFixedBits));
  eng::BigInt deviation = root * fixed;
  deviation /= bigOf;
  deviation >>= kFixedBits;
  if (engine() & 1) {
    k += deviation;
  } else {
    k -= deviation;
  }
  if (k < 0) k = 0;
  if (k > n) k = n;
  return k;
}

// `calls` addExp(each) calls: each raises at most one level, so only the
// calls that level up run one by one; those between them add up.
void addExpTimes(PlyPlayer& player, const eng::BigInt& each, eng::BigInt calls) {
  while (calls > 0) {
    const MstLevel* row = MasterManager::Instance().getLevel(player.level);
    if (!row) break;  // past the table's end no call levels up
    if (player.exp + each >= row->need_exp) {
      player.addExp(each);
      calls -= 1;
      continue;
    }
    if (each <= 0) break;  // never reaches the need
    // The calls that still leave the need unreached.
    const eng::BigInt before = (row->need_exp - player.exp + each - 1) / each - 1;
    if (before >= calls) break;
    player.exp += each * before;
    calls -= before;
  }
  if (calls > 0) player.exp += upToLimit(player.exp, each * calls);
}

}  // namespace

void DropModule::doDropTimes(PlyPlayer& player, const std::vector<DropConfigElement>& dropConfigArray,
                             const eng::BigInt& times) {
  eng::BigInt rest = times;
  for (int i = 0; i < kCallsOneByOne && rest > 0; ++i, rest -= 1)
    doDrop(player, dropConfigArray, nullptr, false);
  if (rest <= 0) return;

  // Each entry as (entry, how many of the calls grant it).
  std::vector<std::pair<const DropConfigElement*, eng::BigInt>> granted;
  uint64_t seed = static_cast<uint64_t>(CommonUtil::Random(0, INT32_MAX));
  seed = (seed << 31) ^ static_cast<uint64_t>(CommonUtil::Random(0, INT32_MAX));
  std::mt19937_64 engine(seed);
  for (const DropConfigElement& e : dropConfigArray) {
    if (e.groupArray.empty()) {
      granted.emplace_back(&e, rest);
      continue;
    }
    // A roll of 1..10000 picks the first member whose rate reaches it: each
    // member takes the rolls above the members before it, up to its rate.
    eng::BigInt left = rest;
    int64_t covered = 0, weightLeft = 10000;
    for (const DropConfigElement& member : e.groupArray) {
      const int64_t top = std::clamp<int64_t>(member.rate, 0, 10000);
      const int64_t weight = std::max<int64_t>(0, top - covered);
      covered = std::max(covered, top);
      if (weight == 0) continue;
      const eng::BigInt k = drawBinomial(left, weight, weightLeft, engine);
      weightLeft -= weight;
      left -= k;
      if (k > 0) granted.emplace_back(&member, k);
    }
  }

  const MasterManager& master = MasterManager::Instance();
  for (const auto& [e, calls] : granted) {
    const eng::BigInt total = e->count * calls;
    if (e->type == 2) {
      player.dropEquip(e->model_id, total);
      continue;
    }
    if (e->type != 1) continue;
    const MstItem* item = master.getItem(e->model_id);
    if (!item) continue;
    if (item->type != kCurrencyItemType) {
      player.addItem(e->model_id, upToLimit(player.getItemCount(e->model_id), total));
    } else if (e->model_id == 6000) {
      player.addDiamond(upToLimit(player.diamond, total));
    } else if (e->model_id == 6003) {
      addExpTimes(player, e->count, calls);
    } else if (e->model_id == 6001) {
      player.addCoin(upToLimit(player.coin, total));
    }
    NoticeManager::Instance().addGainItemMessage(e->model_id, total);
  }
}
