/*
 * Produces repeatable random numbers from a shared generator and from named streams beside it.
 * Random::get() answers with the shared source unless a Use has put another in its place. Seeding
 * the shared source raises a counter, and each stream compares its own copy of that counter when
 * it is next asked for, then reseeds itself if they differ. The globals here have no lock.
 */
#include "engine/core/random.hpp"

#include <algorithm>
#include <map>
#include <string>

namespace eng {
namespace {
// Advances x through the reference, which is why two calls in a row in seed() give two different
// state words.
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

namespace {
Random& shared() {
  static Random instance;
  return instance;
}
Random* g_current = nullptr;
// The shared source's seed, and how often it was seeded: a stream seeds
// itself again when the shared source has been.
uint64_t g_seed = 0;
uint64_t g_seeding = 0;
struct Stream {
  uint64_t seeding = UINT64_MAX;
  Random source;
};
// Map nodes do not move on insertion, so a reference returned by stream() stays good when further
// streams are added.
std::map<std::string, Stream, std::less<>>& streams() {
  static std::map<std::string, Stream, std::less<>> all;
  return all;
}
}  // namespace

Random& Random::get() { return g_current ? *g_current : shared(); }

Random& Random::stream(std::string_view name) {
  auto& all = streams();
  auto it = all.find(name);
  if (it == all.end()) it = all.emplace(std::string(name), Stream{}).first;
  Stream& s = it->second;
  // A new entry starts at UINT64_MAX, which differs from the counter's initial 0, so it is seeded
  // on first use even if the shared source never was.
  if (s.seeding != g_seeding) {
    // FNV-1a of the name, mixed into the seed.
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : name) h = (h ^ c) * 0x100000001B3ull;
    s.source.seed(g_seed ^ h);
    s.source.clearScript();
    s.seeding = g_seeding;
  }
  return s.source;
}

// Uses nest by remembering the source before them, so they must end in the reverse order of their
// creation.
Random::Use::Use(Random& source) : previous_(g_current) { g_current = &source; }
Random::Use::~Use() { g_current = previous_; }

void Random::seed(uint64_t seed) {
  if (this == &shared()) {
    g_seed = seed;
    ++g_seeding;
  }
  uint64_t x = seed;
  state_[0] = splitmix(x);
  state_[1] = splitmix(x);
  // From an all-zero state the generator would return zero forever.
  if (state_[0] == 0 && state_[1] == 0) state_[1] = 1;
}

// xorshift128+: small, fast and the same on every platform.
uint64_t Random::next() {
  uint64_t s1 = state_[0];
  const uint64_t s0 = state_[1];
  state_[0] = s0;
  s1 ^= s1 << 23;
  state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return state_[1] + s0;
}

int Random::rangeInt(int minInclusive, int maxExclusive) {
  if (!scripted_.empty()) {
    // The queued value is used up even when the range turns out empty.
    int v = scripted_.front();
    scripted_.pop_front();
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::clamp(v, minInclusive, maxExclusive - 1);
  }
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, since the distance between two ints can overflow an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling keeps the draw exactly uniform.
  uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  // For a span of 6 the limit is UINT64_MAX - 3, a multiple of 6; the four values from there up
  // are drawn again.
  uint64_t r;
  do {
    r = next();
  } while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
}

float Random::value01() {
  // 24 random bits map exactly onto floats in [0, 1].
  uint32_t bits = static_cast<uint32_t>(next() >> 40);
  return static_cast<float>(bits) / static_cast<float>(0xFFFFFF);
}

float Random::rangeFloat(float min, float max) { return min + (max - min) * value01(); }

void Random::script(std::initializer_list<int> values) {
  for (int v : values) scripted_.push_back(v);
}
void Random::scriptOne(int value) { scripted_.push_back(value); }
void Random::clearScript() { scripted_.clear(); }

}  // namespace eng
