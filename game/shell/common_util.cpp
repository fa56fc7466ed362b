/*
 * Collects stateless helpers for time, random draws, number and colour text, version comparison
 * and reading whole numbers from JSON. The clock functions share the state behind
 * gameClockState(): GetServerTime() seeds it and GetCurrentTime() adds the seconds counted since.
 * The formatting helpers build on each other, with formatFixed() doing the decimal rounding for
 * floats and percentages. Malformed input mostly yields a fixed fallback, such as white, false or
 * 0, and not an exception.
 */
#include "game/shell/common_util.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/device_clock.hpp"
#include "engine/log/log.hpp"
#include "engine/resources/json_value.hpp"
#include "game/shell/game_clock.hpp"

// ---- clock ----

int64_t CommonUtil::GetOsTime() { return eng::DeviceClock::utcSeconds(); }

int64_t CommonUtil::GetServerTime() {
  auto& clock = gameClockState();
  // Zero means that no server time has been set. The device clock then seeds it once, and later
  // calls return the stored value.
  if (clock.serverTime == 0) clock.serverTime = GetOsTime();
  return clock.serverTime;
}

// Adds the whole elapsed seconds to the server time: 1000 with 12.9 counted gives 1012. The sum is
// unsigned because signed overflow would be undefined.
int32_t CommonUtil::GetCurrentTime() {
  uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(GetServerTime()));
  double counted = std::floor(gameClockState().systemDeltaTime);
  uint32_t whole = static_cast<uint32_t>(static_cast<uint64_t>(eng::saturateToInt64(counted)));
  // The low 32 bits, as the 32-bit clock of the save records wraps.
  return static_cast<int32_t>(low + whole);
}

// Reads the device clock directly and not the server time that GetCurrentTime() counts from.
int32_t CommonUtil::GetCurrentDayTime() {
  int64_t midnight = eng::DeviceClock::localMidnight(eng::DeviceClock::utcSeconds());
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(midnight)));
}

// ---- random ----

int CommonUtil::Random() { return eng::Random::get().rangeInt(1, 10001); }

// Both ends are included. rangeInt() leaves its upper end out, hence the + 1.
int CommonUtil::Random(int min, int max) {
  // With min 5 the draw covers 4 up to one below the maximum, and adding 1 brings it back to 5 up
  // to the maximum.
  if (max == std::numeric_limits<int>::max() && min > std::numeric_limits<int>::min()) {
    // max + 1 would overflow: draw from the range shifted down by one.
    return eng::Random::get().rangeInt(min - 1, max) + 1;
  }
  return eng::Random::get().rangeInt(min, max + 1);
}

// Three entries draw 1 to 3 and return 0 to 2. An empty list has no valid index, so listCount must
// be at least 1.
int CommonUtil::RandomListIndex(int listCount) { return eng::Random::get().rangeInt(1, listCount + 1) - 1; }

// Draws from 1 to sum, so a sum of 100 gives 1 to 100. Larger sums are capped before the + 1,
// which would otherwise overflow an int.
int CommonUtil::rollWeight(int64_t sum) {
  int top =
      sum >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum) + 1;
  return eng::Random::get().rangeInt(1, top);
}

// ---- numbers ----

eng::BigInt CommonUtil::EnhanceMult(const eng::BigInt& value, float rate) {
  // Single precision on purpose: 1.15f × 100000 rounds to 115000, which the
  // tables' designers relied on (in double it would truncate to 114999).
  volatile float f = rate * 100000.0f;
  eng::BigInt factor = eng::bigFromDouble(static_cast<double>(f));
  // Multiplying before dividing keeps the fraction until the end: 7 at rate 1.15 is 7 × 115000 =
  // 805000, and the division gives 8.
  eng::BigInt product = value * factor;
  return product / 100000;  // mpz division truncates toward zero
}

