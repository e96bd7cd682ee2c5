// Reference counting and QueryInterface for our browser objects: the object
// derives from its most derived interface and names every interface it
// answers to (that one and its bases).
#pragma once

#include <atomic>
#include <utility>

#include "platform/com/com.h"
#include "platform/webview/interface/com_ref.h"

namespace platform::webview {

template <class T>
constexpr const GUID& interfaceId() {
  return T::iid;
}
template <>
constexpr const GUID& interfaceId<IDispatch>() {
  return IID_IDispatch;
}

template <class Primary, class... Bases>
class ComObject : public Primary {
 public:
  HRESULT QueryInterface(REFIID requested, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    const bool found =
        answer<Primary>(requested, object) || (answer<Bases>(requested, object) || ...);
    if (!found && requested == IID_IUnknown) *object = static_cast<Primary*>(this);
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;

 private:
  template <class Interface>
  bool answer(REFIID requested, void** object) {
    if (!(requested == interfaceId<Interface>())) return false;
    *object = static_cast<Interface*>(this);
    return true;
  }

  std::atomic<ULONG> references_{1};
};

// Creates an object whose first reference the returned ComRef holds.
template <class T, class... Args>
ComRef<T> makeObject(Args&&... args) {
  return ComRef<T>::adopt(new T(std::forward<Args>(args)...));
}

}  // namespace platform::webview
