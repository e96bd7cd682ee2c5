// Timing calls of the system layer.
#pragma once

#include "platform/abi/win_types.h"

void Sleep(DWORD milliseconds);

// Milliseconds since an arbitrary start, wrapping every 49.7 days.
DWORD GetTickCount();
