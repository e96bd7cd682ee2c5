#include "app/desktop_link.h"

#include <cmath>
#include <memory>

#include "app/program_quit.h"
#include "app/shell_state.h"
#include "desktop/desktop_integration.h"
#include "platform/screen/screen_mirror.h"
#include "platform/window/window_tree.h"
#include "player/media_facts.h"
#include "player/common/player_webwiew.h"

namespace {

desktop::Playback playbackOf(std::int32_t state) {
  if (state == kStatePlaying) return desktop::Playback::Playing;
  if (state == kStatePaused) return desktop::Playback::Paused;
  return desktop::Playback::Stopped;
}

// The main player as the desktop sees it: the one the page plays with, whichever engine that is.
class ShellMediaShell final : public desktop::MediaShell {
 public:
  desktop::NowPlaying nowPlaying() override {
    desktop::NowPlaying now;
    Player_WebWiew* player = mainPlayer();
    if (!player) return now;
    now.address = mediaAddress(*player);
    // mpv calls itself playing while it idles without a file: nothing plays without media.
    now.playback =
        now.address.empty() ? desktop::Playback::Stopped : playbackOf(player->getState());
    if (now.playback == desktop::Playback::Playing && enginePaused(*player))
      now.playback = desktop::Playback::Paused;
    now.title = mediaTitle(*player);
    now.durationMicros = std::int64_t{player->getDuration()} * timeUnitMicros(*player);
    if (now.durationMicros < 0) now.durationMicros = 0;
    now.volume = player->getVolume() / 100.0;
    return now;
  }

  std::int64_t positionMicros() override {
    Player_WebWiew* player = mainPlayer();
    return player ? std::int64_t{player->getTime()} * timeUnitMicros(*player) : 0;
  }

  // The controls call the player as the page's play, pause, togglePause and
  // stop do, so the page is told of the outcome as usual.
  void play() override {
    if (Player_WebWiew* player = mainPlayer()) player->play();
  }
  void pause() override {
    if (Player_WebWiew* player = mainPlayer()) player->pause();
  }
  void togglePause() override {
    if (Player_WebWiew* player = mainPlayer()) player->togglePause();
  }
  void stop() override {
    if (Player_WebWiew* player = mainPlayer()) player->stop();
  }

  void seekTo(std::int64_t micros) override {
    if (Player_WebWiew* player = mainPlayer()) {
      player->setTime(static_cast<std::uint32_t>(micros / timeUnitMicros(*player)));
    }
  }

  void setVolume(double volume) override {
    if (Player_WebWiew* player = mainPlayer())
      player->setVolume(static_cast<std::int32_t>(std::lround(volume * 100)));
  }

  void raise() override { platform::screen::present(shell().mainWindow); }

  // As the page's quitApp: the window closes (the settings are written as it
  // goes) and the message loop ends.
  void quit() override { quitProgram(); }

 private:
  static Player_WebWiew* mainPlayer() {
    return shell().players ? shell().players->mainPlayer() : nullptr;
  }
};

struct Link {
  ShellMediaShell shell;
  desktop::DesktopIntegration integration{shell};
};
std::unique_ptr<Link> desktopLink;

}  // namespace

void startDesktopIntegration() {
  if (desktopLink) return;
  desktopLink = std::make_unique<Link>();
  desktopLink->integration.start();
}

void refreshDesktopIntegration() {
  if (desktopLink) desktopLink->integration.refreshSoon();
}

void stopDesktopIntegration() { desktopLink.reset(); }
