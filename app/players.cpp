#include "app/players.h"

#include <cstring>

#include "settings/active_engine.h"
#include "app/page_scripts.h"
#include "app/shell_state.h"
#include "platform/window/window_tree.h"
#include "player/mpv_player.h"
#include "player/vlc_player.h"

namespace {
// The players live for the whole run, whichever engine is active, and are
// never destroyed; their engines are released once the message loop is over.
VlcPlayer* vlcMain = nullptr;
VlcPlayer* vlcPip = nullptr;
MPVPlayer* mpvMain = nullptr;
MPVPlayer* mpvPip = nullptr;

template <typename Player>
void replace(Player*& slot, HWND window, const char16_t* name) {
  delete slot;  // only when players are made again, as tests do
  slot = new Player(window, name);
  slot->scriptCallback = &postPageScript;
}
}  // namespace

void createPlayers(HWND mainWindow) {
  ShellState& s = shell();
  replace(vlcMain, mainWindow, u"");
  replace(mpvMain, mainWindow, u"");
  s.pipWindow = CreateWindowExA(0, "STATIC", nullptr, WS_CHILD | WS_CLIPCHILDREN | SS_ETCHEDFRAME,
                                10, 10, 200, 100, mainWindow, nullptr, GetModuleHandleA(nullptr),
                                nullptr);
  replace(vlcPip, s.pipWindow, u"_pip");
  replace(mpvPip, s.pipWindow, u"_pip");
  std::u16string& engine = activeEngineName;
  if (engine.empty() || engine == u"VLC") {
    s.mainPlayer = vlcMain;
    s.pipPlayer = vlcPip;
    engine = u"VLC";
  } else {
    s.mainPlayer = mpvMain;
    s.pipPlayer = mpvPip;
  }
}

BOOL findVideoWindow(HWND child, LPARAM out) {
  // The picture-in-picture player's video window is there whenever its engine is set up.
  if (GetParent(child) == shell().pipWindow) return TRUE;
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

EnginePlayers vlcPlayers() { return {vlcMain, vlcPip}; }

EnginePlayers mpvPlayers() { return {mpvMain, mpvPip}; }

void releaseEngines() {
  for (Player_WebWiew* player : {static_cast<Player_WebWiew*>(vlcMain), static_cast<Player_WebWiew*>(vlcPip),
                                 static_cast<Player_WebWiew*>(mpvMain), static_cast<Player_WebWiew*>(mpvPip)}) {
    if (player) player->release();
  }
}
