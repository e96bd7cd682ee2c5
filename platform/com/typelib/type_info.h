// ITypeInfo over one interface of a loaded type library: names to dispatch
// identifiers, and Invoke that converts the arguments to the declared types
// and calls the method through its virtual-table slot.
#pragma once

#include <atomic>
#include <memory>

#include "platform/com/com.h"
#include "platform/com/typelib/type_library_model.h"

namespace platform {
class TypeInfo final : public ITypeInfo {
 public:
  // With one reference, owned by the caller.
  static TypeInfo* create(std::shared_ptr<const typelib::Interface> interface);

  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  // The first name is a member's, any further ones its parameters'; each
  // name not found gets DISPID_UNKNOWN and the call DISP_E_UNKNOWNNAME.
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override;
  // On success *result (when given) receives the [out, retval] value, or
  // VT_EMPTY; as an out parameter it is written over, not cleared first.
  // A failed HRESULT of the method itself is returned as it is.
  HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argumentError) override;

  const GUID& iid() const { return interface_->iid; }

 private:
  explicit TypeInfo(std::shared_ptr<const typelib::Interface> interface);
  ~TypeInfo() = default;
  HRESULT findMember(MEMBERID id, WORD flags, const typelib::Member*& member) const;
  const typelib::Member* memberNamed(std::u16string_view name) const;
  MEMBERID parameterId(DISPID member, std::u16string_view name) const;

  std::atomic<ULONG> references_{1};
  std::shared_ptr<const typelib::Interface> interface_;
};
}  // namespace platform
