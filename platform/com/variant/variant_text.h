// The text forms of VARIANT values: numbers and dates written and read as the
// automation conversions do, independent of the process locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/com.h"

namespace platform {
std::u16string formatInteger(std::int64_t value);
std::u16string formatUnsigned(std::uint64_t value);
// Up to significantDigits significant digits, as automation writes a double
// (15) or a float (7): "1.5", "1E+20", "1E-05"; NaN and infinities by name.
std::u16string formatReal(double value, int significantDigits);
// "YYYY-MM-DD", "HH:MM:SS" for a time on day 0, or both separated by a blank;
// nothing for a DATE outside years 100 to 9999.
std::optional<std::u16string> formatDate(DATE date);

enum class TextConversion { converted, notANumber, outOfRange };
// Numeric text: blanks around, an optional sign, digits with an optional
// decimal point, an optional exponent ("  -1.5e3 ").
TextConversion parseNumber(std::u16string_view text, double& value);
// The date forms formatDate writes, with "T" for the blank and an optional
// fraction of a second and "Z" (as a page's toISOString writes them).
std::optional<DATE> parseDate(std::u16string_view text);
// "True" or "False" in any case.
std::optional<bool> parseBooleanWord(std::u16string_view text);
}  // namespace platform
