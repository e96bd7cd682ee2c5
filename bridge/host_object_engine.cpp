// Choosing the engine, and placing the engine's video window in the main window.
#include <glib.h>

#include "bridge/host_object_nodejs.h"
#include "platform/system/kernel.h"
#include "platform/window/window_tree.h"
#include "player/engine_registry.h"
#include "player/engine_video_window.h"

namespace {

void stopIfPlaying(Player_WebWiew* player) {
  if (player && player->getState() == kStatePlaying) player->stop();
}

// What a player could not set up, the user is told by the shell, each
// failure in turn, before the next player is set up.
void setUp(Player_WebWiew* player, ShellAccess& shell) {
  if (player->isReady()) return;
  for (const std::string& failure : player->initialize()) shell.showError(failure);
}

}  // namespace

HRESULT HostObjectNodeJs::selectEngine(INT engine) {
  stopIfPlaying(mainPlayer());
  stopIfPlaying(pipPlayer());
  shell_.activateEngine(engines::byNumber(engine));
  g_debug("selectEngine(%d): the %s players are active", engine, mainPlayer()->getName().c_str());
  setUp(mainPlayer(), shell_);
  setUp(pipPlayer(), shell_);
  shell_.saveSettings();
  mainPlayer()->refocusBrowser = true;
  return S_OK;
}

HRESULT HostObjectNodeJs::moveVideo(INT x, INT y, INT width, INT height) {
  Player_WebWiew& player = *mainPlayer();
  const HWND video =
      findEngineVideoWindow(player.videoWindow, shell_.engineWindowClass(), shell_.pipWindow());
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
