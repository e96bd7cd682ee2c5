// ITypeLib over a loaded type library file: one type information object per
// interface it describes.
#pragma once

#include <atomic>
#include <vector>

#include "platform/com/com.h"
#include "platform/com/typelib/type_info.h"
#include "platform/com/typelib/type_library_model.h"

namespace platform {
class TypeLibrary final : public ITypeLib {
 public:
  // With one reference, owned by the caller; null when memory ran out.
  static TypeLibrary* create(typelib::Library library);

  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // TYPE_E_ELEMENTNOTFOUND for an interface the library does not describe.
  HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** typeInfo) override;

 private:
  TypeLibrary() = default;
  ~TypeLibrary();

  std::atomic<ULONG> references_{1};
  std::vector<TypeInfo*> typeInfos_;  // one reference each
};

// The contents of the type library file a name leads to: a name without "/"
// in the program's own folder, then in the current folder; any other path as
// given. TYPE_E_CANTLOADLIBRARY when no readable file is there,
// TYPE_E_UNSUPFORMAT when it is far too large to be a type library.
HRESULT readTypeLibraryFile(const std::string& name, std::string& text);
}  // namespace platform
