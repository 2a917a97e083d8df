#pragma once
#include <cstdint>
#include <string>

// The calendar clock: seconds since 1970-01-01 00:00 UTC and the local date
// and time as fields. The headless back end can be set to a fixed moment
// (platform/Headless.h), so that what depends on the date repeats in tests.
namespace plat {

struct LocalTimeFields {
  int32_t year = 1970;
  int32_t month = 1;  // 1 to 12
  int32_t day = 1;    // 1 to 31
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t weekday = 4;  // 0 = Sunday
  int32_t yearDay = 0;  // 0 to 365
};

// Seconds since 1970-01-01 00:00 UTC.
int64_t WallClockSeconds();
// The local date and time of now.
LocalTimeFields LocalTime();
// The date and time of now in UTC (the headless clock's moment without its
// local offset).
LocalTimeFields UtcTime();

// The C library's 24-character date text without its line feed,
// "Mon Dec 14 17:56:19 2026"; a field out of range shows as "???".
std::string AscTimeText(const LocalTimeFields& t);

}  // namespace plat
