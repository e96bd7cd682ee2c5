// The steps of VariantChangeType. Each converts a value held by value (never
// VT_BYREF) into result, which it fills only on success.
#pragma once

#include "platform/com/com.h"

namespace platform {
// A shallow copy of what source holds, with VT_BYREF followed (once more for
// a referenced VARIANT); BSTRs and interfaces stay borrowed.
HRESULT readByValue(const VARIANT& source, VARIANT& value);

// VT_I1, VT_I2, VT_I4, VT_INT, VT_I8, VT_UI1, VT_UI2, VT_UI4, VT_UINT, with
// half-way values rounded to even as automation does.
HRESULT toInteger(const VARIANT& value, VARTYPE type, VARIANT& result);
// VT_R4 or VT_R8.
HRESULT toReal(const VARIANT& value, VARTYPE type, VARIANT& result);
HRESULT toBoolean(const VARIANT& value, VARIANT& result);
HRESULT toDate(const VARIANT& value, VARIANT& result);
HRESULT toText(const VARIANT& value, VARIANT& result);
}  // namespace platform
