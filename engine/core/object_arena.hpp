#pragma once
// Where scene objects and components live: a few large blocks the kernel may
// back with huge pages, cut into cells of 64-byte steps, freed cells kept for
// the next object of their size. A battle draws and updates thousands of
// objects a frame; spread over the ordinary heap they span more pages than
// the address cache holds, and every miss walks the page tables. Objects
// made together (one template's copy) also end up side by side.
//
// Classes take part through ArenaAllocated, shared objects through
// std::allocate_shared with ArenaAllocator. Under AddressSanitizer and
// ThreadSanitizer every object goes to the ordinary heap.
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

namespace eng {

namespace detail {
void* arenaAllocate(std::size_t size);
void arenaFree(void* p, std::size_t size) noexcept;
}  // namespace detail

inline constexpr std::size_t kArenaCellStep = 64;
inline constexpr std::size_t kArenaLargestCell = 4096;

// What the blocks hold now. Counted in every build, also where the blocks
// are off and objects go to the heap, so that a test reads the same figures
// under the sanitizers.
struct ArenaUsage {
  // cellsInUse[c]: live objects in cells of c * kArenaCellStep bytes (c >= 1).
  std::array<std::uint64_t, kArenaLargestCell / kArenaCellStep + 1> cellsInUse{};
  std::uint64_t largeInUse = 0;  // objects past the largest cell, on the heap
  std::uint64_t blocks = 0;      // blocks taken from the system, never given back
  std::uint64_t cells() const;
  std::uint64_t bytesInCells() const;
  // "64 B x 12, 128 B x 3, heap x 1": the classes with live objects.
  std::string describe() const;
};
ArenaUsage arenaUsage();
// At exit, logs to stderr the objects still alive in the blocks (with their
// classes) if there are any. Test programs turn it on: what a test leaves
// behind shows up without a leak checker.
void reportArenaCellsAtExit();

// Cells are 64-byte aligned, so any alignment up to a cache line is met.
struct ArenaAllocated {
  static void* operator new(std::size_t size) { return detail::arenaAllocate(size); }
  static void* operator new(std::size_t size, std::align_val_t align) {
    if (static_cast<std::size_t>(align) > 64) return ::operator new(size, align);
    return detail::arenaAllocate(size);
  }
  static void operator delete(void* p, std::size_t size) noexcept { detail::arenaFree(p, size); }
  static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
    // The unsized form: clang offers the sized global one only with
    // -fsized-deallocation.
    if (static_cast<std::size_t>(align) > 64) return ::operator delete(p, align);
    detail::arenaFree(p, size);
  }
};

// For std::allocate_shared: the object and its count in one cell.
template <class T>
struct ArenaAllocator {
  using value_type = T;
  ArenaAllocator() = default;
  template <class U>
  ArenaAllocator(const ArenaAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= 64, "cells are aligned to 64 bytes");
    return static_cast<T*>(detail::arenaAllocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { detail::arenaFree(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const ArenaAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace eng
