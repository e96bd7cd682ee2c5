// The Wayland display of the test program: a headless Weston (pixman
// renderer) started before the first test and stopped after the last, with
// GTK and the window mirror attached to it as a native Wayland client.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

namespace wayland_test {
// The output as Weston shows it, in device pixels (weston-screenshooter);
// null when the picture could not be taken.
GdkPixbuf* screenshot();
}  // namespace wayland_test
