// VariantInit, VariantClear and VariantCopy: a VARIANT owns its BSTR and one
// reference to its interface pointer; VT_BYREF values are borrowed.
#include "platform/com/com.h"
#include "platform/com/variant/variant_types.h"

// Zeroing llVal clears the first 8 bytes of the union, which covers every by-value field.
void VariantInit(VARIANT* variant) {
  if (!variant) return;
  variant->vt = VT_EMPTY;
  variant->wReserved1 = variant->wReserved2 = variant->wReserved3 = 0;
  variant->llVal = 0;
}

HRESULT VariantClear(VARIANT* variant) {
  if (!variant) return E_INVALIDARG;
  // An unknown type is left untouched rather than cleared, since nothing is known about what it
  // owns.
  if (!platform::isValidVariantType(variant->vt)) return DISP_E_BADVARTYPE;
  if (variant->vt == VT_BSTR) {
    SysFreeString(variant->bstrVal);
  } else if ((variant->vt == VT_DISPATCH || variant->vt == VT_UNKNOWN) && variant->punkVal) {
    variant->punkVal->Release();
  }
  VariantInit(variant);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* destination, const VARIANT* source) {
  if (!destination || !source) return E_INVALIDARG;
  // Copying onto itself must stop here, because clearing the destination would free the source's
  // own BSTR.
  if (destination == source) return S_OK;
  if (!platform::isValidVariantType(source->vt)) return DISP_E_BADVARTYPE;
  if (const HRESULT hr = VariantClear(destination); FAILED(hr)) return hr;
  if (source->vt == VT_BSTR && source->bstrVal) {
    // Copying by length keeps any embedded null characters. If allocation fails, the destination
    // is left cleared as VT_EMPTY.
    BSTR copy = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
    if (!copy) return E_OUTOFMEMORY;
    *destination = *source;
    destination->bstrVal = copy;
    return S_OK;
  }
  *destination = *source;
  if ((source->vt == VT_DISPATCH || source->vt == VT_UNKNOWN) && source->punkVal) {
    // The copy shares the interface, so it takes its own reference.
    source->punkVal->AddRef();
  }
  return S_OK;
}
