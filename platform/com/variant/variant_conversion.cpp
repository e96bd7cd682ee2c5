// VariantChangeType: the automation conversions the bridge relies on. An
// object is never asked for its value property, so a page's function passed
// where a number or text is expected is a type mismatch rather than a call.
#include "platform/com/com.h"
#include "platform/com/variant/variant_coercion.h"
#include "platform/com/variant/variant_types.h"

namespace {
bool isObject(VARTYPE type) { return type == VT_DISPATCH || type == VT_UNKNOWN; }

HRESULT toInterface(const VARIANT& value, VARTYPE type, VARIANT& result) {
  VariantInit(&result);
  result.vt = type;
  if (value.vt == VT_EMPTY) return S_OK;  // a null interface
  if (!isObject(value.vt)) return DISP_E_TYPEMISMATCH;
  IUnknown* object = value.punkVal;
  if (!object) return S_OK;
  if (value.vt == type) {
    object->AddRef();
    result.punkVal = object;
    return S_OK;
  }
  void* converted = nullptr;
  const IID& iid = type == VT_DISPATCH ? IID_IDispatch : IID_IUnknown;
  if (FAILED(object->QueryInterface(iid, &converted)) || !converted) return DISP_E_TYPEMISMATCH;
  result.byref = converted;
  return S_OK;
}

// EMPTY and NULL turn into each other and nothing else.
HRESULT toNothing(const VARIANT& value, VARTYPE type, VARIANT& result) {
  if (value.vt != VT_EMPTY && value.vt != VT_NULL) return DISP_E_TYPEMISMATCH;
  VariantInit(&result);
  result.vt = type;
  return S_OK;
}

HRESULT convert(const VARIANT& value, VARTYPE type, VARIANT& result) {
  if (value.vt == VT_NULL && type != VT_EMPTY && type != VT_NULL) return DISP_E_TYPEMISMATCH;
  switch (type) {
    case VT_EMPTY:
    case VT_NULL:
      return toNothing(value, type, result);
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_INT:
    case VT_I8:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UINT:
      return platform::toInteger(value, type, result);
    case VT_R4:
    case VT_R8:
      return platform::toReal(value, type, result);
    case VT_BOOL:
      return platform::toBoolean(value, result);
    case VT_DATE:
      return platform::toDate(value, result);
    case VT_BSTR:
      return platform::toText(value, result);
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return toInterface(value, type, result);
    default:
      // Types held but not converted (CY, ERROR, UI8) only copy to themselves.
      if (value.vt != type) return DISP_E_TYPEMISMATCH;
      VariantInit(&result);
      return VariantCopy(&result, &value);
  }
}
}  // namespace

HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, WORD, VARTYPE type) {
  if (!destination || !source) return E_INVALIDARG;
  if (!platform::isValueType(type)) return DISP_E_BADVARTYPE;
  VARIANT value;
  if (const HRESULT hr = platform::readByValue(*source, value); FAILED(hr)) return hr;
  VARIANT result;
  if (const HRESULT hr = convert(value, type, result); FAILED(hr)) return hr;
  // Clearing the destination comes last: it may be the source itself.
  if (const HRESULT hr = VariantClear(destination); FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  *destination = result;
  return S_OK;
}
