#pragma once
// The one random source. Everything that depends on chance goes through it so
// that a seeded headless run repeats exactly. Tests may script the next
// integer results.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string_view>

namespace eng {

class Random {
 public:
  // The source in use: the shared one, or the stream a Use has put in its place.
  static Random& get();
  // A stream of its own for one timer, seeded from the shared source's seed
  // and the name, so that what the timer draws leaves the shared sequence, and
  // with it a seeded run, alone whenever the timer falls due.
  static Random& stream(std::string_view name);

  // While alive, get() answers with the given stream.
  class Use {
   public:
    explicit Use(Random& source);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    Random* previous_;
  };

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
