// The object blocks: every size gets a cell of its own that no other live
// object shares, aligned to a cache line, also when freed cells are made
// again. Sanitized builds bypass the blocks (the heap then
// checks what this test checks), so the test means most in ordinary builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/object_arena.hpp"
#include "engine/core/scene_object.hpp"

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

// The counts follow every make and free by size class, in every build.
TEST(ObjectArena, CountsCellsInUseBySizeClass) {
  const eng::ArenaUsage before = eng::arenaUsage();
  struct Made {
    size_t size;
    size_t cls;  // its class, 0 for the heap
  };
  const Made made[] = {{1, 1}, {64, 1}, {65, 2}, {640, 10}, {4096, 64}, {4097, 0}, {9000, 0}};
  std::vector<void*> live;
  for (const Made& m : made) live.push_back(eng::detail::arenaAllocate(m.size));
  eng::ArenaUsage now = eng::arenaUsage();
  EXPECT_EQ(now.cellsInUse[1], before.cellsInUse[1] + 2);
  EXPECT_EQ(now.cellsInUse[2], before.cellsInUse[2] + 1);
  EXPECT_EQ(now.cellsInUse[10], before.cellsInUse[10] + 1);
  EXPECT_EQ(now.cellsInUse[64], before.cellsInUse[64] + 1);
  EXPECT_EQ(now.largeInUse, before.largeInUse + 2);
  EXPECT_EQ(now.cells(), before.cells() + 5);
  EXPECT_EQ(now.bytesInCells(), before.bytesInCells() + 64 * 2 + 128 + 640 + 4096);
  EXPECT_NE(now.describe().find("640 B x "), std::string::npos) << now.describe();
  for (size_t i = 0; i < live.size(); ++i) eng::detail::arenaFree(live[i], made[i].size);
  now = eng::arenaUsage();
  EXPECT_EQ(now.cellsInUse, before.cellsInUse);
  EXPECT_EQ(now.largeInUse, before.largeInUse);
}

// Scene objects and their components go back to the blocks when their
// destruction is done at the end of the frame.
TEST(ObjectArena, DestroyedSceneObjectsGiveTheirCellsBack) {
  eng::Engine::get().reset();
  auto round = [] {
    eng::SceneObject* root = eng::SceneObject::create("Root");
    for (int i = 0; i < 100; ++i) eng::SceneObject::create("Child" + std::to_string(i), root);
    EXPECT_GE(eng::arenaUsage().cells(), 101u);
    eng::SceneObject::destroy(root);
    eng::Engine::get().runFrame(1.0f / 60);
  };
  round();  // the scene's own lists reach their size
  const eng::ArenaUsage before = eng::arenaUsage();
  for (int i = 0; i < 3; ++i) round();
  EXPECT_EQ(eng::arenaUsage().cellsInUse, before.cellsInUse) << eng::arenaUsage().describe();
  eng::Engine::get().reset();
}

}  // namespace
