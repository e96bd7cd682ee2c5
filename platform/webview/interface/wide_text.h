// Wide text crossing the browser interfaces: UTF-16 in, CoTaskMemAlloc'd
// copies out.
#pragma once

#include <string>
#include <string_view>

#include "platform/webview/interface/webview2_types.h"

namespace platform::webview {
// The text up to its terminating zero; null gives "".
std::string narrowFromWide(LPCWSTR text);
// A copy for the caller to free with CoTaskMemFree; E_POINTER for a null out.
HRESULT copyToCaller(std::u16string_view text, LPWSTR* out);
HRESULT copyToCaller(std::string_view utf8, LPWSTR* out);
}  // namespace platform::webview
