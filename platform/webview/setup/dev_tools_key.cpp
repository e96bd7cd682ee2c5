#include "platform/webview/setup/dev_tools_key.h"

#include <gdk/gdk.h>

bool opensDevTools(bool acceleratorKeys, bool devTools, unsigned keyval, unsigned modifiers) {
  if (!acceleratorKeys || !devTools) return false;
  constexpr unsigned kWanted = GDK_CONTROL_MASK | GDK_SHIFT_MASK;
  // Lock keys and mouse buttons do not count; another modifier makes it another key.
  const unsigned held =
      modifiers & (kWanted | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK | GDK_HYPER_MASK);
  return held == kWanted && (keyval == GDK_KEY_I || keyval == GDK_KEY_i);
}
