#include "app/win_main.h"

#include <glib.h>

#include "app/error_boxes.h"
#include "app/main_window.h"
#include "app/message_loop.h"
#include "app/page_scripts.h"
#include "app/player_event_dispatcher.h"
#include "app/program_resources.h"
#include "app/shell_state.h"
#include "platform/abi/text_conversion.h"
#include "platform/window/message_box.h"
#include "platform/window/resources.h"
#include "platform/window/window_tree.h"
#include "settings/settings_file.h"

namespace {
constexpr const char* kTourCaption = "Windows Desktop Guided Tour";
BrowserStarter browserStarter = nullptr;

bool registerMainClass(HINSTANCE instance) {
  WNDCLASSEXA wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = WndProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kIconResource));
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = CreateSolidBrush(0);
  wc.lpszMenuName = MAKEINTRESOURCEA(kMenuResource);
  wc.lpszClassName = "DesktopApp";
  wc.hIconSm = wc.hIcon;
  return RegisterClassExA(&wc) != 0;
}

// The rest of the start once the main window and the players exist, then
// the message loop; gives the program's exit code.
int showAndRun(HWND window, int showCommand) {
  ShellState& s = shell();
  ShowWindow(window, showCommand);
  s.savedMenu = GetMenu(window);
  SetMenu(window, nullptr);
  UpdateWindow(window);
  if (browserStarter) {
    const HRESULT hr = browserStarter(window);
    if (hr != S_OK) {
      showEnvironmentError(hr);
      return static_cast<int>(hr);
    }
  }
  return runMessageLoop();
}
}  // namespace

void setBrowserStarter(BrowserStarter starter) { browserStarter = starter; }

int WinMain(HINSTANCE instance, HINSTANCE, char*, int showCommand) {
  registerProgramResources();
  if (!registerMainClass(instance)) {
    MessageBoxA(nullptr, "Call to RegisterClassEx failed!", kTourCaption, 0);
    return 1;
  }
  HWND window =
      CreateWindowExA(0, "DesktopApp", "Zelvo for Windows", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, 1200, 900, nullptr, nullptr, instance, nullptr);
  if (!window) {
    MessageBoxA(nullptr, "Call to CreateWindow failed!", kTourCaption, 0);
    return 1;
  }
  ShellState& s = shell();
  s.mainWindow = window;
  std::u16string engine = loadSettings(window);
  // Players hand their events to the window thread without the pause of
  // postPageScript: every event posted arrives, in order, so the pause guards
  // nothing, and it held libvlc's own threads (each buffering step) and mpv's
  // event thread back while a channel starts.
  s.players = std::make_unique<Players>(window, std::move(engine), &postPlayerEvent);
  g_debug("start-up: the engine named \"%s\" is active",
          platform::utf16ToUtf8(s.players->activeEngineName()).c_str());
  const int exitCode = showAndRun(window, showCommand);
  s.players.reset();
  return exitCode;
}
