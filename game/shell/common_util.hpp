#pragma once
// The static toolbox every subsystem uses: the game clock, random rolls and
// weighted picks, the rate multiply of big numbers, display formats and
// colours.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/big_int.hpp"
#include "engine/core/random.hpp"
#include "game/shell/color.hpp"

namespace eng {
class JsonValue;
}

class CommonUtil {
 public:
  // ---- clock ----
  // The device clock as whole seconds since 1970 UTC.
  static int64_t GetOsTime();
  // The server's time; until the server first answers, the device time read at
  // the first call stands in for it.
  static int64_t GetServerTime();
  // The game clock: server time plus the whole counted seconds.
  static int32_t GetCurrentTime();
  // Today's local midnight on the device clock (seconds since 1970 UTC). Only
  // the daily reset reads it.
  static int32_t GetCurrentDayTime();

  // ---- random ----
  // A roll against a rate in ten-thousandths: 1..10000, both included.
  static int Random();
  // min..max, both included.
  static int Random(int min, int max);
  // 0..listCount-1; 0 for an empty list.
  static int RandomListIndex(int listCount);

  // Picks an id by weight: rolls 1..sum and takes the first entry whose running
  // sum reaches the roll. 0 when nothing can be picked. Entries need `id` and
  // `value` (IdValuePair and its kind).
  template <class Pair>
  static int randomWeightArray(const std::vector<Pair>& list) {
    int64_t sum = 0;
    for (const auto& e : list) sum += e.value;
    if (sum <= 0) return 0;
    int roll = rollWeight(sum);
    int64_t running = 0;
    for (const auto& e : list) {
      running += e.value;
      if (running >= roll) return e.id;
    }
    return 0;
  }

  // ---- numbers and texts ----
  // value × rate, the rate cut to five decimals in single precision and the
  // product truncated toward zero.
  static eng::BigInt EnhanceMult(const eng::BigInt& value, float rate);
  // Chinese myriad units: 1000万, 9999999万, 1000亿 … 穰.
  static std::string FormatNumber(const eng::BigInt& value);
  static std::string FormatNumber2(const eng::BigInt& value);
  static std::string FormatNumberFloat(float value);
  // A rate in ten-thousandths as a percentage: three decimals for type 3, two
  // for type 2, one otherwise.
  static std::string FormatNumberPercent(const eng::BigInt& value, int type);
  // "1天" from a day on, else "HH:MM:SS".
  static std::string FormatTime(int seconds);

  // "#RRGGBB" or "#RRGGBBAA"; anything else is white.
  static Color GetColor(std::string_view html);
  // "<color=#RRGGBBAA>text</color>".
  static std::string GetColorString(std::string_view text, const Color& color);
  static Color getColorByQuality(int quality);

  // A JSON value read as a big number: integers as they are, a decimal text
  // parsed, a real truncated toward zero, anything else 0.
  static eng::BigInt LoadJsonDataToInt(const eng::JsonValue& value);

  // Object to JSON text and back; none on failure (logged). Defined in
  // game/shell/common_util_json.hpp, which callers include: T is written through
  // nlohmann's to_json and read through a `bool readJson(const eng::JsonValue&,
  // T&)` found by argument-dependent lookup.
  template <class T>
  static std::optional<std::string> JSONSerliaze(const T& object);
  template <class T>
  static std::optional<T> JSONDeSerliaze(const std::string& text);

  // Fixed-point text with .NET's rounding: half away from zero on the exact
  // value.
  static std::string formatFixed(double value, int decimals);

 private:
  static int rollWeight(int64_t sum);
};

// A millisecond clock on the device's UTC time.
class TimeUtils {
 public:
  static double getMillisecond();
};

class BuildUtils {
 public:
  // Whether target (major.minor.patch) is newer than source; false when either
  // has fewer than three parts or a part is not a whole number (logged).
  static bool CheckIsNewVersion(const std::string& sourceVersion, const std::string& targetVersion);
};
