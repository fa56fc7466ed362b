#include "engine/core/object_arena.hpp"

#include <sys/mman.h>

#include <array>
#include <cstdint>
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

constexpr std::size_t kStep = 64;
constexpr std::size_t kLargest = 4096;                // larger objects are few: the ordinary heap
constexpr std::size_t kBlock = std::size_t(2) << 20;  // one huge page

struct FreeCell {
  FreeCell* next;
};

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
  if (kBlocksOn && size > 0 && size <= kLargest) return arena().take(cellClass(size));
  return ::operator new(size, std::align_val_t(kStep));
}

void arenaFree(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (kBlocksOn && size > 0 && size <= kLargest) {
    arena().give(p, cellClass(size));
    return;
  }
  ::operator delete(p, std::align_val_t(kStep));
}

}  // namespace eng::detail
