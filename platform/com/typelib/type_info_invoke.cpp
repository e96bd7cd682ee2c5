// ITypeInfo::Invoke: picks the member by identifier and flags, converts the
// arguments, calls the method through its slot and hands back its result.
#include "platform/com/typelib/dispatch_arguments.h"
#include "platform/com/typelib/type_info.h"
#include "platform/com/typelib/vtable_call.h"

namespace platform {
namespace {
using typelib::MemberKind;

constexpr WORD anyPut = DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF;
constexpr WORD anyFlag = DISPATCH_METHOD | DISPATCH_PROPERTYGET | anyPut;

// A write names its value DISPID_PROPERTYPUT; no other named argument is
// understood.
HRESULT checkNamedArguments(const DISPPARAMS& params, WORD flags) {
  if (params.cNamedArgs == 0) return S_OK;
  if (params.cNamedArgs > params.cArgs || !params.rgdispidNamedArgs) return E_INVALIDARG;
  const bool isPutValue =
      params.cNamedArgs == 1 && params.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
  return (flags & anyPut) && isPutValue ? S_OK : DISP_E_NONAMEDARGS;
}

// Which flags reach a member: a write only a property write (a reference
// write too, as scripts assign objects that way); a method call a method; a
// read a property read. Scripts ask for METHOD | PROPERTYGET when unsure.
bool isReachedBy(MemberKind kind, WORD flags) {
  if (flags & anyPut) return kind == MemberKind::propertyPut;
  if (kind == MemberKind::method) return flags & DISPATCH_METHOD;
  return kind == MemberKind::propertyGet && (flags & DISPATCH_PROPERTYGET);
}
}  // namespace

HRESULT TypeInfo::findMember(MEMBERID id, WORD flags, const typelib::Member*& member) const {
  if (!(flags & anyFlag)) return E_INVALIDARG;
  for (const typelib::Member& candidate : interface_->members) {
    if (candidate.id == id && isReachedBy(candidate.kind, flags)) {
      member = &candidate;
      return S_OK;
    }
  }
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT TypeInfo::Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO*, UINT* argumentError) {
  if (!instance) return E_INVALIDARG;
  const typelib::Member* member = nullptr;
  if (const HRESULT hr = findMember(id, flags, member); FAILED(hr)) return hr;
  const DISPPARAMS none{};
  const DISPPARAMS& given = params ? *params : none;
  if (const HRESULT hr = checkNamedArguments(given, flags); FAILED(hr)) return hr;
  DispatchArguments arguments;
  if (const HRESULT hr = arguments.convert(*member, given, argumentError); FAILED(hr)) return hr;
  // A failure of the method itself goes back as it is; the page sees it.
  const HRESULT hr = callVirtualSlot(instance, member->slot, arguments.callArguments());
  if (SUCCEEDED(hr)) arguments.deliverResult(result);
  return hr;
}
}  // namespace platform
