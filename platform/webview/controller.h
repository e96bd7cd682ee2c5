// Our controller: the WebKitWebView placed in its parent window's native host
// (above the window's video canvas), with bounds, visibility, focus,
// background colour and bounds mode.
#pragma once

#include "platform/webview/interface/com_object.h"
#include "platform/webview/interface/webview2_controller.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace platform::webview {

class Controller final : public ComObject<ICoreWebView2Controller3, ICoreWebView2Controller2,
                                          ICoreWebView2Controller> {
 public:
  // host: the GtkOverlay of parent's window; view: a new web view, not yet shown.
  Controller(HWND parent, GtkWidget* host, WebKitWebView* view);
  ~Controller() override;

  HRESULT get_IsVisible(BOOL* visible) override;
  HRESULT put_IsVisible(BOOL visible) override;
  HRESULT get_Bounds(RECT* bounds) override;
  HRESULT put_Bounds(RECT bounds) override;
  HRESULT MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) override;
  HRESULT get_ParentWindow(HWND* parent) override;
  HRESULT get_CoreWebView2(ICoreWebView2** webView) override;
  HRESULT Close() override;
  HRESULT get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* color) override;
  HRESULT put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) override;
  HRESULT get_BoundsMode(COREWEBVIEW2_BOUNDS_MODE* mode) override;
  HRESULT put_BoundsMode(COREWEBVIEW2_BOUNDS_MODE mode) override;

 private:
  void place();

  HWND parent_;
  GtkWidget* host_;
  GtkWidget* widget_;
  ComRef<ICoreWebView2> webView_;
  RECT bounds_{};
  COREWEBVIEW2_BOUNDS_MODE mode_ = COREWEBVIEW2_BOUNDS_MODE_USE_RAW_PIXELS;
  COREWEBVIEW2_COLOR background_{255, 255, 255, 255};
  bool closed_ = false;
};

}  // namespace platform::webview
