#pragma once
// Arbitrary-precision signed integers (GMP) and the conversions the game needs.
// Every conversion to a fixed-width integer saturates instead of wrapping.
#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

using BigInt = mpz_class;

// Parses an optional sign followed by decimal digits; anything else is nullopt.
std::optional<BigInt> parseBigInt(std::string_view text);
// Like parseBigInt, but a malformed text reads as 0.
BigInt bigFromString(std::string_view text);
std::string bigToString(const BigInt& value);

// Truncates toward zero; NaN reads as 0 and infinities saturate at +/- 2^1024.
BigInt bigFromDouble(double value);
double bigToDouble(const BigInt& value);

int32_t saturateToInt32(const BigInt& value);
int64_t saturateToInt64(const BigInt& value);
// Truncating float/double to integer with saturation (NaN gives 0).
int32_t saturateToInt32(double value);
int64_t saturateToInt64(double value);

static_assert(sizeof(long) == 8, "BigInt conversions assume an LP64 platform");
inline BigInt bigFromInt64(int64_t v) { return BigInt(static_cast<long>(v)); }

}  // namespace eng
