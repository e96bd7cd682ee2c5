// The program's start: window, settings, players, browser, message loop.
#pragma once

#include "platform/window_messages.h"

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand);
