// The object blocks: every size gets a cell of its own that no other live
// object shares, aligned to a cache line, also when freed cells are made
// again. Sanitized builds bypass the blocks (the heap then
// checks what this test checks), so the test means most in ordinary builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/object_arena.hpp"

namespace {

struct Cell {
  unsigned char* p;
  size_t size;
};

TEST(ObjectArena, LiveObjectsOfEverySizeNeverShareBytes) {
  std::vector<Cell> cells;
  // Past the largest cell size too, where objects come from the heap.
  for (size_t size = 1; size <= 4200; size += (size < 300 ? 1 : 37)) {
    auto* p = static_cast<unsigned char*>(eng::detail::arenaAllocate(size));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u) << size;
    std::memset(p, static_cast<int>(cells.size() % 251), size);
    cells.push_back({p, size});
  }
  auto check = [&] {
    for (size_t i = 0; i < cells.size(); ++i)
      for (size_t b = 0; b < cells[i].size; ++b)
        ASSERT_EQ(cells[i].p[b], i % 251) << "object of " << cells[i].size << " bytes overwritten at byte " << b;
  };
  check();
  // Every other one freed and made again from the freed cells, in reverse.
  for (size_t i = 0; i < cells.size(); i += 2) eng::detail::arenaFree(cells[i].p, cells[i].size);
  for (size_t k = cells.size(); k-- > 0;) {
    if (k % 2) continue;
    cells[k].p = static_cast<unsigned char*>(eng::detail::arenaAllocate(cells[k].size));
    std::memset(cells[k].p, static_cast<int>(k % 251), cells[k].size);
  }
  check();
  for (const Cell& c : cells) eng::detail::arenaFree(c.p, c.size);
}

}  // namespace
