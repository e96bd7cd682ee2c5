#include "app/program_quit.h"

#include <glib.h>

#include "app/shell_state.h"
#include "platform/window/window_messages.h"
#include "player/common/player_webwiew.h"

void quitProgram() {
  const Players* players = shell().players.get();
  // Before the players exist, or after they have gone, the main window is the one to close.
  HWND window = players ? players->mainPlayer()->videoWindow : shell().mainWindow;
  if (!PostMessageA(window, WM_CLOSE, 0, 0))
    g_warning("the window to close is gone; the message loop ends without it");
  PostQuitMessage(0);
}
