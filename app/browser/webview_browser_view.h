// The shell's view of the browser, over the controller and web view.
#pragma once

#include "app/browser/browser_view.h"
#include "platform/webview/interface/webview2.h"

class WebViewBrowserView final : public BrowserView {
 public:
  WebViewBrowserView(platform::webview::ComRef<ICoreWebView2Controller> controller,
                     platform::webview::ComRef<ICoreWebView2> webView);
  void executeScript(const std::u16string& script) override;
  void setBounds(const RECT& bounds) override;
  void moveFocusProgrammatic() override;

 private:
  platform::webview::ComRef<ICoreWebView2Controller> controller_;
  platform::webview::ComRef<ICoreWebView2> webView_;
};
