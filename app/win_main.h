// The program's start: window, settings, players, browser, message loop.
#pragma once

#include "platform/abi/hresult.h"
#include "platform/window/window_messages.h"

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand);

// Starts creating the browser in the main window and gives the HRESULT of
// that call. The program sets it before WinMain; without one (tests of the
// window alone) the window runs without a browser.
using BrowserStarter = HRESULT (*)(HWND mainWindow);
void setBrowserStarter(BrowserStarter starter);
