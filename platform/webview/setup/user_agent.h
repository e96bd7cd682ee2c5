// Puts a user agent on a web view. WebKitGTK refuses a user agent that ends
// in a blank (no HTTP header value may), while the shell's ends in one: the
// header then carries the text without its trailing blanks (HTTP drops them
// anyway) and the pages' navigator.userAgent gives the whole text.
#pragma once

#include <string>

namespace platform::webview {
struct ViewState;
void applyUserAgent(ViewState& state, const std::string& userAgent);
// The text last applied, else WebKitGTK's own.
std::string currentUserAgent(const ViewState& state);
}  // namespace platform::webview
