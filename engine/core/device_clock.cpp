/*
 * Reads the system time and zone, either of which can be replaced by a value held in one shared
 * state. The two overrides are independent: a fake time can be used with the real zone, and a
 * fixed offset with the real time. The calendar methods take the instant as an argument, so only
 * the zone override affects them.
 */
#include "engine/core/device_clock.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace eng {
namespace {
struct ClockState {
  std::optional<int64_t> fakeMillis;
  std::optional<int64_t> zoneOffset;
};
ClockState& state() {
  static ClockState s;
  return s;
}
}  // namespace

int64_t DeviceClock::utcMillis() {
  if (state().fakeMillis) return *state().fakeMillis;
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t DeviceClock::localOffsetSeconds(int64_t utcSeconds) {
  if (state().zoneOffset) return *state().zoneOffset;
  time_t t = static_cast<time_t>(utcSeconds);
  struct tm local {};
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}

DeviceClock::LocalDate DeviceClock::localDate(int64_t utcSeconds) {
  struct tm tmv {};
  if (state().zoneOffset) {
    // Shifting the instant by the offset and reading it as UTC yields the local fields without
    // consulting the system zone.
    time_t t = static_cast<time_t>(utcSeconds + *state().zoneOffset);
    gmtime_r(&t, &tmv);
  } else {
    time_t t = static_cast<time_t>(utcSeconds);
    localtime_r(&t, &tmv);
  }
  return {tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday, tmv.tm_hour, tmv.tm_min, tmv.tm_sec, tmv.tm_wday};
}

int64_t DeviceClock::localMidnight(int64_t utcSeconds) {
  if (state().zoneOffset) {
    int64_t off = *state().zoneOffset;
    int64_t local = utcSeconds + off;
    // Rounds down for times before 1970 too: local -1 gives day -1, where plain division would
    // give 0. With an offset of 32400, utcSeconds 54000 is local 86400, day 1, so midnight is
    // 86400 - 32400 = 54000.
    int64_t day = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    return day * 86400 - off;
  }
  // mktime of today's local date at 00:00 honours summer time.
  time_t t = static_cast<time_t>(utcSeconds);
  struct tm tmv {};
  localtime_r(&t, &tmv);
  tmv.tm_hour = 0;
  tmv.tm_min = 0;
  tmv.tm_sec = 0;
  // -1 lets mktime work out whether summer time holds at midnight; the flag from the given instant
  // can differ on a changeover day.
  tmv.tm_isdst = -1;
  return static_cast<int64_t>(mktime(&tmv));
}

std::string DeviceClock::longLocalDateText(int64_t utcSeconds) {
  LocalDate d = localDate(utcSeconds);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d年%02d月%02d日 %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                d.minute, d.second);
  return buf;
}

void DeviceClock::setFake(int64_t utcMillis) { state().fakeMillis = utcMillis; }
// Does nothing while the real clock is in use.
void DeviceClock::advanceFake(int64_t millis) {
  if (state().fakeMillis) *state().fakeMillis += millis;
}
void DeviceClock::clearFake() { state().fakeMillis.reset(); }
bool DeviceClock::isFake() { return state().fakeMillis.has_value(); }
void DeviceClock::setFixedZoneOffset(std::optional<int64_t> offsetSeconds) { state().zoneOffset = offsetSeconds; }

}  // namespace eng
