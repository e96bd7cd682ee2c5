// The program's entry point.
#include "app/browser/browser_shell.h"
#include "app/win_main.h"
#include "platform/screen/screen_mirror.h"
#include "platform/window/window_tree.h"

int main() {
  // Without a display the window tree runs alone.
  platform::screen::attach();
  setBrowserStarter(startBrowserCreation);
  return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
}
