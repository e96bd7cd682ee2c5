// The error status of a failed navigation, from WebKitGTK's error.
#pragma once

#include "platform/webview/interface/webview2_types.h"

typedef struct _GError GError;

namespace platform::webview {
COREWEBVIEW2_WEB_ERROR_STATUS webErrorStatusOf(const GError* error);
}  // namespace platform::webview
