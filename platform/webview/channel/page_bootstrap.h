// The script put into the top frame of every document at its start. It asks
// the native side, once, for the host objects of this document and the
// secret of its calls, and builds chrome.webview.hostObjects from them.
//
// Page to native: prompt(kCallMarker + "hello") once, answered with
// {"objects": [names], "secret": s, "webMessages": bool}; then
// prompt(kCallMarker + s + ":" + JSON request of dispatch_call.h with
// "object": name), answered with the reply of dispatch_call.h.
// Native to page: kPageCallbackEntry(id, [args]) calls page function id;
// kPageCallbackEntry(id, null) forgets it. kWebMessageEntry(json) delivers a
// posted web message to chrome.webview's "message" listeners.
#pragma once

#include <string>

namespace platform::webview {
inline constexpr const char* kCallMarker = "zelvo-host-object:";
inline constexpr const char* kPageCallbackEntry = "window.__zelvoHostCallback";
inline constexpr const char* kWebMessageEntry = "window.__zelvoWebMessage";
inline constexpr const char* kWebMessageHandler = "zelvoWebMessage";
std::string pageBootstrapScript();
}  // namespace platform::webview
