/*
 * Converts between DATE values and calendar fields by way of whole-day counts from 1 January 1970.
 * A date is turned into a day number with era arithmetic, and the time of day is added as a
 * fraction of 86400 seconds. For days before day 0, the fraction is subtracted instead. The
 * reverse path truncates to the day, rounds the fraction to whole seconds, and carries a full day
 * into the next one.
 */
#include "platform/com/variant/variant_date.h"

#include <cmath>
#include <cstdint>

namespace platform {
namespace {
constexpr int firstYear = 100;
constexpr int lastYear = 9999;
// Day 0 of DATE, 30 December 1899, counted from 1 January 1970.
constexpr std::int64_t dateEpochInUnixDays = -25569;
// The open interval of values that fall within years 100 to 9999.
constexpr double lowestDate = -657435.0;
constexpr double dateLimit = 2958466.0;
constexpr int secondsPerDay = 86400;

// Gregorian rule: the year 1900 is not a leap year, while 2000 is.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Expects month in 1 to 12; dateFromCivil checks this before calling.
  return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Days since 1 January 1970 of a proleptic Gregorian date (era arithmetic).
std::int64_t unixDaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // Years are counted from March, so the leap day falls at the end of a year. For January and
  // February this means the previous year.
  year -= month <= 2;
  // Floors the division for negative years, so each era covers 400 years, or 146097 days.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719468 moves the origin from 1 March of year 0 to 1 January 1970. Tracing 1 January 1970 gives
  // era 4, yearOfEra 369 and dayOfYear 306, which yields 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

void civilFromUnixDays(std::int64_t days, CivilTime& time) {
  days += 719468;
  // Subtracting 146096 floors the division for days before the era origin.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
  time.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  time.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  time.year =
      static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (time.month <= 2));
}
}  // namespace

// Both comparisons are false for NaN, so NaN is out of range.
bool isDateInRange(double value) { return value > lowestDate && value < dateLimit; }

std::optional<DATE> dateFromCivil(const CivilTime& time) {
  if (time.year < firstYear || time.year > lastYear) return std::nullopt;
  if (time.month < 1 || time.month > 12) return std::nullopt;
  if (time.day < 1 || time.day > daysInMonth(time.year, time.month)) return std::nullopt;
  if (time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59) return std::nullopt;
  if (time.second < 0 || time.second > 59) return std::nullopt;
  const std::int64_t days = unixDaysFromCivil(time.year, static_cast<unsigned>(time.month),
                                              static_cast<unsigned>(time.day)) -
                            dateEpochInUnixDays;
  const double fraction =
      (time.hour * 3600 + time.minute * 60 + time.second) / double{secondsPerDay};
  const auto whole = static_cast<double>(days);
  // Before day 0 the fraction is subtracted. For example, 06:00 on day -1 is -1 - 0.25 = -1.25.
  return days >= 0 ? whole + fraction : whole - fraction;
}

std::optional<CivilTime> civilFromDate(DATE date) {
  if (!isDateInRange(date)) return std::nullopt;  // NaN fails too
  // Truncation moves toward zero, so -1.25 gives day -1 with a fraction of 0.25, which counts
  // forward from that day's midnight.
  auto days = static_cast<std::int64_t>(std::trunc(date));
  const double fraction = std::fabs(date - std::trunc(date));
  auto seconds = static_cast<int>(std::llround(fraction * secondsPerDay));
  if (seconds >= secondsPerDay) {  // rounded up to midnight of the next day
    seconds -= secondsPerDay;
    ++days;
  }
  CivilTime time;
  civilFromUnixDays(days + dateEpochInUnixDays, time);
  // Rounding up at the last second of 9999 can carry the day into year 10000, which is rejected.
  if (time.year > lastYear) return std::nullopt;
  time.hour = seconds / 3600;
  time.minute = seconds / 60 % 60;
  time.second = seconds % 60;
  return time;
}
}  // namespace platform
