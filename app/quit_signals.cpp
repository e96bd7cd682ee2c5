#include "app/quit_signals.h"

#include <glib-unix.h>
#include <glib.h>

#include <array>
#include <csignal>

#include "app/shell_state.h"
#include "platform/window/window_tree.h"

namespace {

constexpr std::array<int, 3> kQuitSignals = {SIGTERM, SIGINT, SIGHUP};
std::array<guint, kQuitSignals.size()> watches{};

// GLib handles the signals on the main loop, which a stuck engine or a modal
// loop may keep from running: from the first signal on, the kernel's default
// action handles the next one, whatever the window thread does.
void restoreDefaultActions() {
  // The watch being dispatched goes by its callback's answer.
  GSource* current = g_main_current_source();
  const guint dispatching = current ? g_source_get_id(current) : 0;
  for (std::size_t i = 0; i < kQuitSignals.size(); ++i) {
    if (watches[i] && watches[i] != dispatching) g_source_remove(watches[i]);
    watches[i] = 0;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    if (sigaction(kQuitSignals[i], &action, nullptr) != 0)
      g_warning("the default action of signal %d could not be restored", kQuitSignals[i]);
  }
}

gboolean onQuitSignal(gpointer data) {
  const int signal = GPOINTER_TO_INT(data);
  restoreDefaultActions();
  // Told once the next signal would end the process at once.
  g_message("%s received: closing the window and ending", g_strsignal(signal));
  // The window's own close: it is destroyed, the settings are written as it
  // goes, and the message loop ends with exit code 0.
  HWND window = shell().mainWindow;
  if (!window || !PostMessageA(window, WM_CLOSE, 0, 0)) PostQuitMessage(0);
  return G_SOURCE_REMOVE;
}

}  // namespace

void endOnQuitSignals() {
  for (std::size_t i = 0; i < kQuitSignals.size(); ++i) {
    if (watches[i]) continue;
    watches[i] = g_unix_signal_add(kQuitSignals[i], onQuitSignal, GINT_TO_POINTER(kQuitSignals[i]));
    if (!watches[i])
      g_warning("signal %d cannot be handled; it ends the program unsaved", kQuitSignals[i]);
  }
}
