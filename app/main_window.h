// The main window's procedure.
#pragma once

#include "platform/window/window_messages.h"

LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
