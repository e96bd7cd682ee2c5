// Values between the page's JSON and VARIANTs. In JSON, a page function is
// {"$fn": id} and a date {"$date": milliseconds since 1970 UTC}; every other
// value is itself. Integers that fit 32 bits become VT_I4, other numbers
// VT_R8, strings VT_BSTR, booleans VT_BOOL, null VT_NULL.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/com/com.h"

namespace platform::webview {

// Makes the callback object for page function id; returns a new reference.
using CallbackMaker = std::function<IDispatch*(std::int64_t id)>;

// DISP_E_TYPEMISMATCH for a value of no supported kind.
HRESULT variantFromJson(const nlohmann::json& value, const CallbackMaker& makeCallback,
                        VARIANT* out);
// Nothing for VT_EMPTY (the page sees undefined); objects become null.
std::optional<nlohmann::json> jsonFromVariant(const VARIANT& value);

double dateToMilliseconds(DATE date);
DATE millisecondsToDate(double milliseconds);

}  // namespace platform::webview
