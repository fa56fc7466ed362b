/*
 * Turns text into a 64-bit hash that depends on a 16-byte key fixed for the life of the process.
 * The first keyedHash call draws the key; each call seeds four state words from it, absorbs the
 * text in 8-byte words and folds the state into one value. A hash means nothing to another run, so
 * it must not be saved.
 */
#include "engine/core/keyed_hash.hpp"

#include <sys/random.h>

#include <chrono>
#include <cstring>

namespace eng {
namespace {

struct Key {
  uint64_t k0, k1;
};

Key drawKey() {
  Key key{};
  unsigned char bytes[16];
  size_t got = 0;
  while (got < sizeof bytes) {
    // A call may return fewer bytes than asked for, so the next one continues at offset got; an
    // error leaves the loop for the fallback below.
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (got < sizeof bytes) {
    // No entropy source answered: the clock and an address still make the
    // key unknown ahead of the run.
    const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto where = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&key));
    key.k0 = now * 0x9E3779B97F4A7C15ull ^ where;
    key.k1 = where * 0xBF58476D1CE4E5B9ull ^ (now >> 7);
    return key;
  }
  std::memcpy(&key.k0, bytes, 8);
  std::memcpy(&key.k1, bytes + 8, 8);
  return key;
}

const Key& processKey() {
  static const Key key = drawKey();
  return key;
}

inline uint64_t rotl(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct State {
  uint64_t v0, v1, v2, v3;
  void round() {
    v0 += v1;
    v1 = rotl(v1, 13);
    v1 ^= v0;
    v0 = rotl(v0, 32);
    v2 += v3;
    v3 = rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl(v1, 17);
    v1 ^= v2;
    v2 = rotl(v2, 32);
  }
  void absorb(uint64_t m) {
    v3 ^= m;
    round();
    v0 ^= m;
  }
};

}  // namespace

uint64_t keyedHash(std::string_view text) {
  const Key& key = processKey();
  State s{key.k0 ^ 0x736f6d6570736575ull, key.k1 ^ 0x646f72616e646f6dull, key.k0 ^ 0x6c7967656e657261ull,
          key.k1 ^ 0x7465646279746573ull};
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  const size_t whole = n & ~size_t{7};
  for (size_t i = 0; i < whole; i += 8) {
    uint64_t m;
    std::memcpy(&m, p + i, 8);
    s.absorb(m);
  }
  // The last word carries the length modulo 256 in its top byte and the 0 to 7 left-over bytes
  // below it: "abc" gives 0x0300000000636261.
  uint64_t last = static_cast<uint64_t>(n) << 56;
  for (size_t i = whole; i < n; ++i) last |= uint64_t{p[i]} << (8 * (i - whole));
  s.absorb(last);
  s.v2 ^= 0xff;
  s.round();
  s.round();
  s.round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace eng
