// GetModuleFileNameA: the path of the program file.
#pragma once

#include "platform/abi/win_types.h"

using HMODULE = HINSTANCE;

// With a null module: writes the program file's path (from /proc/self/exe)
// and returns its length. A path that does not fit is cut to size - 1
// characters and size is returned, as the call does. Returns 0 when the path
// cannot be read, for any other module, or for an empty buffer.
DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size);
