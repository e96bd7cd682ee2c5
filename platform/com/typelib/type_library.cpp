/*
 * Builds a reference-counted type library from a parsed description, holding one reference to a
 * TypeInfo per interface, and hands those out by interface identifier. LoadTypeLib runs the stages
 * in order: read the file, parse and check its text, then build the library, with its own HRESULT
 * for each stage's failure.
 */
#include "platform/com/typelib/type_library.h"

#include <memory>
#include <new>

#include "platform/abi/text_conversion.h"
#include "platform/com/typelib/type_library_file.h"

namespace platform {
TypeLibrary* TypeLibrary::create(typelib::Library library) {
  try {
    // Until release, an early return or a caught bad_alloc drops the one reference, and the
    // destructor then releases the TypeInfos already added.
    std::unique_ptr<TypeLibrary, void (*)(TypeLibrary*)> created(
        new TypeLibrary, [](TypeLibrary* l) { l->Release(); });
    for (typelib::Interface& interface : library.interfaces) {
      // Each interface is moved out of the by-value library into shared, read-only storage.
      auto shared = std::make_shared<const typelib::Interface>(std::move(interface));
      TypeInfo* typeInfo = TypeInfo::create(std::move(shared));
      if (!typeInfo) return nullptr;
      created->typeInfos_.push_back(typeInfo);
    }
    return created.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

TypeLibrary::~TypeLibrary() {
  for (TypeInfo* typeInfo : typeInfos_) typeInfo->Release();
}

HRESULT TypeLibrary::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_ITypeLib) {
    *object = static_cast<ITypeLib*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG TypeLibrary::AddRef() { return ++references_; }

ULONG TypeLibrary::Release() {
  const ULONG remaining = --references_;
  if (remaining == 0) delete this;
  return remaining;
}

HRESULT TypeLibrary::GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** typeInfo) {
  if (!typeInfo) return E_INVALIDARG;
  *typeInfo = nullptr;
  for (TypeInfo* candidate : typeInfos_) {
    // A library read by libraryFromText has no repeated interface identifiers, so the first match
    // is the only one.
    if (candidate->iid() == guid) {
      candidate->AddRef();
      *typeInfo = candidate;
      return S_OK;
    }
  }
  return TYPE_E_ELEMENTNOTFOUND;
}
}  // namespace platform

HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib** library) {
  if (!library) return E_INVALIDARG;
  *library = nullptr;
  if (!file) return E_INVALIDARG;
  std::string text;
  if (const HRESULT hr = platform::readTypeLibraryFile(platform::utf16ToUtf8(file), text);
      FAILED(hr)) {
    return hr;
  }
  auto description = platform::typelib::libraryFromText(text);
  if (!description) return TYPE_E_UNSUPFORMAT;
  platform::TypeLibrary* loaded = platform::TypeLibrary::create(std::move(*description));
  if (!loaded) return E_OUTOFMEMORY;
  *library = loaded;
  return S_OK;
}
