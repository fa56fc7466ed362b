#pragma once
// The device's wall clock and time zone. Nothing else reads the wall clock, so
// tests can set the time and the zone.
#include <cstdint>
#include <optional>
#include <string>

namespace eng {

class DeviceClock {
 public:
  // UTC milliseconds since 1970.
  static int64_t utcMillis();
  static int64_t utcSeconds() { return utcMillis() / 1000; }
  // Offset of local time from UTC, in seconds, at the given UTC instant.
  static int64_t localOffsetSeconds(int64_t utcSeconds);
  // The UTC second at which the local day containing utcSeconds began.
  static int64_t localMidnight(int64_t utcSeconds);
  // Local calendar fields at a UTC instant.
  struct LocalDate {
    int year, month, day, hour, minute, second, weekday;  // month 1..12, weekday 0 = Sunday
  };
  static LocalDate localDate(int64_t utcSeconds);
  // A long local date-time text such as "2026年12月18日 12:48:16".
  static std::string longLocalDateText(int64_t utcSeconds);

  // Test controls: a fixed clock that only moves when advanced, and a fixed
  // time-zone offset in place of the system zone.
  static void setFake(int64_t utcMillis);
  static void advanceFake(int64_t millis);
  static void clearFake();
  static bool isFake();
  static void setFixedZoneOffset(std::optional<int64_t> offsetSeconds);
};

}  // namespace eng
