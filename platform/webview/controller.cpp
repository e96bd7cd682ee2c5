#include "platform/webview/controller.h"

#include <webkit2/webkit2.h>

#include <algorithm>

#include "platform/webview/web_view.h"

namespace platform::webview {

Controller::Controller(HWND parent, GtkWidget* host, WebKitWebView* view)
    : parent_(parent),
      host_(GTK_WIDGET(g_object_ref(host))),
      widget_(GTK_WIDGET(g_object_ref(view))),
      webView_(ComRef<ICoreWebView2>::adopt(new WebView(view))) {
  gtk_widget_set_halign(widget_, GTK_ALIGN_START);
  gtk_widget_set_valign(widget_, GTK_ALIGN_START);
  gtk_overlay_add_overlay(GTK_OVERLAY(host_), widget_);
  place();
  gtk_widget_show(widget_);
  // Raw-pixel bounds mean other logical pixels once the window's scale
  // changes (moved to another monitor, or learnt when first shown).
  g_signal_connect_swapped(host_, "notify::scale-factor",
                           G_CALLBACK(+[](Controller* self) { self->place(); }), this);
}

Controller::~Controller() {
  g_signal_handlers_disconnect_by_data(host_, this);
  Close();
  g_object_unref(widget_);
  g_object_unref(host_);
}

// The overlay lays its children out by alignment and margins: the view sits
// at the bounds' corner with the bounds' size, in the toolkit's logical pixels.
void Controller::place() {
  const int scale = mode_ == COREWEBVIEW2_BOUNDS_MODE_USE_RAW_PIXELS
                        ? std::max(gtk_widget_get_scale_factor(host_), 1)
                        : 1;
  gtk_widget_set_margin_start(widget_, std::max<int>(bounds_.left, 0) / scale);
  gtk_widget_set_margin_top(widget_, std::max<int>(bounds_.top, 0) / scale);
  gtk_widget_set_size_request(widget_, std::max<int>(bounds_.right - bounds_.left, 0) / scale,
                              std::max<int>(bounds_.bottom - bounds_.top, 0) / scale);
}

HRESULT Controller::get_IsVisible(BOOL* visible) {
  if (!visible) return E_POINTER;
  *visible = gtk_widget_get_visible(widget_);
  return S_OK;
}

HRESULT Controller::put_IsVisible(BOOL visible) {
  gtk_widget_set_visible(widget_, visible != FALSE);
  return S_OK;
}

HRESULT Controller::get_Bounds(RECT* bounds) {
  if (!bounds) return E_POINTER;
  *bounds = bounds_;
  return S_OK;
}

HRESULT Controller::put_Bounds(RECT bounds) {
  bounds_ = bounds;
  place();
  return S_OK;
}

HRESULT Controller::MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON) {
  if (closed_) return E_UNEXPECTED;
  gtk_widget_grab_focus(widget_);
  return S_OK;
}

HRESULT Controller::get_ParentWindow(HWND* parent) {
  if (!parent) return E_POINTER;
  *parent = parent_;
  return S_OK;
}

HRESULT Controller::get_CoreWebView2(ICoreWebView2** webView) {
  if (!webView) return E_POINTER;
  *webView = ComRef(webView_).detach();
  return S_OK;
}

HRESULT Controller::Close() {
  if (closed_) return S_OK;
  closed_ = true;
  if (gtk_widget_get_parent(widget_) == host_) gtk_container_remove(GTK_CONTAINER(host_), widget_);
  return S_OK;
}

HRESULT Controller::get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* color) {
  if (!color) return E_POINTER;
  *color = background_;
  return S_OK;
}

HRESULT Controller::put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) {
  background_ = color;
  const GdkRGBA rgba{color.R / 255.0, color.G / 255.0, color.B / 255.0, color.A / 255.0};
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(widget_), &rgba);
  return S_OK;
}

HRESULT Controller::get_BoundsMode(COREWEBVIEW2_BOUNDS_MODE* mode) {
  if (!mode) return E_POINTER;
  *mode = mode_;
  return S_OK;
}

HRESULT Controller::put_BoundsMode(COREWEBVIEW2_BOUNDS_MODE mode) {
  if (mode != COREWEBVIEW2_BOUNDS_MODE_USE_RAW_PIXELS &&
      mode != COREWEBVIEW2_BOUNDS_MODE_USE_RASTERIZATION_SCALE) {
    return E_INVALIDARG;
  }
  mode_ = mode;
  place();
  return S_OK;
}

}  // namespace platform::webview
