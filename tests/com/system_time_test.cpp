/*
 * Checks SystemTimeToVariantTime against known dates and against out-of-range fields, and checks
 * that GetSystemTime gives the current UTC time in a form that converts.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/com/com.h"

namespace {
struct Case {
  SYSTEMTIME time;  // year, month, day of week, day, hour, minute, second, ms
  double expected;
};

// Day 0 is 30 December 1899, so 1 January 2000 is 36526 days later. A time of day adds a fraction
// of a day: 12:00 adds 0.5 and 06:00 adds 0.25. The years 100 and 9999 are the valid bounds.
const Case validTimes[] = {
    {{1899, 12, 0, 30, 0, 0, 0, 0}, 0},
    {{2000, 1, 0, 1, 0, 0, 0, 0}, 36526},
    {{1900, 1, 0, 1, 0, 0, 0, 0}, 2},
    {{2000, 1, 0, 1, 12, 0, 0, 0}, 36526.5},
    {{2000, 1, 0, 1, 6, 0, 0, 0}, 36526.25},
    {{2000, 1, 0, 1, 0, 0, 1, 0}, 36526 + 1.0 / 86400},
    {{2000, 1, 0, 1, 0, 0, 0, 999}, 36526},  // milliseconds are ignored
    {{2000, 2, 0, 29, 0, 0, 0, 0}, 36585},
    {{1899, 12, 0, 29, 6, 0, 0, 0}, -1.25},  // before day 0 the time counts forward
    {{100, 1, 0, 1, 0, 0, 0, 0}, -657434},
    {{9999, 12, 0, 31, 0, 0, 0, 0}, 2958465},
};

TEST(SystemTimeToVariantTime, ConvertsKnownDates) {
  for (const Case& c : validTimes) {
    SCOPED_TRACE(testing::Message() << c.time.wYear << "-" << c.time.wMonth << "-" << c.time.wDay
                                    << " " << c.time.wHour << ":" << c.time.wSecond);
    DATE date = -1;
    ASSERT_EQ(SystemTimeToVariantTime(&c.time, &date), TRUE);
    EXPECT_DOUBLE_EQ(date, c.expected);
  }
}

TEST(SystemTimeToVariantTime, RefusesFieldsOutOfRangeWithZero) {
  // In order: month 0, month 13, day 0, 29 February in a non-leap year, 31 April, hour 24, minute
  // 60, second 60, and years 99 and 10000, just outside the bounds.
  const SYSTEMTIME invalid[] = {
      {2000, 0, 0, 1, 0, 0, 0, 0},  {2000, 13, 0, 1, 0, 0, 0, 0}, {2000, 1, 0, 0, 0, 0, 0, 0},
      {2001, 2, 0, 29, 0, 0, 0, 0}, {2000, 4, 0, 31, 0, 0, 0, 0}, {2000, 1, 0, 1, 24, 0, 0, 0},
      {2000, 1, 0, 1, 0, 60, 0, 0}, {2000, 1, 0, 1, 0, 0, 60, 0}, {99, 1, 0, 1, 0, 0, 0, 0},
      {10000, 1, 0, 1, 0, 0, 0, 0},
  };
  for (const SYSTEMTIME& time : invalid) {
    SCOPED_TRACE(testing::Message() << time.wYear << "-" << time.wMonth << "-" << time.wDay);
    // A preset of 7 shows that a refused time leaves the output untouched.
    DATE date = 7;
    EXPECT_EQ(SystemTimeToVariantTime(&time, &date), 0);
    EXPECT_EQ(date, 7);
  }
  DATE date = 0;
  EXPECT_EQ(SystemTimeToVariantTime(nullptr, &date), 0);
}

TEST(GetSystemTime, GivesTodayInUtcAsAConvertibleTime) {
  const std::time_t before = std::time(nullptr);
  SYSTEMTIME now{};
  GetSystemTime(&now);
  DATE date = 0;
  ASSERT_EQ(SystemTimeToVariantTime(&now, &date), TRUE);
  // Day 0 of DATE is 25569 days before the Unix epoch.
  const double expected = static_cast<double>(before) / 86400.0 + 25569.0;
  // `before` is read first. Seconds since the epoch divided by 86400, plus 25569, must lie within
  // an hour of the converted date.
  EXPECT_NEAR(date, expected, 1.0 / 24);
  // 30 December 1899 was a Saturday (6).
  EXPECT_EQ(now.wDayOfWeek, (static_cast<long>(date) + 6) % 7);
  EXPECT_LT(now.wMilliseconds, 1000);
}
}  // namespace
