#include "app/main_window.h"

#include "app/page_scripts.h"
#include "settings/settings_file.h"
#include "app/shell_state.h"
#include "app/window_actions.h"
#include "platform/system/kernel.h"
#include "platform/window/window_tree.h"
#include "player/common/player_webwiew.h"

namespace {

void refocusOnMainPlayer() {
  if (shell().players) shell().players->mainPlayer()->refocusBrowser = true;
}

void saveShellSettings(HWND window) {
  const Players* players = shell().players.get();
  saveSettings(window, players ? players->activeEngineName() : std::u16string());
}

LRESULT onSize(HWND window) {
  ShellState& s = shell();
  if (!s.browser) return 0;
  RECT client;
  GetClientRect(window, &client);
  s.browser->setBounds(client);
  s.browser->moveFocusProgrammatic();
  refocusOnMainPlayer();
  return 0;
}

LRESULT onKey(KeyStroke stroke, int keyCode) {
  handleKey(stroke, keyCode);
  return 0;
}

LRESULT onCommand(WPARAM wParam) {
  const UINT id = LOWORD(wParam);
  if (id == kCommandToggleAlwaysOnTop) {
    toggleAlwaysOnTop();
    return 1;
  }
  if (id == kCommandToggleFullScreen) {
    toggleFullScreen();
    return 1;
  }
  // No other command exists; one arriving anyway takes the key path.
  Sleep(20);
  return onKey(KeyStroke::press, static_cast<int>(id));
}

}  // namespace

LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
    case WM_DISPLAYCHANGE:
      return 0;
    case WM_DESTROY:
      saveShellSettings(window);
      PostQuitMessage(0);
      return 0;
    case WM_SIZE:
      return onSize(window);
    case WM_SETFOCUS:
      refocusOnMainPlayer();
      Sleep(2);
      return 0;
    case WM_KEYDOWN:
      return onKey(KeyStroke::press, LOWORD(wParam));
    case WM_SYSKEYDOWN:
      return onKey(KeyStroke::systemPress, LOWORD(wParam));
    case WM_COMMAND:
      return onCommand(wParam);
    case WM_APP:
      return receivePostedWork(wParam);
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
