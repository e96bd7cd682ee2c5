// The embedded browser's objects, kept for the life of the process and used
// on the window thread only.
#pragma once

#include <memory>
#include <string>

#include "app/browser/browser_view.h"
#include "bridge/host_object_nodejs.h"
#include "platform/webview/interface/webview2.h"

struct BrowserShell {
  platform::webview::ComRef<ICoreWebView2Environment> environment;
  platform::webview::ComRef<ICoreWebView2Controller> webViewController;
  platform::webview::ComRef<ICoreWebView2> webView;
  platform::webview::ComRef<ICoreWebView2Controller3> controller3;
  platform::webview::ComRef<HostObjectNodeJs> hostObject;
  std::u16string startAddress;
  // What the shell sees of the browser once the controller is ready.
  std::unique_ptr<BrowserView> view;
};

// Never destroyed: the browser must not be torn down after the toolkit has
// gone at exit.
BrowserShell& browserShell();

// Starts creating the browser in mainWindow; the rest happens in completion
// handlers run from the message loop. Gives the HRESULT of the creation call.
HRESULT startBrowserCreation(HWND mainWindow);

// From now on the page comes from address (checked by checkStartAddress),
// and only it is offered the host object; shown at once when the browser
// exists.
void showStartAddress(const std::string& address);
