/*
 * Exposes a fixed set of named members to script through IDispatch. Names are mapped to DISPIDs
 * from one table, which also records whether each member is a method, a property or an indexed
 * property. Invoke checks the call flags against that kind and then dispatches to method,
 * propertyGet or propertyPut. Arguments are read by position and converted to the needed VARIANT
 * type. Text, Item values and Stamp are kept as object state between calls.
 */
#include "sample_object.h"

#include <array>
#include <string_view>

namespace webview_test {
namespace {

// The IDs start at 1 and are consecutive, so kStamp is 7.
enum Member : DISPID { kAdd = 1, kEcho, kFail, kLater, kText, kItem, kStamp };
enum class Kind { method, property, indexed };

struct Entry {
  std::u16string_view name;
  Member id;
  Kind kind;
};
// Name lookup uses exact, case-sensitive comparison against these names.
constexpr std::array<Entry, 7> kMembers{{{u"Add", kAdd, Kind::method},
                                         {u"Echo", kEcho, Kind::method},
                                         {u"Fail", kFail, Kind::method},
                                         {u"Later", kLater, Kind::method},
                                         {u"Text", kText, Kind::property},
                                         {u"Item", kItem, Kind::indexed},
                                         {u"Stamp", kStamp, Kind::property}}};

// Does a linear search; an unknown id returns null, which Invoke turns into DISP_E_MEMBERNOTFOUND.
const Entry* find(DISPID id) {
  for (const Entry& e : kMembers) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

// The argument at position (first = 0) converted to type.
HRESULT argument(const DISPPARAMS& params, UINT position, VARTYPE type, VARIANT* out) {
  VariantInit(out);
  if (position >= params.cArgs) return DISP_E_BADPARAMCOUNT;
  // DISPPARAMS stores arguments last-first, so position 0 is rgvarg[cArgs - 1]. For Add(20, 1),
  // cArgs is 2, position 0 reads rgvarg[1] = 20 and position 1 reads rgvarg[0] = 1. A conversion
  // to VT_BSTR allocates a string that the caller must clear.
  return VariantChangeType(out, &params.rgvarg[params.cArgs - 1 - position], 0, type);
}

HRESULT setText(const std::u16string& text, VARIANT* result) {
  // A caller that wants no result still gets success, and nothing is allocated.
  if (!result) return S_OK;
  result->vt = VT_BSTR;
  // The length is passed explicitly, so embedded null characters are kept.
  result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return S_OK;
}

}  // namespace

// A count of zero says no type information exists, which matches GetTypeInfo always failing.
HRESULT SampleObject::GetTypeInfoCount(UINT* count) {
  *count = 0;
  return S_OK;
}

HRESULT SampleObject::GetTypeInfo(UINT, LCID, ITypeInfo**) { return TYPE_E_ELEMENTNOTFOUND; }

HRESULT SampleObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  // Only one name per call is resolved, so requests that also name arguments are refused.
  if (count != 1) return DISP_E_UNKNOWNNAME;
  for (const Entry& e : kMembers) {
    if (e.name == std::u16string_view(names[0])) {
      ids[0] = e.id;
      return S_OK;
    }
  }
  ids[0] = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

HRESULT SampleObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                             VARIANT* result, EXCEPINFO*, UINT*) {
  const Entry* entry = find(id);
  // A null params is refused even for members that take no arguments.
  if (!entry || !params) return DISP_E_MEMBERNOTFOUND;
  if (result) VariantInit(result);
  // Puts are checked first, so a put on a method is refused. A get on a method is also refused
  // unless DISPATCH_METHOD is set, while a property call needs DISPATCH_PROPERTYGET.
  if (flags & DISPATCH_PROPERTYPUT)
    return entry->kind == Kind::method ? DISP_E_MEMBERNOTFOUND : propertyPut(id, *params);
  if (entry->kind == Kind::method)
    return (flags & DISPATCH_METHOD) ? method(id, *params, result) : DISP_E_MEMBERNOTFOUND;
  return (flags & DISPATCH_PROPERTYGET) ? propertyGet(id, *params, result) : DISP_E_MEMBERNOTFOUND;
}

HRESULT SampleObject::method(DISPID id, DISPPARAMS& params, VARIANT* result) {
  VARIANT a, b;
  switch (id) {
    case kAdd:
      // Each operand is converted to a 32-bit integer, so any value VariantChangeType can convert
      // is accepted; a failed conversion reports a type mismatch.
      if (FAILED(argument(params, 0, VT_I4, &a)) || FAILED(argument(params, 1, VT_I4, &b)))
        return DISP_E_TYPEMISMATCH;
      if (result) result->vt = VT_I4, result->lVal = a.lVal + b.lVal;
      return S_OK;
    case kEcho:
      if (params.cArgs != 1) return DISP_E_BADPARAMCOUNT;
      // The type is recorded as received, before any conversion, and VariantCopy returns the same
      // value.
      lastEchoType = params.rgvarg[0].vt;
      return result ? VariantCopy(result, &params.rgvarg[0]) : S_OK;
    case kFail:
      return DISP_E_TYPEMISMATCH;
    case kLater:
      // Later takes exactly one argument, and it must already be an IDispatch, such as a script
      // function; any other argument is a type mismatch.
      if (params.cArgs != 1 || params.rgvarg[0].vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
      laterFunction = params.rgvarg[0].pdispVal;
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT SampleObject::propertyGet(DISPID id, DISPPARAMS& params, VARIANT* result) {
  VARIANT index;
  switch (id) {
    case kText:
      return setText(text_, result);
    case kStamp:
      if (result) result->vt = VT_DATE, result->date = stamp_;
      return S_OK;
    case kItem:
      // The index is the first argument. std::map's operator[] inserts an empty string for an
      // index never set, so reading it returns "".
      if (FAILED(argument(params, 0, VT_I4, &index))) return DISP_E_BADPARAMCOUNT;
      return setText(items_[index.lVal], result);
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT SampleObject::propertyPut(DISPID id, DISPPARAMS& params) {
  VARIANT value, index;
  // For an indexed put the index comes first and the new value last. For Item[3] = 'x', cArgs is
  // 2, so the index is read from position 0 and 'x' from position 1. When cArgs is 0, both reads
  // fail the count check.
  const UINT last = params.cArgs == 0 ? 0 : params.cArgs - 1;
  switch (id) {
    case kText:
      if (FAILED(argument(params, 0, VT_BSTR, &value))) return DISP_E_TYPEMISMATCH;
      text_.assign(value.bstrVal, SysStringLen(value.bstrVal));
      // The converted copy is freed once its characters are in text_; a DATE allocates nothing, so
      // the Stamp case needs no clear.
      VariantClear(&value);
      return S_OK;
    case kStamp:
      if (FAILED(argument(params, 0, VT_DATE, &value))) return DISP_E_TYPEMISMATCH;
      stamp_ = value.date;
      return S_OK;
    case kItem:
      if (FAILED(argument(params, 0, VT_I4, &index)) ||
          FAILED(argument(params, last, VT_BSTR, &value))) {
        return DISP_E_TYPEMISMATCH;
      }
      items_[index.lVal].assign(value.bstrVal, SysStringLen(value.bstrVal));
      VariantClear(&value);
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

}  // namespace webview_test
