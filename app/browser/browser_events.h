// The browser's event handlers: navigation starting and completed, new
// windows and web messages.
#pragma once

#include <string>

#include "platform/webview/interface/webview2.h"

// Runs in the page after a failed navigation, so that keys still reach the
// window's actions from the browser's error page.
inline constexpr std::u16string_view kKeyForwardingScript =
    u"document.addEventListener('keydown', function(event) {chrome.webview.hostObjects.sync.nodeJs.presKey(0,event.keyCode);});document.addEventListener('keyup', function(event) {chrome.webview.hostObjects.sync.nodeJs.presKey(1,event.keyCode);});";

// Offers the host object to the start address of the moment alone.
platform::webview::ComRef<ICoreWebView2NavigationStartingEventHandler>
makeNavigationStartingHandler();
platform::webview::ComRef<ICoreWebView2NavigationCompletedEventHandler>
makeNavigationCompletedHandler();
platform::webview::ComRef<ICoreWebView2NewWindowRequestedEventHandler>
makeNewWindowRequestedHandler();
platform::webview::ComRef<ICoreWebView2WebMessageReceivedEventHandler>
makeWebMessageReceivedHandler();
