// The battle's id-ordered object lists: removing a set of ids takes exactly
// those, in whatever order the ids come, and keeps the rest in id order.
#include "game/battle/id_array.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(IdArray, EraseIdsRemovesExactlyTheGivenIdsInAnyOrder) {
  struct Case {
    const char* name;
    std::vector<int64_t> erased;
    std::vector<int64_t> left;
  };
  const Case cases[] = {
      {"ascending", {3, 5}, {1, 2, 4, 6, 7}},
      {"descending", {5, 3}, {1, 2, 4, 6, 7}},
      {"first and last, last first", {7, 1}, {2, 3, 4, 5, 6}},
      {"repeated", {5, 5, 3, 3}, {1, 2, 4, 6, 7}},
      {"absent ones among them", {9, 2, 0, 6}, {1, 3, 4, 5, 7}},
      {"every one, shuffled", {4, 1, 7, 3, 6, 2, 5}, {}},
      {"none", {}, {1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    IdArray<int> a;
    for (int64_t id = 1; id <= 7; ++id) a[id] = std::make_shared<int>(static_cast<int>(id * 10));
    a.eraseIds(c.erased);
    std::vector<int64_t> left;
    for (const auto& [id, value] : a) {
      left.push_back(id);
      EXPECT_EQ(*value, id * 10) << c.name << ": id " << id << " kept its own object";
    }
    EXPECT_EQ(left, c.left) << c.name;
  }
}

}  // namespace
