// Connects a WebKitWebView's signals to our WebView, and disconnects them.
#pragma once

typedef struct _WebKitWebView WebKitWebView;

namespace platform::webview {
class WebView;
void connectViewSignals(WebKitWebView* view, WebView* target);
void disconnectViewSignals(WebKitWebView* view, WebView* target);
}  // namespace platform::webview
