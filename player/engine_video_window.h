// The search for the active engine's own video window, as the shell keeps it
// beneath the browser and the bridge moves it.
#pragma once

#include <string_view>

#include "platform/abi/win_types.h"

// The first descendant of root whose class name begins with windowClass (an
// engine description's windowClass), in the window tree's order; null when
// there is none or windowClass is empty. The engines make their video
// windows when they are set up, so a picture-in-picture player's one (a child
// of pipWindow, of the same class) is always there too: it is passed over.
HWND findEngineVideoWindow(HWND root, std::string_view windowClass, HWND pipWindow);
