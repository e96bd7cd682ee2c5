// The main message loop and the video-window check that follows every message.
#pragma once

#include "platform/window/window_messages.h"

// Returns the exit code carried by WM_QUIT.
int runMessageLoop();

// Sends the engine's video window to the bottom of the z-order and gives the
// browser the focus while the player asks for it.
void checkVideoWindow();
