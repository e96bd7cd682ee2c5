// The display the window shows on. Without one the program cannot do what
// it is for: it says which display it tried, in one line, and ends.
#pragma once

#include <string>

// Opens the display GTK chooses (Wayland or X11) and starts mirroring the
// window tree on it. False when none opens; standard error then holds one
// line naming what was tried.
bool openDisplay();

// What a failed start tried: the Wayland display and the X display named by
// the environment, quoted.
std::string displaysTried();
