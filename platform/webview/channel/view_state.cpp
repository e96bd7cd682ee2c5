#include "platform/webview/channel/view_state.h"

#include <webkit2/webkit2.h>

namespace platform::webview {

ViewState::ViewState(WebKitWebView* webView) : view(WEBKIT_WEB_VIEW(g_object_ref(webView))) {}

ViewState::~ViewState() {
  if (userAgentScript) webkit_user_script_unref(userAgentScript);
  g_object_unref(view);
}

}  // namespace platform::webview
