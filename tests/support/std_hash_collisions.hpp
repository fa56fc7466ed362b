#pragma once
// Keys of 16 bytes that all hash alike under the standard library's unseeded
// hash of texts (its 64-bit MurmurHash: each 8-byte block goes through an
// invertible mix, so a second block can be worked out that brings any first
// one back to the same state): what anyone can make offline against a table
// keyed with it. Empty when this standard library hashes otherwise.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace test_keys {

inline std::vector<std::string> stdHashCollidingKeys(size_t count) {
  constexpr uint64_t kMul = (uint64_t{0xc6a4a793} << 32) + 0x5bd1e995;
  uint64_t inverse = kMul;
  for (int i = 0; i < 6; ++i) inverse *= 2 - kMul * inverse;
  const auto shiftMix = [](uint64_t v) { return v ^ (v >> 47); };
  const auto mix = [&](uint64_t block) { return shiftMix(block * kMul) * kMul; };
  const auto unmix = [&](uint64_t mixed) { return shiftMix(mixed * inverse) * inverse; };
  const uint64_t start = 0xc70f6907ull ^ (16 * kMul);
  const uint64_t target = 0x0123456789abcdefull;
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
  std::vector<std::string> raw;
  for (uint64_t n = 0; raw.size() < count; ++n) {
    char first[8];
    for (int i = 0; i < 8; ++i) first[i] = kDigits[(n >> (6 * i)) & 63];
    uint64_t a;
    std::memcpy(&a, first, 8);
    const uint64_t afterFirst = (start ^ mix(a)) * kMul;
    const uint64_t b = unmix((target * inverse) ^ afterFirst);
    char second[8];
    std::memcpy(second, &b, 8);
    bool ascii = true;
    for (char c : second) ascii = ascii && static_cast<unsigned char>(c) < 0x80 && c != 0;
    if (ascii) raw.push_back(std::string(first, 8) + std::string(second, 8));
  }
  if (raw.empty()) return raw;
  const size_t hash = std::hash<std::string_view>{}(raw.front());
  for (const std::string& key : raw)
    if (std::hash<std::string_view>{}(key) != hash) return {};
  return raw;
}

// A key as the body of a JSON string (without its quotes).
inline std::string jsonStringBody(std::string_view key) {
  std::string body;
  for (char c : key) {
    if (c < 0x20 || c == '"' || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      body += escaped;
    } else {
      body += c;
    }
  }
  return body;
}

}  // namespace test_keys
