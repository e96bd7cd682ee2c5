// The display's monitors in the window layer's device pixels.
#pragma once

#include <gtk/gtk.h>

#include "platform/abi/win_types.h"

namespace platform::screen {
// A monitor's rectangle in device pixels: GDK gives it in logical pixels of
// the monitor's own scale.
RECT deviceRectOf(GdkMonitor* monitor);

// Tells the window layer the display's monitors, now and whenever they or
// their scales change.
void followMonitors(GdkDisplay* display);

// The monitor's index in the display's list (the window layer's numbering);
// -1 for none.
int monitorIndex(GdkDisplay* display, GdkMonitor* monitor);

// The monitor whose device rectangle is exactly rect; null when none is.
GdkMonitor* monitorWithRect(GdkDisplay* display, const RECT& rect);
}  // namespace platform::screen
