/*
 * Answers name lookups for one interface of a loaded type library and counts its own references
 * atomically, deleting itself at zero. A member is found by name first, then each further name by
 * its position among that member's parameters, all compared with sameName, so ASCII letter case
 * does not matter.
 */
#include "platform/com/typelib/type_info.h"

#include <new>
#include <string>

namespace platform {
TypeInfo* TypeInfo::create(std::shared_ptr<const typelib::Interface> interface) {
  // A failed allocation gives null instead of throwing; the count starts at one.
  return new (std::nothrow) TypeInfo(std::move(interface));
}

TypeInfo::TypeInfo(std::shared_ptr<const typelib::Interface> interface)
    : interface_(std::move(interface)) {}

HRESULT TypeInfo::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  // Each success adds a reference that the caller must release.
  if (riid == IID_IUnknown || riid == IID_ITypeInfo) {
    *object = static_cast<ITypeInfo*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG TypeInfo::AddRef() { return ++references_; }

ULONG TypeInfo::Release() {
  const ULONG remaining = --references_;
  if (remaining == 0) delete this;
  return remaining;
}

const typelib::Member* TypeInfo::memberNamed(std::u16string_view name) const {
  for (const typelib::Member& member : interface_->members) {
    if (typelib::sameName(member.name, name)) return &member;
  }
  return nullptr;
}

// A parameter's identifier is its position, as automation numbers them.
MEMBERID TypeInfo::parameterId(DISPID member, std::u16string_view name) const {
  for (const typelib::Member& candidate : interface_->members) {
    // Both halves of a property share an identifier, so the first with a matching parameter name
    // wins; a name matching a member's second parameter gives 1.
    if (candidate.id != member) continue;
    for (std::size_t i = 0; i < candidate.parameters.size(); ++i) {
      if (typelib::sameName(candidate.parameters[i].name, name)) return static_cast<MEMBERID>(i);
    }
  }
  return DISPID_UNKNOWN;
}

HRESULT TypeInfo::GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) {
  if (count == 0) return S_OK;
  if (!names || !ids) return E_INVALIDARG;
  auto nameAt = [&](UINT i) {
    return names[i] ? std::u16string_view(names[i]) : std::u16string_view();
  };
  // A null first name counts as unknown, so every id becomes DISPID_UNKNOWN.
  const typelib::Member* member = names[0] ? memberNamed(nameAt(0)) : nullptr;
  if (!member) {
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  ids[0] = member->id;
  HRESULT result = S_OK;
  for (UINT i = 1; i < count; ++i) {
    ids[i] = names[i] ? parameterId(member->id, nameAt(i)) : DISPID_UNKNOWN;
    if (ids[i] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
  }
  return result;
}
}  // namespace platform
