// Choosing the engine, and placing the engine's video window in the main window.
#include <cstring>

#include "app/players.h"
#include "app/shell_state.h"
#include "bridge/bridge_state.h"
#include "bridge/host_object_nodejs.h"
#include "platform/system/kernel.h"
#include "platform/window/message_box.h"
#include "platform/window/window_tree.h"
#include "player/mpv_player.h"
#include "settings/active_engine.h"
#include "settings/settings_file.h"

namespace {

void stopIfPlaying(Player_WebWiew* player) {
  if (player && player->getState() == kStatePlaying) player->stop();
}

// mpv reports a refused set-up as an error; it is shown like the engines'
// other set-up failures instead of ending the program.
void setUp(Player_WebWiew* player) {
  if (player->isReady()) return;
  try {
    player->initialize();
  } catch (const MpvSetupError& error) {
    MessageBoxA(nullptr, error.what(), " Error ", MB_ICONERROR);
  }
}

BOOL findEngineVideoWindow(HWND child, LPARAM out) {
  char className[256];
  GetClassNameA(child, className, sizeof className);
  if (engineWindowClass.empty()) return TRUE;
  // Our engines make their video windows when they are set up, not when a
  // picture starts, so the picture-in-picture player's one is always there too.
  if (GetParent(child) == shell().pipWindow) return TRUE;
  if (std::strncmp(className, engineWindowClass.c_str(), engineWindowClass.size()) != 0) return TRUE;
  *reinterpret_cast<HWND*>(out) = child;
  return FALSE;
}

}  // namespace

HRESULT HostObjectNodeJs::selectEngine(INT engine) {
  ShellState& s = shell();
  stopIfPlaying(s.mainPlayer);
  stopIfPlaying(s.pipPlayer);
  const EnginePlayers chosen = engine == 0 ? vlcPlayers() : mpvPlayers();
  s.mainPlayer = chosen.main;
  s.pipPlayer = chosen.pip;
  activeEngineName = engine == 0 ? u"VLC" : u"MPV";
  mainPlayer_ = s.mainPlayer;
  pipPlayer_ = s.pipPlayer;
  setUp(mainPlayer_);
  setUp(pipPlayer_);
  saveSettings(s.mainWindow);
  mainPlayer_->refocusBrowser = true;
  engineWindowClass = mainPlayer_->getName();
  return S_OK;
}

HRESULT HostObjectNodeJs::moveVideo(INT x, INT y, INT width, INT height) {
  HWND video = nullptr;
  EnumChildWindows(mainPlayer_->videoWindow, findEngineVideoWindow, reinterpret_cast<LPARAM>(&video));
  if (mainPlayer_->scaleMode != 0) {
    // The fill is computed for a window size: undo it, move, then fill the new size.
    mainPlayer_->setScale(nullptr, 0);
    Sleep(20);
    mainPlayer_->moveWindow(video, x, y, width, height);
    Sleep(20);
    mainPlayer_->setScale(video, 1);
  } else {
    mainPlayer_->moveWindow(video, x, y, width, height);
  }
  return S_OK;
}

HRESULT HostObjectNodeJs::fitVideo() {
  RECT client{};
  GetClientRect(mainPlayer_->videoWindow, &client);
  return moveVideo(client.left, client.top, client.right, client.bottom);
}
