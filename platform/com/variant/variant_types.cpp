/*
 * Decides which VARTYPEs a VARIANT may carry: isValueType accepts a fixed list of plain types, and
 * isValidVariantType also accepts VT_BYREF over those types or over VT_VARIANT.
 */
#include "platform/com/variant/variant_types.h"

namespace platform {
bool isValueType(VARTYPE type) {
  switch (type) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_INT:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
    case VT_UINT:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_UNKNOWN:
    case VT_ERROR:
    case VT_BOOL:
      return true;
    default:
      return false;
  }
}

bool isValidVariantType(VARTYPE type) {
  // Without VT_BYREF, bare VT_VARIANT and every combination with other flag bits fall to
  // isValueType's default and are rejected.
  if (!(type & VT_BYREF)) return isValueType(type);
  const auto referenced = static_cast<VARTYPE>(type & ~VT_BYREF);
  // EMPTY and NULL carry no value to refer to.
  if (referenced == VT_EMPTY || referenced == VT_NULL) return false;
  return referenced == VT_VARIANT || isValueType(referenced);
}
}  // namespace platform
