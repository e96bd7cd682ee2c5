#include "platform/webview/channel/json_variant.h"

#include <cmath>
#include <limits>

#include "platform/abi/text_conversion.h"

namespace platform::webview {
namespace {

// DATE counts days from 30 December 1899; 25569 days later is 1 January 1970.
constexpr double kUnixEpochDay = 25569.0;
constexpr double kMillisecondsPerDay = 86400000.0;

void setNumber(const nlohmann::json& value, VARIANT* out) {
  if (value.is_number_integer()) {
    const auto wide = value.get<std::int64_t>();
    if (wide >= std::numeric_limits<LONG>::min() && wide <= std::numeric_limits<LONG>::max() &&
        !(value.is_number_unsigned() &&
          value.get<std::uint64_t>() > std::numeric_limits<LONG>::max())) {
      out->vt = VT_I4;
      out->lVal = static_cast<LONG>(wide);
      return;
    }
  }
  out->vt = VT_R8;
  out->dblVal = value.get<double>();
}

HRESULT setText(const std::string& text, VARIANT* out) {
  const std::u16string wide = utf8ToUtf16(text);
  out->bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  if (!out->bstrVal) return E_OUTOFMEMORY;
  out->vt = VT_BSTR;
  return S_OK;
}

HRESULT setTagged(const nlohmann::json& value, const CallbackMaker& makeCallback, VARIANT* out) {
  if (value.contains("$date") && value["$date"].is_number()) {
    out->vt = VT_DATE;
    out->date = millisecondsToDate(value["$date"].get<double>());
    return S_OK;
  }
  if (value.contains("$fn") && value["$fn"].is_number_integer() && makeCallback) {
    IDispatch* callback = makeCallback(value["$fn"].get<std::int64_t>());
    if (!callback) return E_OUTOFMEMORY;
    out->vt = VT_DISPATCH;
    out->pdispVal = callback;
    return S_OK;
  }
  return DISP_E_TYPEMISMATCH;
}

std::optional<nlohmann::json> textOf(const VARIANT& value) {
  VARIANT text;
  VariantInit(&text);
  if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR))) return nlohmann::json();
  nlohmann::json result =
      utf16ToUtf8(std::u16string_view(text.bstrVal, SysStringLen(text.bstrVal)));
  VariantClear(&text);
  return result;
}

}  // namespace

double dateToMilliseconds(DATE date) {
  return std::round((date - kUnixEpochDay) * kMillisecondsPerDay);
}

DATE millisecondsToDate(double milliseconds) {
  return kUnixEpochDay + milliseconds / kMillisecondsPerDay;
}

HRESULT variantFromJson(const nlohmann::json& value, const CallbackMaker& makeCallback,
                        VARIANT* out) {
  VariantInit(out);
  if (value.is_null()) {
    out->vt = VT_NULL;
  } else if (value.is_boolean()) {
    out->vt = VT_BOOL;
    out->boolVal = value.get<bool>() ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (value.is_number()) {
    setNumber(value, out);
  } else if (value.is_string()) {
    return setText(value.get<std::string>(), out);
  } else if (value.is_object()) {
    return setTagged(value, makeCallback, out);
  } else {
    return DISP_E_TYPEMISMATCH;
  }
  return S_OK;
}

std::optional<nlohmann::json> jsonFromVariant(const VARIANT& value) {
  switch (value.vt) {
    case VT_EMPTY:
      return std::nullopt;
    case VT_NULL:
      return nlohmann::json();
    case VT_BOOL:
      return nlohmann::json(value.boolVal != VARIANT_FALSE);
    case VT_BSTR:
      return nlohmann::json(value.bstrVal ? utf16ToUtf8(std::u16string_view(
                                                value.bstrVal, SysStringLen(value.bstrVal)))
                                          : "");
    case VT_DATE:
      return nlohmann::json{{"$date", dateToMilliseconds(value.date)}};
    case VT_I1:
      return nlohmann::json(value.cVal);
    case VT_I2:
      return nlohmann::json(value.iVal);
    case VT_I4:
      return nlohmann::json(value.lVal);
    case VT_INT:
      return nlohmann::json(value.intVal);
    case VT_I8:
      return nlohmann::json(value.llVal);
    case VT_UI1:
      return nlohmann::json(value.bVal);
    case VT_UI2:
      return nlohmann::json(value.uiVal);
    case VT_UI4:
      return nlohmann::json(value.ulVal);
    case VT_UINT:
      return nlohmann::json(value.uintVal);
    case VT_UI8:
      return nlohmann::json(value.ullVal);
    case VT_R4:
      return nlohmann::json(value.fltVal);
    case VT_R8:
      return nlohmann::json(value.dblVal);
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return nlohmann::json();  // objects do not travel back to the page
    default:
      return textOf(value);
  }
}

}  // namespace platform::webview
