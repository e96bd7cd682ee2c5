// The engine the page has chosen, as a program-wide wide string: "MPV" or
// "VLC", empty until the settings file or the shell names one. Read and
// written on the main window's thread only.
#pragma once

#include <string>

extern std::u16string activeEngineName;
