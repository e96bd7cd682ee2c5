// The browser's settings, in the three steps the shell queries them by.
#pragma once

#include "platform/webview/interface/webview2_types.h"

// The first step of the settings chain: four switches, each with a getter that fills a BOOL
// out-parameter and a setter that takes one.
struct ICoreWebView2Settings : IUnknown {
  // The identifier a caller uses to ask for this step; each step in the chain has its own.
  static constexpr GUID iid =
      GUID{0xff72a597, 0x26b8, 0x404a, {0x81, 0x9d, 0xa5, 0x55, 0x25, 0xd9, 0x85, 0x7b}};
  virtual HRESULT get_IsScriptEnabled(BOOL* enabled) = 0;
  virtual HRESULT put_IsScriptEnabled(BOOL enabled) = 0;
  virtual HRESULT get_IsWebMessageEnabled(BOOL* enabled) = 0;
  virtual HRESULT put_IsWebMessageEnabled(BOOL enabled) = 0;
  virtual HRESULT get_AreDefaultScriptDialogsEnabled(BOOL* enabled) = 0;
  virtual HRESULT put_AreDefaultScriptDialogsEnabled(BOOL enabled) = 0;
  virtual HRESULT get_AreDevToolsEnabled(BOOL* enabled) = 0;
  virtual HRESULT put_AreDevToolsEnabled(BOOL enabled) = 0;

 protected:
  // Protected and non-virtual, so deleting through an interface pointer does not compile; the
  // object's lifetime follows its reference count.
  ~ICoreWebView2Settings() = default;
};

// The second step adds the user agent, whose getter hands the caller a string to free.
struct ICoreWebView2Settings2 : ICoreWebView2Settings {
  static constexpr GUID iid =
      GUID{0x903676ce, 0x6306, 0x4fda, {0x81, 0xc8, 0x83, 0x5b, 0xec, 0x69, 0x4c, 0xde}};
  virtual HRESULT get_UserAgent(LPWSTR* userAgent) = 0;
  virtual HRESULT put_UserAgent(LPCWSTR userAgent) = 0;

 protected:
  ~ICoreWebView2Settings2() = default;
};

// The third step adds the browser-key switch; because it derives from the earlier steps, one
// pointer to it serves all three.
struct ICoreWebView2Settings3 : ICoreWebView2Settings2 {
  static constexpr GUID iid =
      GUID{0x1d9cf413, 0x7ecb, 0x458d, {0x97, 0xd4, 0x49, 0x3e, 0xa4, 0x5b, 0xb9, 0x68}};
  virtual HRESULT get_AreBrowserAcceleratorKeysEnabled(BOOL* enabled) = 0;
  virtual HRESULT put_AreBrowserAcceleratorKeysEnabled(BOOL enabled) = 0;

 protected:
  ~ICoreWebView2Settings3() = default;
};