namespace {
eng::BigInt pow10(unsigned exp) {
  eng::BigInt r;
  mpz_ui_pow_ui(r.get_mpz_t(), 10, exp);
  return r;
}

struct Unit {
  unsigned boundExp;  // value > 10^boundExp - 1
  unsigned divisorExp;
  const char* unit;
};
// Ordered from the largest unit down, because FormatNumber() takes the first bound that is
// exceeded. A bound lies three digits above its divisor, so a shortened number keeps at least four
// digits.
constexpr std::array<Unit, 7> kMyriadUnits{{
    {31, 28, "穰"},
    {27, 24, "秭"},
    {23, 20, "垓"},
    {19, 16, "京"},
    {15, 12, "兆"},
    {11, 8, "亿"},
    {7, 4, "万"},
}};

struct UnitBounds {
  eng::BigInt bound;
  eng::BigInt divisor;
  const char* unit;
};
const std::vector<UnitBounds>& myriadBounds() {
  // Built once on first use, since the powers of ten are big integers and FormatNumber() runs on
  // frequent redraws.
  static const std::vector<UnitBounds> table = [] {
    std::vector<UnitBounds> t;
    for (const auto& u : kMyriadUnits) t.push_back({pow10(u.boundExp) - 1, pow10(u.divisorExp), u.unit});
    return t;
  }();
  return table;
}
}  // namespace

// 9999999 is printed in full, 10000000 becomes "1000万" and 123456789 becomes "12345万", with the
// remainder cut off and not rounded. Negative values exceed no bound and are printed in full.
std::string CommonUtil::FormatNumber(const eng::BigInt& value) {
  for (const auto& u : myriadBounds()) {
    if (value > u.bound) {
      eng::BigInt q = value / u.divisor;
      return eng::bigToString(q) + u.unit;
    }
  }
  return eng::bigToString(value);
}

// A shorter scale with three steps: from 10^7 in 万, from 10^11 in 亿 and from 10^16 in 万亿. 10^11
// gives "1000亿".
std::string CommonUtil::FormatNumber2(const eng::BigInt& value) {
  static const eng::BigInt b16 = pow10(16) - 1, b11 = pow10(11) - 1, b7 = pow10(7) - 1;
  int64_t v = eng::saturateToInt64(value);
  if (value > b16) return std::to_string(v / 1000000000000LL) + "万亿";
  if (value > b11) return std::to_string(v / 100000000LL) + "亿";
  if (value > b7) return std::to_string(v / 10000LL) + "万";
  return eng::bigToString(value);
}

// Rounds to a fixed number of decimals, half away from zero. decimals must lie between 0 and 59,
// because the digit after the last kept one is read from 60 printed places. 0.125 with two
// decimals keeps "012", sees a 5 and gives "0.13".
std::string CommonUtil::formatFixed(double value, int decimals) {
  // NaN and infinity print without a decimal point, so the digit handling below could not split
  // them.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "∞" : "-∞";
  // glibc prints the exact binary value, so rounding the digits by hand gives
  // half-away-from-zero on the true value.
  char buf[512];
  // The sign is left out here and added at the end, so the digit loop meets digits alone. The
  // buffer holds the longest double, 309 digits before the point and 60 after it.
  std::snprintf(buf, sizeof buf, "%.60f", std::fabs(value));
  std::string s = buf;
  size_t dot = s.find('.');
  std::string intPart = s.substr(0, dot);
  std::string frac = s.substr(dot + 1);
  std::string digits = intPart + frac.substr(0, static_cast<size_t>(decimals));
  bool roundUp = frac[static_cast<size_t>(decimals)] >= '5';
  if (roundUp) {
    int i = static_cast<int>(digits.size()) - 1;
    // Carries leftwards: a 9 turns into 0 and passes the carry on, any other digit takes it and
    // ends the loop.
    while (i >= 0) {
      if (digits[static_cast<size_t>(i)] == '9') {
        digits[static_cast<size_t>(i)] = '0';
        --i;
      } else {
        ++digits[static_cast<size_t>(i)];
        break;
      }
    }
    // The carry ran out of the front: 9.996 with two decimals goes from "999" to "000" and then
    // "1000", which reads "10.00".
    if (i < 0) digits.insert(digits.begin(), '1');
  }
  size_t intLen = digits.size() - static_cast<size_t>(decimals);
  std::string out = digits.substr(0, intLen);
  if (decimals > 0) out += "." + digits.substr(intLen);
  // A negative value that rounds to zero loses its sign, so -0.001 gives "0.00" and not "-0.00".
  bool allZero = out.find_first_not_of("0.") == std::string::npos;
  if (std::signbit(value) && !allZero) out.insert(out.begin(), '-');
  return out;
}

