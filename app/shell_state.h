// The shell's process-wide state, owned by the window thread.
#pragma once

#include <memory>
#include <string>

#include "app/browser/browser_view.h"
#include "app/players.h"
#include "platform/window/window_messages.h"

struct ShellState {
  HWND mainWindow = nullptr;
  HMENU savedMenu = nullptr;
  bool isFullScreen = false;
  RECT savedWindowRect;
  int altDown = 0;
  BrowserView* browser = nullptr;
  // The players' one owner: made by WinMain once the main window exists,
  // ended when WinMain returns. Null outside that span.
  std::unique_ptr<Players> players;
  // The browser's and both engines' versions, made when the browser is ready.
  std::u16string versionText;
};

ShellState& shell();

constexpr int kIconResource = 104;
constexpr int kMenuResource = 105;
constexpr UINT kCommandToggleFullScreen = 40001;
constexpr UINT kCommandToggleAlwaysOnTop = 40002;
