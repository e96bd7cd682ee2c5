// The browser environment, its creation options and the loader function.
#pragma once

#include "platform/webview/interface/webview2_controller.h"

struct ICoreWebView2Environment : IUnknown {
  static constexpr GUID iid =
      GUID{0x355f2e0d, 0xe866, 0x488a, {0xa4, 0xb9, 0x3f, 0x2a, 0x68, 0x07, 0x29, 0xdb}};
  // Creates the browser inside parent; the handler runs later from the main loop.
  virtual HRESULT CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) = 0;
  virtual HRESULT get_BrowserVersionString(LPWSTR* version) = 0;

 protected:
  ~ICoreWebView2Environment() = default;
};

struct ICoreWebView2EnvironmentOptions : IUnknown {
  static constexpr GUID iid =
      GUID{0xe5c325a1, 0x0494, 0x461c, {0xab, 0x18, 0x08, 0x70, 0xdf, 0x63, 0x80, 0x1a}};
  virtual HRESULT get_AdditionalBrowserArguments(LPWSTR* arguments) = 0;
  virtual HRESULT put_AdditionalBrowserArguments(LPCWSTR arguments) = 0;
  virtual HRESULT get_TargetCompatibleBrowserVersion(LPWSTR* version) = 0;
  virtual HRESULT put_TargetCompatibleBrowserVersion(LPCWSTR version) = 0;

 protected:
  ~ICoreWebView2EnvironmentOptions() = default;
};

// Starts creating an environment and returns at once; the handler runs later
// from the main loop. browserFolder must be null (the installed WebKitGTK);
// userDataFolder holds the browser's data and cache ("" or null: WebKitGTK's
// own folders). Fails at once without a display.
HRESULT CreateCoreWebView2EnvironmentWithOptions(
    LPCWSTR browserFolder, LPCWSTR userDataFolder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);
