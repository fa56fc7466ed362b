#include "engine/core/object_arena.hpp"

#include <sys/mman.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>

// Sanitized builds take the ordinary heap: ASan then still catches a use
// after free of a scene object, and TSan sees every allocation.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define GLIMMER_ARENA_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define GLIMMER_ARENA_OFF 1
#endif
#endif

namespace eng::detail {

namespace {

#ifdef GLIMMER_ARENA_OFF
constexpr bool kBlocksOn = false;
#else
constexpr bool kBlocksOn = true;
#endif

constexpr std::size_t kStep = kArenaCellStep;
constexpr std::size_t kLargest = kArenaLargestCell;  // larger objects are few: the ordinary heap
constexpr std::size_t kBlock = std::size_t(2) << 20;  // one huge page

struct FreeCell {
  FreeCell* next;
};

// Relaxed counts: each is one object's own make or free; readers want a
// figure, not an order between threads.
struct Counts {
  std::array<std::atomic<std::uint64_t>, kLargest / kStep + 1> inUse{};
  std::atomic<std::uint64_t> large{0};
  std::atomic<std::uint64_t> blocks{0};
};

Counts& counts() {
  static Counts* c = new Counts;  // never destroyed, like the arena
  return *c;
}

struct Arena {
  std::mutex lock;  // objects are made on the main thread, but a loader thread may make some
  std::array<FreeCell*, kLargest / kStep + 1> free{};
  char* next = nullptr;
  char* end = nullptr;

  void* take(std::size_t cls) {
    std::lock_guard<std::mutex> hold(lock);
    if (FreeCell* c = free[cls]) {
      free[cls] = c->next;
      return c;
    }
    const std::size_t bytes = cls * kStep;
    if (static_cast<std::size_t>(end - next) < bytes) {
      void* block = std::aligned_alloc(kBlock, kBlock);
      if (!block) throw std::bad_alloc();
      counts().blocks.fetch_add(1, std::memory_order_relaxed);
      // Touched before the advice, the block starts on small pages and the
      // kernel joins it into a huge page later, in the background: a huge
      // page at the first touch is zeroed whole there and then, and may wait
      // for memory to be compacted (0.3 ms, at times over 10 ms, at start-up).
      static_cast<volatile char*>(block)[0] = 0;
      madvise(block, kBlock, MADV_HUGEPAGE);  // advice only: fine if the kernel says no
      // What was left of the old block is too small for this cell, not lost
      // for good: it stays unused.
      next = static_cast<char*>(block);
      end = next + kBlock;
    }
    void* p = next;
    next += bytes;
    return p;
  }

  void give(void* p, std::size_t cls) {
    std::lock_guard<std::mutex> hold(lock);
    auto* c = static_cast<FreeCell*>(p);
    c->next = free[cls];
    free[cls] = c;
  }
};

// Never destroyed: objects freed during static destruction still find it.
Arena& arena() {
  static Arena* a = new Arena;
  return *a;
}

std::size_t cellClass(std::size_t size) { return (size + kStep - 1) / kStep; }

}  // namespace

void* arenaAllocate(std::size_t size) {
  const bool cell = size > 0 && size <= kLargest;
  void* p = kBlocksOn && cell ? arena().take(cellClass(size)) : ::operator new(size, std::align_val_t(kStep));
  auto& n = cell ? counts().inUse[cellClass(size)] : counts().large;
  n.fetch_add(1, std::memory_order_relaxed);
  return p;
}

void arenaFree(void* p, std::size_t size) noexcept {
  if (!p) return;
  const bool cell = size > 0 && size <= kLargest;
  auto& n = cell ? counts().inUse[cellClass(size)] : counts().large;
  n.fetch_sub(1, std::memory_order_relaxed);
  if (kBlocksOn && cell) {
    arena().give(p, cellClass(size));
    return;
  }
  ::operator delete(p, std::align_val_t(kStep));
}

}  // namespace eng::detail

namespace eng {

std::uint64_t ArenaUsage::cells() const {
  std::uint64_t n = 0;
  for (std::uint64_t c : cellsInUse) n += c;
  return n;
}

std::uint64_t ArenaUsage::bytesInCells() const {
  std::uint64_t n = 0;
  for (std::size_t c = 1; c < cellsInUse.size(); ++c) n += cellsInUse[c] * c * kArenaCellStep;
  return n;
}

std::string ArenaUsage::describe() const {
  std::string out;
  for (std::size_t c = 1; c < cellsInUse.size(); ++c) {
    if (!cellsInUse[c]) continue;
    if (!out.empty()) out += ", ";
    out += std::to_string(c * kArenaCellStep) + " B x " + std::to_string(cellsInUse[c]);
  }
  if (largeInUse) out += (out.empty() ? "" : ", ") + std::string("heap x ") + std::to_string(largeInUse);
  return out.empty() ? "none" : out;
}

ArenaUsage arenaUsage() {
  ArenaUsage u;
  auto& c = detail::counts();
  for (std::size_t i = 0; i < u.cellsInUse.size(); ++i) u.cellsInUse[i] = c.inUse[i].load(std::memory_order_relaxed);
  u.largeInUse = c.large.load(std::memory_order_relaxed);
  u.blocks = c.blocks.load(std::memory_order_relaxed);
  return u;
}

void reportArenaCellsAtExit() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::atexit([] {
      const ArenaUsage u = arenaUsage();
      if (u.cells() + u.largeInUse == 0) return;
      std::fprintf(stderr, "object blocks at exit: %llu objects never freed (%s)\n",
                   static_cast<unsigned long long>(u.cells() + u.largeInUse), u.describe().c_str());
    });
  });
}

}  // namespace eng
