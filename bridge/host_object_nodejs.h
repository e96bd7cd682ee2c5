// The scriptable object the page calls as nodeJs. Names and arguments are
// resolved through the type library "zelvo.tlb"; the object itself only
// implements the methods.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "bridge/host_object_interface.h"
#include "bridge/shell_access.h"

class HostObjectNodeJs final : public IHostObjectNodeJs, public IDispatch {
 public:
  using Task = std::function<void()>;
  using TaskPoster = std::function<void(Task)>;

  // The shell's players, windows and keys are reached through shell, which
  // outlives the object.
  HostObjectNodeJs(TaskPoster runOnWindowThread, ShellAccess& shell);

  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** typeInfo) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                        DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

  // Every method of the page's interface, in the description's order; each
  // is defined in one of the host_object_*.cpp files.
  ZELVO_IHOSTOBJECTNODEJS_OVERRIDES

  virtual ~HostObjectNodeJs();

 private:
  HRESULT runDialog(BSTR folder, BSTR extensions, IDispatch* callback, bool save);
  // The shell's active pair, read at each call: selectEngine switches it.
  Player_WebWiew* mainPlayer() const { return active_.main; }
  Player_WebWiew* pipPlayer() const { return active_.pip; }
  // Ends the current call with hr; Invoke hands the sentence to the caller
  // as the exception's description.
  HRESULT fail(HRESULT hr, std::string_view sentence);

  std::atomic<ULONG> references_{1};
  ShellAccess& shell_;
  const EnginePair& active_;
  std::u16string sampleText_;
  std::map<INT, std::u16string> sampleTexts_;
  TaskPoster runOnWindowThread_;
  ITypeLib* typeLibrary_ = nullptr;
  DATE sampleDate_ = 0.0;
  std::u16string failureText_;  // the sentence of the call that is running, if it failed
};
