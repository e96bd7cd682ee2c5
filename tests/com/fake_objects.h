// Small COM objects for the conversion tests: an IDispatch, and an object
// that answers IUnknown only. Both count their references, since handing
// references over correctly is part of what a conversion does.
#pragma once

#include <atomic>

#include "platform/com/com.h"

namespace comtest {
class FakeDispatch final : public IDispatch {
 public:
  FakeDispatch() = default;
  FakeDispatch(const FakeDispatch&) = delete;
  FakeDispatch& operator=(const FakeDispatch&) = delete;
  ~FakeDispatch() = default;

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
      *object = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override { return --references_; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  // References held besides the test's own.
  ULONG extraReferences() const { return references_ - 1; }

 private:
  std::atomic<ULONG> references_{1};
};

class PlainUnknown final : public IUnknown {
 public:
  PlainUnknown() = default;
  PlainUnknown(const PlainUnknown&) = delete;
  PlainUnknown& operator=(const PlainUnknown&) = delete;
  ~PlainUnknown() = default;

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (riid == IID_IUnknown) {
      *object = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override { return --references_; }
  ULONG extraReferences() const { return references_ - 1; }

 private:
  std::atomic<ULONG> references_{1};
};
}  // namespace comtest
