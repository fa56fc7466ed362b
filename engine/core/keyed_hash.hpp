#pragma once
// A hash of texts keyed once per process (SipHash-1-3 over a random key drawn
// at the first use), for tables whose keys come from outside: with a fixed
// seed anyone can work out offline a set of keys that all land in one bucket,
// and then every insertion walks all the others.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace eng {

uint64_t keyedHash(std::string_view text);

struct KeyedTextHash {
  size_t operator()(std::string_view text) const { return static_cast<size_t>(keyedHash(text)); }
};

}  // namespace eng
