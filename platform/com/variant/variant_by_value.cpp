#include <cstdint>
#include <cstring>

#include "platform/com/variant/variant_coercion.h"
#include "platform/com/variant/variant_types.h"

namespace platform {
namespace {
std::size_t valueSize(VARTYPE type) {
  switch (type) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
      return 4;
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return sizeof(void*);
    default:  // I8, UI8, R8, CY, DATE
      return 8;
  }
}

// The referenced value lands at the start of the union, where the VARIANT
// of that type keeps it.
void copyReferenced(const VARIANT& source, VARTYPE type, VARIANT& value) {
  VariantInit(&value);
  value.vt = type;
  std::memcpy(&value.llVal, source.byref, valueSize(type));
}
}  // namespace

HRESULT readByValue(const VARIANT& source, VARIANT& value) {
  if (!isValidVariantType(source.vt)) return DISP_E_BADVARTYPE;
  if (!(source.vt & VT_BYREF)) {
    value = source;
    return S_OK;
  }
  if (!source.byref) return E_INVALIDARG;
  const auto referenced = static_cast<VARTYPE>(source.vt & ~VT_BYREF);
  if (referenced != VT_VARIANT) {
    copyReferenced(source, referenced, value);
    return S_OK;
  }
  const VARIANT& inner = *source.pvarVal;
  // A referenced VARIANT may itself refer to a value, but not to another VARIANT.
  if (inner.vt == (VT_BYREF | VT_VARIANT)) return DISP_E_TYPEMISMATCH;
  return readByValue(inner, value);
}
}  // namespace platform
