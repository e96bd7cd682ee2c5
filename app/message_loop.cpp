#include "app/message_loop.h"

#include "app/players.h"
#include "app/shell_state.h"
#include "player/player_webwiew.h"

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
  if (!s.mainPlayer) return;
  const HWND video = searchVideoWindow(s.mainWindow);
  const bool playing = s.mainPlayer->getState() == kStatePlaying;
  if ((playing || video) && s.mainPlayer->refocusBrowser) {
    if (s.browser) s.browser->moveFocusProgrammatic();
    s.mainPlayer->refocusBrowser = video == nullptr;
  }
}
