// The arguments the browser's events hand to their handlers. Text comes back
// allocated with CoTaskMemAlloc; the caller frees it with CoTaskMemFree.
#pragma once

#include "platform/webview/interface/webview2_types.h"

struct ICoreWebView2NavigationStartingEventArgs : IUnknown {
  static constexpr GUID iid =
      GUID{0x58da9b6e, 0x710a, 0x48ca, {0xbc, 0x5c, 0xa5, 0x24, 0xe6, 0x88, 0xcd, 0x94}};
  virtual HRESULT get_Uri(LPWSTR* uri) = 0;
  virtual HRESULT get_IsUserInitiated(BOOL* userInitiated) = 0;
  virtual HRESULT get_IsRedirected(BOOL* redirected) = 0;
  virtual HRESULT get_Cancel(BOOL* cancel) = 0;
  virtual HRESULT put_Cancel(BOOL cancel) = 0;
  virtual HRESULT get_NavigationId(UINT64* navigationId) = 0;

 protected:
  ~ICoreWebView2NavigationStartingEventArgs() = default;
};

struct ICoreWebView2NavigationCompletedEventArgs : IUnknown {
  static constexpr GUID iid =
      GUID{0x8c708bfc, 0xf3d2, 0x40b7, {0x85, 0x51, 0xec, 0x8b, 0x81, 0xf0, 0xed, 0x5b}};
  virtual HRESULT get_IsSuccess(BOOL* success) = 0;
  virtual HRESULT get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* status) = 0;
  virtual HRESULT get_NavigationId(UINT64* navigationId) = 0;

 protected:
  ~ICoreWebView2NavigationCompletedEventArgs() = default;
};

// Handled: the host took care of the request. No window is ever created here.
struct ICoreWebView2NewWindowRequestedEventArgs : IUnknown {
  static constexpr GUID iid =
      GUID{0xc1ebd707, 0xb14a, 0x4fcc, {0xb9, 0xac, 0x80, 0xe2, 0x71, 0x42, 0xe8, 0xb9}};
  virtual HRESULT get_Uri(LPWSTR* uri) = 0;
  virtual HRESULT get_IsUserInitiated(BOOL* userInitiated) = 0;
  virtual HRESULT get_Handled(BOOL* handled) = 0;
  virtual HRESULT put_Handled(BOOL handled) = 0;

 protected:
  ~ICoreWebView2NewWindowRequestedEventArgs() = default;
};

struct ICoreWebView2WebMessageReceivedEventArgs : IUnknown {
  static constexpr GUID iid =
      GUID{0x24f24460, 0x51fb, 0x407e, {0xad, 0x3b, 0x4b, 0x7d, 0x68, 0xd7, 0x43, 0xcf}};
  virtual HRESULT get_Source(LPWSTR* source) = 0;
  virtual HRESULT get_WebMessageAsJson(LPWSTR* json) = 0;
  // E_INVALIDARG when the message is not a string.
  virtual HRESULT TryGetWebMessageAsString(LPWSTR* text) = 0;

 protected:
  ~ICoreWebView2WebMessageReceivedEventArgs() = default;
};
