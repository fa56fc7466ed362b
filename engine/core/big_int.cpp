/*
 * Converts GMP integers to and from decimal text, doubles and fixed-width integers. Parsing is
 * strict and reports failure, with bigFromString turning a failure into 0. Narrowing clamps to the
 * nearest limit of the target type, and NaN becomes 0. The functions share no state.
 */
#include "engine/core/big_int.hpp"

#include <cmath>
#include <limits>

namespace eng {

std::optional<BigInt> parseBigInt(std::string_view text) {
  if (text.empty()) return std::nullopt;
  size_t i = 0;
  if (text[0] == '-' || text[0] == '+') i = 1;
  if (i == text.size()) return std::nullopt;
  for (size_t k = i; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
  }
  // GMP's set_str takes a leading minus but not a plus, so "+12" is passed as "12" and "-12"
  // unchanged. It would also skip white space, which the digit check above has already refused.
  std::string digits(text.substr(text[0] == '+' ? 1 : 0));
  BigInt v;
  if (v.set_str(digits, 10) != 0) return std::nullopt;
  return v;
}

BigInt bigFromString(std::string_view text) {
  auto v = parseBigInt(text);
  return v ? *v : BigInt(0);
}

std::string bigToString(const BigInt& value) { return value.get_str(10); }

BigInt bigFromDouble(double value) {
  if (std::isnan(value)) return BigInt(0);
  if (std::isinf(value)) {
    BigInt r;
    // 2^1024 lies just above every finite double, so a converted infinity still compares greater
    // than any converted finite value.
    mpz_ui_pow_ui(r.get_mpz_t(), 2, 1024);
    return value > 0 ? r : BigInt(-r);
  }
  // Within 64 bits the cast truncates toward zero exactly as mpz_set_d does,
  // and is much cheaper.
  // A zero is made without memory (GMP allocates on the first write): most
  // of the configuration tables' big values are zeros.
  if (value > -1.0 && value < 1.0) return BigInt();
  // 2^63 itself does not fit a long, hence the strict upper bound; it and anything larger go
  // through GMP.
  if (value > -9223372036854775808.0 && value < 9223372036854775808.0)
    return BigInt(static_cast<long>(value));
  BigInt r;
  mpz_set_d(r.get_mpz_t(), value);  // truncates toward zero
  return r;
}

double bigToDouble(const BigInt& value) { return mpz_get_d(value.get_mpz_t()); }

int32_t saturateToInt32(const BigInt& value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value.get_si());
}

int64_t saturateToInt64(const BigInt& value) {
  if (mpz_fits_slong_p(value.get_mpz_t())) return value.get_si();
  return sgn(value) > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int32_t saturateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int64_t saturateToInt64(double value) {
  if (std::isnan(value)) return 0;
  // The literal rounds to 2^63 as a double, so >= catches the first value whose cast would
  // overflow.
  if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

}  // namespace eng
