#include "app/browser/webview_browser_view.h"

#include <utility>

WebViewBrowserView::WebViewBrowserView(
    platform::webview::ComRef<ICoreWebView2Controller> controller,
    platform::webview::ComRef<ICoreWebView2> webView)
    : controller_(std::move(controller)), webView_(std::move(webView)) {}

void WebViewBrowserView::executeScript(const std::u16string& script) {
  if (webView_) webView_->ExecuteScript(script.c_str(), nullptr);
}

void WebViewBrowserView::setBounds(const RECT& bounds) { controller_->put_Bounds(bounds); }

void WebViewBrowserView::moveFocusProgrammatic() {
  controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
}
