#include "app/window_actions.h"

#include "app/shell_state.h"
#include "platform/window/monitors.h"
#include "platform/window/window_tree.h"
#include "player/common/player_webwiew.h"

namespace {
constexpr UINT kKeepPlace = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;

// The monitor that shows the window: full screen covers that one, not
// always the primary one.
RECT monitorOf(HWND window) {
  MONITORINFO info;
  if (GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info))
    return info.rcMonitor;
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void enterFullScreen(HWND window) {
  ShellState& s = shell();
  GetWindowRect(window, &s.savedWindowRect);
  const RECT monitor = monitorOf(window);
  SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_POPUP));
  SetWindowPos(window, HWND_TOP, monitor.left, monitor.top, monitor.right - monitor.left,
               monitor.bottom - monitor.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace);
  if (const Players* players = s.players.get()) {
    if (HWND video = searchVideoWindow(window, *players)) {
      players->mainPlayer()->scheduleWindowFit(video, players->pipWindow());
    }
  }
  s.isFullScreen = true;
}

void leaveFullScreen(HWND window) {
  const RECT& r = shell().savedWindowRect;
  SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_OVERLAPPEDWINDOW));
  SetWindowPos(window, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  shell().isFullScreen = false;
}
}  // namespace

void toggleFullScreen() {
  HWND window = shell().mainWindow;
  if (shell().isFullScreen) {
    leaveFullScreen(window);
  } else {
    enterFullScreen(window);
  }
}

void toggleAlwaysOnTop() {
  HWND window = shell().mainWindow;
  const auto exStyle = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
  const bool topmost = shell().isFullScreen || (exStyle & WS_EX_TOPMOST);
  SetWindowPos(window, topmost ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace);
}

void toggleMenuBar() {
  HWND window = shell().mainWindow;
  SetMenu(window, GetMenu(window) ? nullptr : shell().savedMenu);
}

void handleKey(KeyStroke stroke, int keyCode) {
  ShellState& s = shell();
  if (stroke == KeyStroke::release) {
    // Only the release of an Alt seen pressed toggles.
    if (keyCode == VK_MENU && s.altDown == 1) {
      s.altDown = 0;
      toggleMenuBar();
    }
    return;
  }
  if (keyCode == VK_F12) toggleAlwaysOnTop();
  if (keyCode == VK_F11) toggleFullScreen();
  if (keyCode != VK_MENU) return;
  if (stroke == KeyStroke::press) {
    s.altDown = 1;
    return;
  }
  s.altDown = 0;
  toggleMenuBar();
}

void handleKey(bool down, int keyCode) {
  handleKey(down ? KeyStroke::press : KeyStroke::release, keyCode);
}