std::string CommonUtil::FormatNumberFloat(float value) { return formatFixed(value, 2); }

// The value counts hundredths of a percent: 1234 gives "12.34%" for type 2 and "12.3%" for type 1.
// Types other than 2 and 3 get one decimal.
std::string CommonUtil::FormatNumberPercent(const eng::BigInt& value, int type) {
  float f = static_cast<float>(eng::bigToDouble(value));
  volatile float pct = f / 100.0f;
  int decimals = type == 3 ? 3 : type == 2 ? 2 : 1;
  return formatFixed(static_cast<double>(pct), decimals) + "%";
}

std::string CommonUtil::FormatTime(int seconds) {
  // A countdown that has run out shows as zero.
  if (seconds < 0) seconds = 0;
  int days = seconds / 86400;
  int hours = seconds % 86400 / 3600;
  int minutes = seconds % 3600 / 60;
  int secs = seconds % 60;
  char buf[64];
  // From one day on, just the whole days are shown: 90000 seconds give "1天", while 3725 seconds
  // give "01:02:05".
  if (days > 0) {
    std::snprintf(buf, sizeof buf, "%d天", days);
  } else if (hours > 0) {
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hours, minutes, secs);
  } else if (minutes > 0) {
    std::snprintf(buf, sizeof buf, "00:%02d:%02d", minutes, secs);
  } else {
    std::snprintf(buf, sizeof buf, "00:00:%02d", secs);
  }
  return buf;
}

// ---- colours ----

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Accepts "#RRGGBB" and "#RRGGBBAA"; anything else is white. The length is checked before the
// first character is read, so an empty text is handled as well.
Color CommonUtil::GetColor(std::string_view html) {
  if (html.size() != 7 && html.size() != 9) return kColorWhite;
  if (html[0] != '#') return kColorWhite;
  std::array<float, 4> ch{1.0f, 1.0f, 1.0f, 1.0f};
  // Three channels for the short form, which leaves alpha at 1, and four for the long one.
  size_t n = (html.size() - 1) / 2;
  for (size_t i = 0; i < n; ++i) {
    int hi = hexDigit(html[1 + 2 * i]), lo = hexDigit(html[2 + 2 * i]);
    if (hi < 0 || lo < 0) return kColorWhite;
    // The digits A and D give 10 × 16 + 13 = 173, which is about 0.678 of full intensity.
    ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {ch[0], ch[1], ch[2], ch[3]};
}

std::string CommonUtil::GetColorString(std::string_view text, const Color& color) {
  auto byte = [](float c) {
    // Limits the channel to 0..1 so that it fits in two hex digits.
    float clamped = c < 0.0f ? 0.0f : c > 1.0f ? 1.0f : c;
    return static_cast<unsigned>(std::nearbyint(clamped * 255.0f));
  };
  char hex[16];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b),
                byte(color.a));
  std::string out = "<color=#";
  out += hex;
  out += ">";
  out += text;
  out += "</color>";
  return out;
}

Color CommonUtil::getColorByQuality(int quality) {
  switch (quality) {
    case 1:
      return GetColor("#2BFF00");
    case 2:
      return GetColor("#08EBFF");
    case 3:
      return GetColor("#C678FF");
    case 4:
      return GetColor("#FFAD3E");
    case 5:
      return GetColor("#FF2500");
    // Qualities outside 1 to 5 are shown in white.
    default:
      return GetColor("#FFFFFF");
  }
}

