/*
 * Formats a DATE as text and parses the same forms back, by way of CivilTime and the conversions
 * of the date arithmetic. Parsing begins from day 0 at midnight and reads a day, a time or both,
 * with a fixed count of digits for each field. Checking each field's range is left to
 * dateFromCivil, so text such as "25:00" parses but then yields nothing.
 */
#include <cstdio>

#include "platform/com/variant/variant_date.h"
#include "platform/com/variant/variant_text.h"

namespace platform {
namespace {
// Reads exactly count digits at text[i], advancing i.
std::optional<int> readDigits(std::u16string_view text, std::size_t& i, std::size_t count) {
  // Failing here leaves i where it was. A failure partway through the digits also leaves i
  // unmoved.
  if (i + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const char16_t c = text[i + k];
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  i += count;
  return value;
}

bool expect(std::u16string_view text, std::size_t& i, char16_t c) {
  if (i >= text.size() || text[i] != c) return false;
  ++i;
  return true;
}

// "YYYY-MM-DD" at text[i].
bool readDay(std::u16string_view text, std::size_t& i, CivilTime& time) {
  const auto year = readDigits(text, i, 4);
  if (!year || !expect(text, i, u'-')) return false;
  const auto month = readDigits(text, i, 2);
  if (!month || !expect(text, i, u'-')) return false;
  const auto day = readDigits(text, i, 2);
  if (!day) return false;
  time.year = *year, time.month = *month, time.day = *day;
  return true;
}

// "HH:MM", "HH:MM:SS", then an ignored fraction of a second and "Z".
bool readTimeOfDay(std::u16string_view text, std::size_t& i, CivilTime& time) {
  const auto hour = readDigits(text, i, 2);
  if (!hour || !expect(text, i, u':')) return false;
  const auto minute = readDigits(text, i, 2);
  if (!minute) return false;
  time.hour = *hour, time.minute = *minute, time.second = 0;
  if (!expect(text, i, u':')) return true;
  const auto second = readDigits(text, i, 2);
  if (!second) return false;
  time.second = *second;
  if (expect(text, i, u'.')) {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
    if (i == start) return false;
  }
  expect(text, i, u'Z');
  return true;
}

std::u16string widen(const char* ascii) {
  std::u16string text;
  for (; *ascii; ++ascii) text += static_cast<char16_t>(*ascii);
  return text;
}
}  // namespace

std::optional<std::u16string> formatDate(DATE date) {
  const auto time = civilFromDate(date);
  if (!time) return std::nullopt;
  // A year of at most four digits fills 10 characters of each buffer, plus the terminator.
  char day[16];
  char clock[16];
  std::snprintf(day, sizeof day, "%04d-%02d-%02d", time->year, time->month, time->day);
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", time->hour, time->minute, time->second);
  // Automation leaves out the midnight of a date, and the day of a time on day 0.
  const bool hasTime = time->hour || time->minute || time->second;
  const bool onDayZero = time->year == 1899 && time->month == 12 && time->day == 30;
  if (onDayZero && hasTime) return widen(clock);
  if (!hasTime) return widen(day);
  return widen(day) + u" " + widen(clock);
}

std::optional<DATE> parseDate(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  CivilTime time{1899, 12, 30, 0, 0, 0};
  std::size_t i = 0;
  // A colon in the third position marks a time alone, such as "12:30". That time stays on day 0.
  const bool timeOnly = text.size() > 2 && text[2] == u':';
  if (timeOnly) {
    if (!readTimeOfDay(text, i, time)) return std::nullopt;
  } else {
    if (!readDay(text, i, time)) return std::nullopt;
    // A day may be followed by a blank or "T" and then a time. Without either, the time stays at
    // midnight.
    if (expect(text, i, u' ') || expect(text, i, u'T')) {
      if (!readTimeOfDay(text, i, time)) return std::nullopt;
    }
  }
  // Any text left over, such as a second blank between the parts, rejects the whole input.
  if (i != text.size()) return std::nullopt;
  return dateFromCivil(time);
}
}  // namespace platform
