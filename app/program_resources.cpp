#include "app/program_resources.h"

#include "app/program_folder.h"
#include "app/shell_state.h"
#include "platform/window/menus.h"
#include "platform/window/resources.h"

void registerProgramResources() {
  platform::registerIconResource(kIconResource, programFolder() + "/zelvo.png");
  platform::registerMenuResource(kMenuResource, [] {
    HMENU bar = CreateMenu();
    HMENU main = CreatePopupMenu();
    AppendMenuA(main, MF_STRING, kCommandToggleFullScreen, "Toggle Full Screen F11");
    AppendMenuA(main, MF_STRING, kCommandToggleAlwaysOnTop, "Always on Top      F12");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(main), "Main");
    return bar;
  });
}
