// DATE arithmetic: days since 30 December 1899, the fraction the time of day.
// Before that day the whole part is negative and the fraction still counts
// forward into the day (-1.25 is 29 December 1899, 06:00).
#pragma once

#include <optional>

#include "platform/com/com.h"

namespace platform {
struct CivilTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The DATE of a time in years 100 to 9999; nothing for a field out of range.
std::optional<DATE> dateFromCivil(const CivilTime& time);
// The time a DATE stands for, to the nearest second; nothing for NaN or a
// value outside years 100 to 9999.
std::optional<CivilTime> civilFromDate(DATE date);
// Whether a number can be used as a DATE at all.
bool isDateInRange(double value);
}  // namespace platform
