#include "app/players.h"

#include <cstring>
#include <memory>

#include "settings/active_engine.h"
#include "app/page_scripts.h"
#include "app/shell_state.h"
#include "platform/window_tree.h"
#include "player/mpv_player.h"
#include "player/vlc_player.h"

namespace {
// The players live for the whole run, whichever engine is active.
std::unique_ptr<VlcPlayer> vlcMain, vlcPip;
std::unique_ptr<MPVPlayer> mpvMain, mpvPip;
}  // namespace

void createPlayers(HWND mainWindow) {
  ShellState& s = shell();
  vlcMain = std::make_unique<VlcPlayer>(mainWindow, u"");
  mpvMain = std::make_unique<MPVPlayer>(mainWindow, u"");
  vlcMain->scriptCallback = &postPageScript;
  mpvMain->scriptCallback = &postPageScript;
  s.pipWindow = CreateWindowExA(0, "STATIC", nullptr, WS_CHILD | WS_CLIPCHILDREN | SS_ETCHEDFRAME,
                                10, 10, 200, 100, mainWindow, nullptr, GetModuleHandleA(nullptr),
                                nullptr);
  vlcPip = std::make_unique<VlcPlayer>(s.pipWindow, u"_pip");
  mpvPip = std::make_unique<MPVPlayer>(s.pipWindow, u"_pip");
  vlcPip->scriptCallback = &postPageScript;
  mpvPip->scriptCallback = &postPageScript;
  std::u16string& engine = activeEngineName;
  if (engine.empty() || engine == u"VLC") {
    s.mainPlayer = vlcMain.get();
    s.pipPlayer = vlcPip.get();
    engine = u"VLC";
  } else {
    s.mainPlayer = mpvMain.get();
    s.pipPlayer = mpvPip.get();
  }
}

BOOL findVideoWindow(HWND child, LPARAM out) {
  char className[256];
  const int length = GetClassNameA(child, className, sizeof className);
  const std::string engine = shell().mainPlayer->getName();
  if (length < 3 || engine.size() < 3 || std::memcmp(className, engine.data(), 3) != 0) return TRUE;
  *reinterpret_cast<HWND*>(out) = child;
  SetWindowPos(child, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  return FALSE;
}

HWND searchVideoWindow(HWND window) {
  HWND found = nullptr;
  EnumChildWindows(window, findVideoWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

EnginePlayers vlcPlayers() { return {vlcMain.get(), vlcPip.get()}; }

EnginePlayers mpvPlayers() { return {mpvMain.get(), mpvPip.get()}; }
