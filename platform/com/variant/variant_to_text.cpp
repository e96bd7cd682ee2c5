// The text target of VariantChangeType: anything with a text form to BSTR.
#include <string>

#include "platform/com/variant/variant_coercion.h"
#include "platform/com/variant/variant_text.h"

namespace platform {
namespace {
// The text of a value, or a failure for values without one.
HRESULT textOf(const VARIANT& value, std::u16string& text) {
  // VT_EMPTY gives empty text with S_OK. Any type without a case here (VT_NULL, VT_ERROR,
  // VT_DISPATCH, by-reference types) fails with DISP_E_TYPEMISMATCH, and toText then returns
  // without touching its result.
  switch (value.vt) {
    case VT_EMPTY:
      text.clear();
      return S_OK;
    case VT_I1:
      text = formatInteger(value.cVal);
      return S_OK;
    case VT_I2:
      text = formatInteger(value.iVal);
      return S_OK;
    case VT_I4:
      text = formatInteger(value.lVal);
      return S_OK;
    case VT_INT:
      text = formatInteger(value.intVal);
      return S_OK;
    case VT_I8:
      text = formatInteger(value.llVal);
      return S_OK;
    case VT_UI1:
      text = formatUnsigned(value.bVal);
      return S_OK;
    case VT_UI2:
      text = formatUnsigned(value.uiVal);
      return S_OK;
    case VT_UI4:
      text = formatUnsigned(value.ulVal);
      return S_OK;
    case VT_UINT:
      text = formatUnsigned(value.uintVal);
      return S_OK;
    case VT_UI8:
      text = formatUnsigned(value.ullVal);
      return S_OK;
    case VT_R4:
      text = formatReal(value.fltVal, 7);
      return S_OK;
    case VT_R8:
      text = formatReal(value.dblVal, 15);
      return S_OK;
    case VT_CY:
      // A currency value is a 64-bit integer scaled by 10000, so llVal 12345 becomes 1.2345 before
      // it is formatted.
      text = formatReal(static_cast<double>(value.llVal) / 10000.0, 15);
      return S_OK;
    case VT_BOOL:
      // Any nonzero boolVal reads as "True", not only VARIANT_TRUE.
      text = value.boolVal ? u"True" : u"False";
      return S_OK;
    case VT_DATE: {
      auto date = formatDate(value.date);
      // formatDate gives no value for a date it cannot render, and that is reported as an
      // overflow.
      if (!date) return DISP_E_OVERFLOW;
      text = std::move(*date);
      return S_OK;
    }
    default:
      return DISP_E_TYPEMISMATCH;
  }
}
}  // namespace

// The result is written only on success. VariantInit overwrites it without freeing what it held,
// so the caller must already have released any earlier contents.
HRESULT toText(const VARIANT& value, VARIANT& result) {
  BSTR text = nullptr;
  if (value.vt == VT_BSTR) {
    // A null BSTR is the empty text and stays null, as a copy would keep it.
    if (value.bstrVal) {
      // The length comes from SysStringLen, so embedded null characters are copied too.
      text = SysAllocStringLen(value.bstrVal, SysStringLen(value.bstrVal));
      if (!text) return E_OUTOFMEMORY;
    }
  } else {
    std::u16string characters;
    if (const HRESULT hr = textOf(value, characters); FAILED(hr)) return hr;
    // Empty text from textOf still allocates a non-null, zero-length BSTR, unlike the null BSTR
    // kept above.
    text = SysAllocStringLen(characters.data(), static_cast<UINT>(characters.size()));
    if (!text) return E_OUTOFMEMORY;
  }
  VariantInit(&result);
  result.vt = VT_BSTR;
  result.bstrVal = text;
  return S_OK;
}
}  // namespace platform
