// The calendar clock: the host's, or the moment the headless back end was set
// to (then the local offset is the one given with it).
#include "platform/LocalTime.h"

#include <stdio.h>
#include <time.h>

#include <atomic>

#include "platform/Backend.h"
#include "platform/Headless.h"

namespace plat {
namespace {
// The fixed clock counts only while the headless back end is current. The other back end reads the
// host clock even after it has been set.
std::atomic<bool> g_wallFixed{false};
std::atomic<int64_t> g_wallSeconds{0};
std::atomic<int32_t> g_wallOffset{0};

bool WallClockIsSet() { return g_wallFixed && CurrentBackend() == Backend::Headless; }

// Days since 1970-01-01 to a proleptic Gregorian date.
void LocalTimeCivilFromDays(int64_t days, int32_t& year, int32_t& month, int32_t& day) {
  // The count is moved so that each counted year starts on March 1, which puts any leap day at a
  // year's end. For days = 0, era is 4, dayOfEra is 135080, yearOfEra is 369 and dayOfYear is 306.
  // That gives mp = 10, day 1, month 1, and year 369 + 1600 + 1 = 1970.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  day = static_cast<int32_t>(dayOfYear - (153 * mp + 2) / 5 + 1);
  month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

bool LocalTimeIsLeap(int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

LocalTimeFields LocalTimeFromSeconds(int64_t seconds) {
  LocalTimeFields t;
  // Both values are floored, so a negative second lands in the day before. For example, -1 gives
  // days -1 and rest 86399, which is 1969-12-31 23:59:59.
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  LocalTimeCivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int32_t>(rest / 3600);
  t.minute = static_cast<int32_t>(rest / 60 % 60);
  t.second = static_cast<int32_t>(rest % 60);
  // days % 7 is at least -6, so the +11 keeps the sum positive. Day 0 gives 4 (Thursday), and day
  // -1 gives 3.
  t.weekday = static_cast<int32_t>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  static const int32_t kLocalTimeMonthStart[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  // The leap day is added only after February. For March 1 of a leap year, the result is 59 + 0 +
  // 1 = 60.
  t.yearDay = kLocalTimeMonthStart[t.month - 1] + t.day - 1 + (t.month > 2 && LocalTimeIsLeap(t.year) ? 1 : 0);
  return t;
}

LocalTimeFields LocalTimeFromTm(const struct tm& tm) {
  LocalTimeFields t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.weekday = tm.tm_wday;
  t.yearDay = tm.tm_yday;
  return t;
}

}  // namespace

int64_t WallClockSeconds() {
  if (WallClockIsSet()) return g_wallSeconds;
  return static_cast<int64_t>(time(nullptr));
}

LocalTimeFields LocalTime() {
  // The offset is added to the UTC seconds before they are split into fields, so the fields show
  // the local time of the set moment.
  if (WallClockIsSet()) return LocalTimeFromSeconds(g_wallSeconds + g_wallOffset);
  const time_t now = time(nullptr);
  struct tm tm {};
  // If localtime_r fails, the fields of the UTC seconds are given.
  if (!localtime_r(&now, &tm)) return LocalTimeFromSeconds(static_cast<int64_t>(now));
  return LocalTimeFromTm(tm);
}

LocalTimeFields UtcTime() {
  if (WallClockIsSet()) return LocalTimeFromSeconds(g_wallSeconds);
  const time_t now = time(nullptr);
  struct tm tm {};
  if (!gmtime_r(&now, &tm)) return LocalTimeFromSeconds(static_cast<int64_t>(now));
  return LocalTimeFromTm(tm);
}

std::string AscTimeText(const LocalTimeFields& t) {
  static const char kAscTimeDays[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char kAscTimeMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char* day = t.weekday >= 0 && t.weekday < 7 ? kAscTimeDays[t.weekday] : "???";
  const char* month = t.month >= 1 && t.month <= 12 ? kAscTimeMonths[t.month - 1] : "???";
  char text[96];
  // %3d pads the day to three places, giving "Dec 14" or "Dec  4". %.3s keeps at most three
  // letters of each name.
  snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", day, month, t.day, t.hour, t.minute, t.second,
           t.year);
  return text;
}

void HeadlessSetWallClock(int64_t utcSeconds, int32_t utcOffsetSeconds) {
  g_wallSeconds = utcSeconds;
  g_wallOffset = utcOffsetSeconds;
  g_wallFixed = true;
}
// Only the seconds move; they show only while the clock is fixed and the back end is headless.
void HeadlessAdvanceWallClock(int64_t seconds) { g_wallSeconds += seconds; }
void HeadlessUseHostWallClock() { g_wallFixed = false; }

}  // namespace plat
