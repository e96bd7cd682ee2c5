#include "bridge/host_object_nodejs.h"

#include <utility>

#include "failure/failure_report.h"
#include "platform/abi/text_conversion.h"

namespace {
constexpr const char* kReportSource = "HostObjectNodeJsImpl";
}

HostObjectNodeJs::HostObjectNodeJs(TaskPoster runOnWindowThread, ShellAccess& shell)
    : shell_(shell),
      active_(shell.activePair()),
      sampleText_(u"Example Property String Value"),
      runOnWindowThread_(std::move(runOnWindowThread)) {}

HostObjectNodeJs::~HostObjectNodeJs() {
  if (typeLibrary_) typeLibrary_->Release();
}

HRESULT HostObjectNodeJs::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IHostObjectNodeJs) {
    *object = static_cast<IHostObjectNodeJs*>(this);
  } else if (riid == IID_IDispatch) {
    *object = static_cast<IDispatch*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG HostObjectNodeJs::AddRef() { return ++references_; }

ULONG HostObjectNodeJs::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT HostObjectNodeJs::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 1;
  return S_OK;
}

// The library is loaded on first need and kept; a failed load is tried
// again at the next call, so a library put in place later is found.
HRESULT HostObjectNodeJs::GetTypeInfo(UINT index, LCID, ITypeInfo** typeInfo) {
  if (index != 0) return TYPE_E_ELEMENTNOTFOUND;
  if (!typeInfo) return E_POINTER;
  if (!typeLibrary_) {
    const HRESULT hr = LoadTypeLib(u"zelvo.tlb", &typeLibrary_);
    if (FAILED(hr)) {
      typeLibrary_ = nullptr;
      return logFailure(hr, kReportSource, 688);
    }
  }
  return typeLibrary_->GetTypeInfoOfGuid(IID_IHostObjectNodeJs, typeInfo);
}

HRESULT HostObjectNodeJs::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID locale,
                                        DISPID* ids) {
  ITypeInfo* typeInfo = nullptr;
  const HRESULT hr = GetTypeInfo(0, locale, &typeInfo);
  if (FAILED(hr)) return logFailure(hr, kReportSource, __LINE__);
  const HRESULT result = typeInfo->GetIDsOfNames(names, count, ids);
  typeInfo->Release();
  return result;
}

HRESULT HostObjectNodeJs::Invoke(DISPID id, REFIID, LCID locale, WORD flags, DISPPARAMS* params,
                                 VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
  ITypeInfo* typeInfo = nullptr;
  const HRESULT hr = GetTypeInfo(0, locale, &typeInfo);
  if (FAILED(hr)) return logFailure(hr, kReportSource, __LINE__);
  failureText_.clear();
  const HRESULT outcome = typeInfo->Invoke(static_cast<IHostObjectNodeJs*>(this), id, flags, params,
                                           result, exception, argumentError);
  typeInfo->Release();
  if (SUCCEEDED(outcome) || failureText_.empty() || !exception) return outcome;
  // As an automation object raises an exception: the method's own code in
  // scode, the sentence as the description.
  *exception = EXCEPINFO{};
  exception->bstrSource = SysAllocString(u"nodeJs");
  exception->bstrDescription =
      SysAllocStringLen(failureText_.data(), static_cast<UINT>(failureText_.size()));
  exception->scode = outcome;
  failureText_.clear();
  return DISP_E_EXCEPTION;
}

HRESULT HostObjectNodeJs::fail(HRESULT hr, std::string_view sentence) {
  failureText_ = platform::utf8ToUtf16(sentence);
  return hr;
}
