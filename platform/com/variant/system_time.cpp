// GetSystemTime and SystemTimeToVariantTime.
#include <time.h>

#include "platform/com/com.h"
#include "platform/com/variant/variant_date.h"

void GetSystemTime(SYSTEMTIME* time) {
  if (!time) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm utc{};
  gmtime_r(&now.tv_sec, &utc);
  time->wYear = static_cast<WORD>(utc.tm_year + 1900);
  time->wMonth = static_cast<WORD>(utc.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(utc.tm_wday);
  time->wDay = static_cast<WORD>(utc.tm_mday);
  time->wHour = static_cast<WORD>(utc.tm_hour);
  time->wMinute = static_cast<WORD>(utc.tm_min);
  // A leap second reads as the last second of its minute.
  time->wSecond = static_cast<WORD>(utc.tm_sec > 59 ? 59 : utc.tm_sec);
  time->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}

// A variant time resolves to one second: milliseconds and the day of the
// week are ignored, as automation does.
int SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* date) {
  if (!time || !date) return FALSE;
  const platform::CivilTime civil{time->wYear, time->wMonth,  time->wDay,
                                  time->wHour, time->wMinute, time->wSecond};
  const auto converted = platform::dateFromCivil(civil);
  if (!converted) return FALSE;
  *date = *converted;
  return TRUE;
}
