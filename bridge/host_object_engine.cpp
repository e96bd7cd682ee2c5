// Choosing the engine, and placing the engine's video window in the main window.
#include <glib.h>

#include <cstring>

#include "bridge/host_object_nodejs.h"
#include "platform/system/kernel.h"
#include "platform/window/message_box.h"
#include "platform/window/window_tree.h"
#include "player/mpv/mpv_player.h"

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

// What the search for the engine's own video window looks for, and finds.
struct VideoWindowSearch {
  std::string engineWindowClass;
  HWND pipWindow = nullptr;
  HWND found = nullptr;
};

BOOL findEngineVideoWindow(HWND child, LPARAM out) {
  auto& search = *reinterpret_cast<VideoWindowSearch*>(out);
  const std::string& engineWindowClass = search.engineWindowClass;
  char className[256];
  GetClassNameA(child, className, sizeof className);
  if (engineWindowClass.empty()) return TRUE;
  // Our engines make their video windows when they are set up, not when a
  // picture starts, so the picture-in-picture player's one is always there too.
  if (GetParent(child) == search.pipWindow) return TRUE;
  if (std::strncmp(className, engineWindowClass.c_str(), engineWindowClass.size()) != 0)
    return TRUE;
  search.found = child;
  return FALSE;
}

}  // namespace

HRESULT HostObjectNodeJs::selectEngine(INT engine) {
  stopIfPlaying(mainPlayer());
  stopIfPlaying(pipPlayer());
  shell_.activateEngine(engine == 0 ? Engine::vlc : Engine::mpv);
  g_debug("selectEngine(%d): the %s players are active", engine, mainPlayer()->getName().c_str());
  setUp(mainPlayer());
  setUp(pipPlayer());
  shell_.saveSettings();
  mainPlayer()->refocusBrowser = true;
  return S_OK;
}

HRESULT HostObjectNodeJs::moveVideo(INT x, INT y, INT width, INT height) {
  Player_WebWiew& player = *mainPlayer();
  VideoWindowSearch search{shell_.engineWindowClass(), shell_.pipWindow()};
  EnumChildWindows(player.videoWindow, findEngineVideoWindow, reinterpret_cast<LPARAM>(&search));
  HWND video = search.found;
  if (player.scaleMode != 0) {
    // The fill is computed for a window size: undo it, move, then fill the new size.
    player.setScale(nullptr, 0);
    Sleep(20);
    player.moveWindow(video, x, y, width, height);
    Sleep(20);
    player.setScale(video, 1);
  } else {
    player.moveWindow(video, x, y, width, height);
  }
  return S_OK;
}

HRESULT HostObjectNodeJs::fitVideo() {
  RECT client{};
  GetClientRect(mainPlayer()->videoWindow, &client);
  return moveVideo(client.left, client.top, client.right, client.bottom);
}
