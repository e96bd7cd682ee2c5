/*
 * Writes integers and reals as ASCII digits widened to UTF-16 and reads numbers and the words True
 * and False back. It uses charconv, so nothing depends on the process locale. parseNumber trims
 * blanks, keeps only ASCII, checks the decimal shape itself and then lets from_chars convert. When
 * from_chars reports out of range, isTooLarge separates overflow from underflow.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/com/variant/variant_text.h"

namespace platform {
namespace {
std::u16string widen(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::u16string_view trimmed(std::u16string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The text as ASCII, or nothing when it holds any other character.
std::optional<std::string> narrowAscii(std::u16string_view text) {
  std::string ascii;
  ascii.reserve(text.size());
  for (const char16_t c : text) {
    // Any character beyond ASCII makes the text unusable as a number or a word.
    if (c > 0x7F) return std::nullopt;
    ascii += static_cast<char>(c);
  }
  return ascii;
}

std::size_t skipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && isDigit(text[i])) ++i;
  return i;
}

// Whether text (without its sign) is digits, an optional point, an optional
// exponent, with at least one digit before the exponent.
bool isDecimalNumber(std::string_view text) {
  // ".5" and "5." both pass, but "." has no digits and fails. "1e" fails for want of exponent
  // digits.
  std::size_t i = skipDigits(text, 0);
  std::size_t digits = i;
  if (i < text.size() && text[i] == '.') {
    const std::size_t afterPoint = skipDigits(text, i + 1);
    digits += afterPoint - i - 1;
    i = afterPoint;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponentEnd = skipDigits(text, i);
    if (exponentEnd == i) return false;
    i = exponentEnd;
  }
  return i == text.size();
}

// Whether a number that does not fit a double is too large (rather than too
// small): the decimal exponent of its first significant digit is positive.
bool isTooLarge(std::string_view text) {
  const std::size_t exponentAt = text.find_first_of("eE");
  const std::string_view mantissa = text.substr(0, exponentAt);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return false;  // zero
  // This is the decimal exponent of the first significant digit. "123.4" gives 3 - 0 - 1 = 2, and
  // "0.001" gives -(4 - 1) = -3.
  long long magnitude = first < point ? static_cast<long long>(point - first) - 1
                                      : -static_cast<long long>(first - point);
  if (exponentAt != std::string_view::npos) {
    std::string_view exponent = text.substr(exponentAt + 1);
    const bool negative = !exponent.empty() && exponent.front() == '-';
    if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+'))
      exponent.remove_prefix(1);
    long long value = 0;
    // The exponent is capped at one million, so a very long exponent cannot overflow the sum. A
    // value that large still counts as too large.
    for (const char c : exponent) value = std::min(value * 10 + (c - '0'), 1000000LL);
    magnitude += negative ? -value : value;
  }
  return magnitude > 0;
}
}  // namespace

std::u16string formatInteger(std::int64_t value) {
  std::array<char, 24> buffer{};
  // Twenty characters suffice even for the lowest int64, so the buffer never truncates.
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  return widen({buffer.data(), end});
}

std::u16string formatUnsigned(std::uint64_t value) {
  std::array<char, 24> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  return widen({buffer.data(), end});
}

std::u16string formatReal(double value, int significantDigits) {
  if (std::isnan(value)) return u"NaN";
  if (std::isinf(value)) return value < 0 ? u"-Infinity" : u"Infinity";
  // Both zeros write as "0".
  if (value == 0) return u"0";  // no "-0"
  std::array<char, 40> buffer{};
  // General format with a precision drops trailing zeros as %g does. For example, 1e-5 with 15
  // digits writes "1e-05", which becomes "1E-05" below.
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::general, significantDigits)
                       .ptr;
  std::u16string text = widen({buffer.data(), end});
  for (char16_t& c : text) {
    if (c == u'e') c = u'E';
  }
  return text;
}

TextConversion parseNumber(std::u16string_view text, double& value) {
  const auto ascii = narrowAscii(trimmed(text));
  // Text with any non-ASCII character is reported as not a number.
  if (!ascii) return TextConversion::notANumber;
  std::string_view digits = *ascii;
  const bool negative = !digits.empty() && digits.front() == '-';
  // The sign is removed before from_chars, because from_chars does not accept a leading "+".
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (!isDecimalNumber(digits)) return TextConversion::notANumber;
  double parsed = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  if (error == std::errc::result_out_of_range) {
    if (isTooLarge(digits)) return TextConversion::outOfRange;
    // A nonzero number too small for a double reads as zero instead of failing.
    parsed = 0;
  } else if (error != std::errc{} || end != digits.data() + digits.size()) {
    return TextConversion::notANumber;
  }
  value = negative ? -parsed : parsed;
  return TextConversion::converted;
}

std::optional<bool> parseBooleanWord(std::u16string_view text) {
  const auto ascii = narrowAscii(trimmed(text));
  // No word longer than "false" can match, so longer text is rejected before lowering.
  if (!ascii || ascii->size() > 5) return std::nullopt;
  std::string lower;
  for (const char c : *ascii)
    lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}
}  // namespace platform
