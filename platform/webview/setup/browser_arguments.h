// The environment's additional browser arguments, mapped onto a web view's
// WebKitGTK settings. Only a build with ZELVO_BROWSER_INSECURE_SWITCHES maps
// them: they switch protections of the page off, which stay on otherwise.
#pragma once

#include <string>

typedef struct _WebKitSettings WebKitSettings;

namespace platform::webview {
void applyBrowserArguments(const std::string& arguments, WebKitSettings* settings);
}  // namespace platform::webview
