// What the web view, its settings, its host-object channel and the page's
// callbacks share: the WebKitGTK view, the switches that WebKitGTK has no
// setting for, and the number of the document now shown.
#pragma once

#include <cstdint>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitUserScript WebKitUserScript;

namespace platform::webview {

struct ViewState {
  explicit ViewState(WebKitWebView* webView);  // takes a reference of its own
  ~ViewState();
  ViewState(const ViewState&) = delete;
  ViewState& operator=(const ViewState&) = delete;

  WebKitWebView* view;
  bool defaultScriptDialogs = true;
  bool webMessages = true;
  bool acceleratorKeys = true;
  std::string userAgent;  // as last put, empty until then (user_agent.h)
  WebKitUserScript* userAgentScript = nullptr;
  // Counts main-frame documents; a page callback runs only in its own.
  std::uint64_t documentNumber = 0;
};

}  // namespace platform::webview
