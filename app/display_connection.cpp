#include "app/display_connection.h"

#include <X11/Xlib.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include <cstdio>
#include <cstdlib>

#include "platform/screen/screen_mirror.h"

namespace {
XIOErrorHandler toolkitHandler = nullptr;

// GTK ends the process when the X server goes away, saying so only among
// its debug messages.
int onLostX11Display(Display* display) {
  std::fprintf(stderr, "zelvo: lost the connection to display \"%s\"; ending\n",
               display ? DisplayString(display) : "?");
  std::fflush(stderr);
  if (toolkitHandler) return toolkitHandler(display);
  std::_Exit(1);
}

std::string quoted(const char* text) { return std::string("\"") + text + "\""; }

const char* variable(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}
}  // namespace

std::string displaysTried() {
  const char* wayland = variable("WAYLAND_DISPLAY");
  const char* x11 = variable("DISPLAY");
  if (wayland && x11) return quoted(wayland) + " (Wayland) nor " + quoted(x11);
  if (wayland) return quoted(wayland) + " (Wayland)";
  if (x11) return quoted(x11);
  return "(neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

bool openDisplay() {
  if (platform::screen::attach()) {
    if (GDK_IS_X11_DISPLAY(gdk_display_get_default()))
      toolkitHandler = XSetIOErrorHandler(onLostX11Display);
    return true;
  }
  std::fprintf(stderr, "zelvo: cannot open display %s\n", displaysTried().c_str());
  return false;
}