// ---- others ----

double TimeUtils::getMillisecond() { return static_cast<double>(eng::DeviceClock::utcMillis()); }

namespace {
// Keeps empty parts, so "1.2." gives "1", "2" and an empty string, and a text without dots gives
// one part.
std::vector<std::string> splitDots(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t dot = s.find('.', start);
    parts.push_back(s.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

// A whole number as int.Parse reads it: blanks around, an optional sign.
bool parseWhole(const std::string& text, int& out, std::string& why) {
  size_t b = text.find_first_not_of(" \t\r\n");
  size_t e = text.find_last_not_of(" \t\r\n");
  if (b == std::string::npos) {
    why = "empty part";
    return false;
  }
  std::string t = text.substr(b, e - b + 1);
  auto big = eng::parseBigInt(t);
  if (!big) {
    why = "not a whole number: \"" + text + "\"";
    return false;
  }
  // Checked on the big integer, so a number with too many digits is reported here and not cut by
  // the cast. out is written on success only.
  if (*big > std::numeric_limits<int>::max() || *big < std::numeric_limits<int>::min()) {
    why = "out of range: \"" + text + "\"";
    return false;
  }
  out = static_cast<int>(big->get_si());
  return true;
}
}  // namespace

// True when the target is newer than the source. Parts compare as numbers, so "1.10.0" is newer
// than "1.9.0". Parts beyond the third are ignored, and fewer than three give false.
bool BuildUtils::CheckIsNewVersion(const std::string& sourceVersion, const std::string& targetVersion) {
  auto src = splitDots(sourceVersion);
  auto dst = splitDots(targetVersion);
  if (src.size() < 3 || dst.size() < 3) return false;
  int s[3], t[3];
  std::string why;
  for (int i = 0; i < 3; ++i) {
    // All three pairs are parsed before any comparison, so an unreadable last part gives false
    // even where the first parts already differ.
    if (!parseWhole(src[static_cast<size_t>(i)], s[i], why) ||
        !parseWhole(dst[static_cast<size_t>(i)], t[i], why)) {
      eng::Log::error("parse version error. clientversion: " + sourceVersion +
                      " serverversion: " + targetVersion + "\n " + why + "\n");
      return false;
    }
  }
  if (t[0] != s[0]) return t[0] > s[0];
  if (t[1] != s[1]) return t[1] > s[1];
  return t[2] > s[2];
}

// ---- JSON ----

eng::BigInt CommonUtil::LoadJsonDataToInt(const eng::JsonValue& value) {
  if (auto v = value.getInt64()) return eng::bigFromInt64(*v);
  // Reached for whole numbers above the signed 64-bit range.
  if (auto u = value.getUInt64()) {
    eng::BigInt r;
    // Copies one 64-bit word as it is; GMP's unsigned long conversions are just 32 bits wide on
    // some platforms.
    mpz_import(r.get_mpz_t(), 1, 1, sizeof(*u), 0, 0, &*u);
    return r;
  }
  if (auto s = value.getString()) {
    std::string text(*s);
    size_t b = text.find_first_not_of(" \t\r\n");
    size_t e = text.find_last_not_of(" \t\r\n");
    if (b != std::string::npos) {
      std::string t = text.substr(b, e - b + 1);
      // A leading plus sign is removed before parsing, so " +5 " gives 5.
      if (!t.empty() && t[0] == '+') t.erase(0, 1);
      if (auto big = eng::parseBigInt(t)) return *big;
    }
    // Blank and unreadable texts both arrive here and count as 0 after the log entry.
    eng::Log::error("LoadJsonDataToInt: not a whole number: \"" + eng::logSafe(text) + "\"");
    return 0;
  }
  if (value.isReal()) return eng::bigFromDouble(*value.getDouble());
  return 0;
}
