#include "engine/core/random.hpp"

#include <algorithm>

namespace eng {
namespace {
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

Random& Random::get() {
  static Random instance;
  return instance;
}

void Random::seed(uint64_t seed) {
  uint64_t x = seed;
  state_[0] = splitmix(x);
  state_[1] = splitmix(x);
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
    int v = scripted_.front();
    scripted_.pop_front();
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::clamp(v, minInclusive, maxExclusive - 1);
  }
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling keeps the draw exactly uniform.
  uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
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
