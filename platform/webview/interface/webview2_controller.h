// The controller: where the browser sits in its parent window, whether it
// shows, focus, background colour and how bounds are measured.
#pragma once

#include "platform/webview/interface/webview2_core.h"

struct ICoreWebView2Controller : IUnknown {
  static constexpr GUID iid =
      GUID{0xfb20f8b0, 0x0aae, 0x4e13, {0x87, 0xe8, 0xfd, 0x18, 0xf6, 0x6b, 0x49, 0xcd}};
  virtual HRESULT get_IsVisible(BOOL* visible) = 0;
  virtual HRESULT put_IsVisible(BOOL visible) = 0;
  // In the parent window's client coordinates.
  virtual HRESULT get_Bounds(RECT* bounds) = 0;
  virtual HRESULT put_Bounds(RECT bounds) = 0;
  virtual HRESULT MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) = 0;
  virtual HRESULT get_ParentWindow(HWND* parent) = 0;
  virtual HRESULT get_CoreWebView2(ICoreWebView2** webView) = 0;
  // Takes the browser off the screen for good.
  virtual HRESULT Close() = 0;

 protected:
  ~ICoreWebView2Controller() = default;
};

// Alpha 0 makes the browser transparent wherever the page draws nothing.
struct ICoreWebView2Controller2 : ICoreWebView2Controller {
  static constexpr GUID iid =
      GUID{0xb2af1b0e, 0x76af, 0x44be, {0x86, 0x1a, 0x71, 0x1b, 0x0f, 0x05, 0x59, 0x7f}};
  virtual HRESULT get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* color) = 0;
  virtual HRESULT put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) = 0;

 protected:
  ~ICoreWebView2Controller2() = default;
};

struct ICoreWebView2Controller3 : ICoreWebView2Controller2 {
  static constexpr GUID iid =
      GUID{0x2acb0d28, 0xe42d, 0x47d6, {0xaa, 0x09, 0xc6, 0x3a, 0x2f, 0x9d, 0xa1, 0x35}};
  virtual HRESULT get_BoundsMode(COREWEBVIEW2_BOUNDS_MODE* mode) = 0;
  virtual HRESULT put_BoundsMode(COREWEBVIEW2_BOUNDS_MODE mode) = 0;

 protected:
  ~ICoreWebView2Controller3() = default;
};
