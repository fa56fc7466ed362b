#pragma once
// The one random source. Everything that depends on chance goes through it so
// that a seeded headless run repeats exactly. Tests may script the next
// integer results.
#include <cstdint>
#include <cstddef>
#include <deque>
#include <initializer_list>

namespace eng {

class Random {
 public:
  static Random& get();

  void seed(uint64_t seed);
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the
  // range is empty. A scripted value is returned as it is (clamped into range).
  int rangeInt(int minInclusive, int maxExclusive);
  // Float in [min, max], both ends included.
  float rangeFloat(float min, float max);
  // Uniform float in [0, 1].
  float value01();

  // Queue values that the next rangeInt calls return before the generator.
  void script(std::initializer_list<int> values);
  void scriptOne(int value);
  void clearScript();
  size_t scriptedLeft() const { return scripted_.size(); }

 private:
  uint64_t next();
  uint64_t state_[2] = {0x9E3779B97F4A7C15ull, 0xD1B54A32D192ED03ull};
  std::deque<int> scripted_;
};

}  // namespace eng
