// The page's web process can end under the program (a crash, its memory
// limit, killed): the window is then left without a page and the user
// without controls, while the video plays on. The start address is loaded
// again, with the host object as at start; when the process ends three
// times within a minute the program stops trying and shows a page of its
// own that says so, whose button loads the start address again.
#pragma once

#include <string>

#include "platform/webview/interface/webview2.h"

// Watches the browser shown in mainWindow's native host. Window thread only;
// call once the controller exists.
void watchWebProcess(HWND mainWindow, ICoreWebView2* webView);

// The address the program's own page is shown at: the start address's
// document with a query of its own, so the host object (offered to the
// start address alone) is never in it, while its button may still navigate
// to the start address, which is of the same origin.
std::string endedPageAddress(const std::string& startAddress);

// The page that says the web process kept ending, with a button that loads
// startAddress (escaped into the page, never run as script).
std::string endedPageHtml(const std::string& startAddress, const std::string& reason);
