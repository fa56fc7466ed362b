#include <gtest/gtest.h>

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
  EXPECT_EQ(saturateToInt64(bigFromString("-99999999999999999999999")), INT64_MIN);
  EXPECT_EQ(bigFromDouble(-2.9), -2);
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
  m.erase(3);
  m.set(3, "x");
  keys.clear();
  for (auto& [k, v] : m) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<int>{1, 3}));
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
  bus.reset();
}
