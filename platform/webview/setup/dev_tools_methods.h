// The developer-protocol calls the shell makes, carried out with WebKitGTK's
// own cache calls: "Network.clearBrowserCache" and "Network.setCacheDisabled".
// Any other method gives E_NOTIMPL; bad parameters E_INVALIDARG.
#pragma once

#include <string>

#include "platform/com/com.h"

typedef struct _WebKitWebView WebKitWebView;

namespace platform::webview {
HRESULT callDevToolsMethod(WebKitWebView* view, const std::string& method,
                           const std::string& parametersJson);
}  // namespace platform::webview
