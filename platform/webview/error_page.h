// The page shown at the address of a failed navigation.
#pragma once

#include <string>

typedef struct _GError GError;

namespace platform::webview {
std::string errorPageHtml(const std::string& uri, const GError* error);
}  // namespace platform::webview
