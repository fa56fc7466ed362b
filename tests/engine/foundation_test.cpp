/*
 * Checks four building blocks: integers of any size with their conversions, a map that keeps
 * insertion order, the seeded random source and the event bus. The map gets a short case by hand
 * and then a long random run beside a plain vector that must agree with it after each step. The
 * random source and the bus are shared objects reached through get(), so their tests seed or reset
 * them before use.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/core/big_int.hpp"
#include "engine/core/event_bus.hpp"
#include "engine/core/ordered_map.hpp"
#include "engine/core/random.hpp"

using namespace eng;

TEST(BigInt, ParsesAndSaturates) {
  EXPECT_EQ(bigToString(bigFromString("12345678901234567890123")), "12345678901234567890123");
  EXPECT_FALSE(parseBigInt("12a").has_value());
  EXPECT_FALSE(parseBigInt("").has_value());
  EXPECT_EQ(saturateToInt32(bigFromString("99999999999")), 2147483647);
  // The value lies below the 64-bit range, so it stops at the lowest int64 instead of wrapping
  // round.
  EXPECT_EQ(saturateToInt64(bigFromString("-99999999999999999999999")), INT64_MIN);
  EXPECT_EQ(bigFromDouble(-2.9), -2);
  // NaN has no integer value and a plain cast of it is undefined, so the conversion has to answer
  // 0 itself.
  EXPECT_EQ(saturateToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(OrderedMap, KeepsFirstInsertionOrderOnReplace) {
  OrderedMap<int, std::string> m;
  m.set(3, "c");
  m.set(1, "a");
  m.set(3, "C");
  std::vector<int> keys;
  for (auto& [k, v] : m) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<int>{3, 1}));
  EXPECT_EQ(*m.find(3), "C");
  // Erasing gives up the key's place: set again, 3 goes behind 1, whereas the replacement above
  // left it in front.
  m.erase(3);
  m.set(3, "x");
  keys.clear();
  for (auto& [k, v] : m) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<int>{1, 3}));
}

TEST(BigInt, FromDoubleTruncatesTowardZeroAcrossThe64BitEdge) {
  // The edge is 2^63: 9223372036854774784 is the last double below it, 9223372036854775808 is 2^63
  // itself and no longer fits an int64, while its negative still does.
  const double cases[] = {0.0,
                          -0.0,
                          0.5,
                          -0.5,
                          2.9,
                          -2.9,
                          5357.0,
                          1e15 + 0.5,
                          9007199254740993.0,
                          9223372036854774784.0,
                          -9223372036854774784.0,
                          9223372036854775808.0,
                          -9223372036854775808.0,
                          1.5e19,
                          -1.5e19,
                          1e300,
                          -1e300};
  for (double v : cases) {
    BigInt want;
    // GMP's own conversion, which truncates too, is the reference; it takes no NaN or infinity, so
    // the list has none.
    mpz_set_d(want.get_mpz_t(), v);
    EXPECT_EQ(bigFromDouble(v), want) << v;
  }
}

// Against a plain model, through the sizes where lookups move from walking
// the entries to the index and back: inserts, replacements, erases, clears,
// reserves and copies, with keys that collide in the low bits.
TEST(OrderedMap, AgreesWithAModelAcrossGrowthAndErase) {
  // The fixed seed gives the same steps on each run, so a step number in a failure can be reached
  // again.
  std::mt19937 rng(7);
  OrderedMap<int, int> m;
  std::vector<std::pair<int, int>> model;
  auto modelFind = [&model](int k) -> int* {
    for (auto& e : model)
      if (e.first == k) return &e.second;
    return nullptr;
  };
  auto check = [&](const OrderedMap<int, int>& map, int step) {
    // Sizes are compared first, so that model[i] below stays within the vector.
    ASSERT_EQ(map.size(), model.size()) << "step " << step;
    size_t i = 0;
    for (const auto& [k, v] : map) {
      ASSERT_EQ(k, model[i].first) << "step " << step;
      ASSERT_EQ(v, model[i].second) << "step " << step;
      ++i;
    }
    for (int probe = 0; probe < 8; ++probe) {
      // One of 96 keys from -4096 to 93184, all multiples of 1024; so few keys make both hits and
      // misses common.
      int k = static_cast<int>(rng() % 96) * 1024 - 4096;
      const int* want = modelFind(k);
      const int* got = map.find(k);
      ASSERT_EQ(got != nullptr, want != nullptr) << "step " << step << " key " << k;
      if (got) {
        ASSERT_EQ(*got, *want);
      }
      ASSERT_EQ(map.contains(k), want != nullptr);
    }
  };
  for (int step = 0; step < 6000; ++step) {
    int k = static_cast<int>(rng() % 96) * 1024 - 4096;
    // Of 100 values, 55 set, 10 add through operator[], 30 erase, 2 reserve, 1 clears and 2 copy.
    int op = static_cast<int>(rng() % 100);
    if (op < 55) {
      m.set(k, step);
      if (int* v = modelFind(k))
        *v = step;
      else
        model.emplace_back(k, step);
    } else if (op < 65) {
      // A missing key must start from 0, hence the 1 that the model stores.
      m[k] += 1;
      if (int* v = modelFind(k))
        *v += 1;
      else
        model.emplace_back(k, 1);
    } else if (op < 95) {
      bool had = modelFind(k) != nullptr;
      EXPECT_EQ(m.erase(k), had);
      std::erase_if(model, [k](const auto& e) { return e.first == k; });
    } else if (op < 97) {
      // The size asked for may be below the current one; the entries must stay as they are either
      // way.
      m.reserve(rng() % 200);
    } else if (op < 98) {
      m.clear();
      model.clear();
    } else {
      OrderedMap<int, int> copy = m;
      check(copy, step);
    }
    check(m, step);
  }
  OrderedMap<std::string, int> byName;
  for (int i = 0; i < 40; ++i) byName.set("key" + std::to_string(i), i);
  // The odd names remain and close up, so entry 0 is now key1.
  for (int i = 0; i < 40; i += 2) byName.erase("key" + std::to_string(i));
  ASSERT_EQ(byName.size(), 20u);
  EXPECT_EQ(byName.entryAt(0).first, "key1");
  EXPECT_EQ(byName.at("key39"), 39);
  EXPECT_FALSE(byName.contains("key38"));
}

TEST(Random, SeededRunsRepeatAndScriptWins) {
  auto& r = Random::get();
  r.seed(42);
  std::vector<int> a;
  for (int i = 0; i < 20; ++i) a.push_back(r.rangeInt(1, 10001));
  r.seed(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(r.rangeInt(1, 10001), a[i]);
  r.script({7, 99999});
  EXPECT_EQ(r.rangeInt(1, 10), 7);
  // The scripted 99999 is brought into the range as 9, not 10: the upper bound is left out.
  EXPECT_EQ(r.rangeInt(1, 10), 9);
  EXPECT_EQ(r.rangeInt(5, 5), 5);
}

TEST(EventBus, PermanentEventsSurviveDrop) {
  auto& bus = EventBus::get();
  bus.reset();
  int saves = 0, refreshes = 0;
  bus.markPermanent("Save");
  bus.addListener("Save", [&] { ++saves; });
  bus.addListener("Refresh", [&] { ++refreshes; });
  bus.dropNonPermanentListeners();
  bus.broadcast("Save");
  bus.broadcast("Refresh");
  bus.broadcast("Nobody");
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(refreshes, 0);
  // The listeners refer to this function's counters, so none may be called after it returns.
  bus.reset();
}
