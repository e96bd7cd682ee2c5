// Numeric targets of VariantChangeType: integers, reals, booleans and dates.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/com/variant/variant_coercion.h"
#include "platform/com/variant/variant_date.h"
#include "platform/com/variant/variant_text.h"

namespace platform {
namespace {
// A number read from a value: exact when it came from an integer type.
struct Number {
  // exact is true when integer holds the value and false when real holds it.
  bool exact = true;
  std::int64_t integer = 0;
  double real = 0;
};

std::u16string_view textOf(const VARIANT& value) {
  return {value.bstrVal, SysStringLen(value.bstrVal)};
}

// Text always yields a real, so "3" is rounded like 3.0 and "2.5" is rounded half to even. Text
// that is too large gives DISP_E_OVERFLOW, and any other bad text gives a type mismatch.
HRESULT numberFromText(const VARIANT& value, Number& number) {
  number.exact = false;
  switch (parseNumber(textOf(value), number.real)) {
    case TextConversion::converted:
      return S_OK;
    case TextConversion::outOfRange:
      return DISP_E_OVERFLOW;
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

HRESULT numberOf(const VARIANT& value, Number& number) {
  auto exact = [&](std::int64_t integer) {
    number = {true, integer, 0};
    return S_OK;
  };
  auto real = [&](double v) {
    number = {false, 0, v};
    return S_OK;
  };
  switch (value.vt) {
    case VT_EMPTY:
      // EMPTY reads as 0, so an empty value converts to zero or false.
      return exact(0);
    case VT_I1:
      return exact(value.cVal);
    case VT_I2:
      return exact(value.iVal);
    case VT_I4:
      return exact(value.lVal);
    case VT_INT:
      return exact(value.intVal);
    case VT_I8:
      return exact(value.llVal);
    case VT_UI1:
      return exact(value.bVal);
    case VT_UI2:
      return exact(value.uiVal);
    case VT_UI4:
      return exact(value.ulVal);
    case VT_UINT:
      return exact(value.uintVal);
    case VT_UI8:
      // A UI8 above the int64 maximum becomes a real. It can then fit only the unsigned 32-bit
      // targets' check or overflow.
      if (value.ullVal <= std::uint64_t{std::numeric_limits<std::int64_t>::max()}) {
        return exact(static_cast<std::int64_t>(value.ullVal));
      }
      return real(static_cast<double>(value.ullVal));
    case VT_BOOL:
      // True is -1, as VARIANT_TRUE is.
      return exact(value.boolVal ? -1 : 0);
    case VT_R4:
      return real(value.fltVal);
    case VT_R8:
      return real(value.dblVal);
    case VT_DATE:
      return real(value.date);
    case VT_CY:
      // CY holds the amount scaled by 10000, so a stored 15000 reads as 1.5.
      return real(static_cast<double>(value.llVal) / 10000.0);
    case VT_BSTR:
      return numberFromText(value, number);
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

// Round half to even, as automation does ("2.5" is 2, "3.5" is 4).
double roundHalfToEven(double value) {
  // For -2.5, floor gives -3 with a rest of 0.5. Since -3 is odd, the result is -2.
  const double below = std::floor(value);
  const double rest = value - below;
  if (rest > 0.5) return below + 1;
  if (rest < 0.5) return below;
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

struct IntegerRange {
  std::int64_t lowest;
  std::int64_t highest;
};

IntegerRange rangeOf(VARTYPE type) {
  switch (type) {
    case VT_I1:
      return {INT8_MIN, INT8_MAX};
    case VT_I2:
      return {INT16_MIN, INT16_MAX};
    case VT_UI1:
      return {0, UINT8_MAX};
    case VT_UI2:
      return {0, UINT16_MAX};
    case VT_UI4:
    case VT_UINT:
      // VT_I4 and VT_INT share the default signed 32-bit range.
      return {0, UINT32_MAX};
    case VT_I8:
      return {INT64_MIN, INT64_MAX};
    default:
      return {INT32_MIN, INT32_MAX};  // I4, INT
  }
}

// Exact integers are compared with the bounds directly. Reals are rounded first, and NaN counts as
// overflow.
HRESULT integerOf(const Number& number, IntegerRange range, std::int64_t& integer) {
  if (number.exact) {
    if (number.integer < range.lowest || number.integer > range.highest) return DISP_E_OVERFLOW;
    integer = number.integer;
    return S_OK;
  }
  if (std::isnan(number.real)) return DISP_E_OVERFLOW;
  const double rounded = roundHalfToEven(number.real);
  // The bounds as doubles: highest + 1 stays exact where highest itself may not.
  if (rounded < static_cast<double>(range.lowest) ||
      rounded >= static_cast<double>(range.highest) + 1.0) {
    // For VT_UI1, 254.5 rounds to 254 and fits, while 255.5 rounds to 256 and overflows.
    return DISP_E_OVERFLOW;
  }
  integer = static_cast<std::int64_t>(rounded);
  return S_OK;
}

// Each value has already passed integerOf for the same type, so the narrowing casts cannot lose
// bits.
void storeInteger(std::int64_t integer, VARTYPE type, VARIANT& result) {
  VariantInit(&result);
  result.vt = type;
  switch (type) {
    case VT_I1:
      result.cVal = static_cast<std::int8_t>(integer);
      break;
    case VT_I2:
      result.iVal = static_cast<std::int16_t>(integer);
      break;
    case VT_UI1:
      result.bVal = static_cast<std::uint8_t>(integer);
      break;
    case VT_UI2:
      result.uiVal = static_cast<std::uint16_t>(integer);
      break;
    case VT_UI4:
      result.ulVal = static_cast<ULONG>(integer);
      break;
    case VT_UINT:
      result.uintVal = static_cast<unsigned>(integer);
      break;
    case VT_I8:
      result.llVal = integer;
      break;
    case VT_INT:
      result.intVal = static_cast<int>(integer);
      break;
    default:
      result.lVal = static_cast<LONG>(integer);
      break;
  }
}

double realOf(const Number& number) {
  // An exact integer beyond 2^53 may round when turned into a double.
  return number.exact ? static_cast<double>(number.integer) : number.real;
}
}  // namespace

HRESULT toInteger(const VARIANT& value, VARTYPE type, VARIANT& result) {
  Number number;
  if (const HRESULT hr = numberOf(value, number); FAILED(hr)) return hr;
  std::int64_t integer = 0;
  if (const HRESULT hr = integerOf(number, rangeOf(type), integer); FAILED(hr)) return hr;
  storeInteger(integer, type, result);
  return S_OK;
}

HRESULT toReal(const VARIANT& value, VARTYPE type, VARIANT& result) {
  Number number;
  if (const HRESULT hr = numberOf(value, number); FAILED(hr)) return hr;
  const double real = realOf(number);
  VariantInit(&result);
  result.vt = type;
  if (type == VT_R8) {
    result.dblVal = real;
    return S_OK;
  }
  // R8 keeps any double, including NaN and infinities. R4 rejects only finite values beyond
  // FLT_MAX, so infinities and NaN pass through to the float.
  if (std::isfinite(real) && std::fabs(real) > FLT_MAX) return DISP_E_OVERFLOW;
  result.fltVal = static_cast<float>(real);
  return S_OK;
}

HRESULT toBoolean(const VARIANT& value, VARIANT& result) {
  std::optional<bool> truth;
  // Text first tries the words True and False. Numeric text such as "0" then goes through
  // numberOf, and other text is a type mismatch.
  if (value.vt == VT_BSTR) truth = parseBooleanWord(textOf(value));
  if (!truth) {
    Number number;
    if (const HRESULT hr = numberOf(value, number); FAILED(hr)) return hr;
    truth = realOf(number) != 0;  // NaN counts as true, being non-zero
  }
  VariantInit(&result);
  result.vt = VT_BOOL;
  result.boolVal = *truth ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT toDate(const VARIANT& value, VARIANT& result) {
  double date = 0;
  if (value.vt == VT_BSTR) {
    // Text is read only as a date form, so numeric text such as "45000" fails with a type
    // mismatch.
    const auto parsed = parseDate(textOf(value));
    if (!parsed) return DISP_E_TYPEMISMATCH;
    date = *parsed;
  } else {
    Number number;
    if (const HRESULT hr = numberOf(value, number); FAILED(hr)) return hr;
    date = realOf(number);
    // Numbers are checked against the range of years 100 to 9999, so NaN and values too far out
    // give DISP_E_OVERFLOW.
    if (!isDateInRange(date)) return DISP_E_OVERFLOW;
  }
  VariantInit(&result);
  result.vt = VT_DATE;
  result.date = date;
  return S_OK;
}
}  // namespace platform
