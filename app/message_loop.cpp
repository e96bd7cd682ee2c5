#include "app/message_loop.h"

#include "app/shell_state.h"
#include "player/common/player_webwiew.h"

int runMessageLoop() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    checkVideoWindow();
  }
  return static_cast<int>(msg.wParam);
}

void checkVideoWindow() {
  ShellState& s = shell();
  if (!s.players) return;
  Player_WebWiew& mainPlayer = *s.players->mainPlayer();
  const HWND video = searchVideoWindow(s.mainWindow, *s.players);
  const bool playing = mainPlayer.getState() == kStatePlaying;
  if ((playing || video) && mainPlayer.refocusBrowser) {
    if (s.browser) s.browser->moveFocusProgrammatic();
    mainPlayer.refocusBrowser = video == nullptr;
  }
}
