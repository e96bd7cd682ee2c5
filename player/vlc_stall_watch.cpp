/*
 * Feeds a stall watchdog with samples of the VLC player's state and turns its verdicts into
 * reconnect steps and page notifications. The constructor hands the watchdog a label and three
 * callbacks bound to this object. sample reads libvlc and the video surface of the engine's
 * window, stalled asks the player's reconnect logic what to do, and moving marks playback as
 * running again.
 */
#include "player/vlc_stall_watch.h"

#include <glib.h>

#include "platform/video/video_surface.h"
#include "platform/window/window_tree.h"
#include "player/page_notifications.h"
#include "player/vlc_player.h"

// An empty playerName gives the label "VLC"; any other name gives "VLC picture-in-picture".
VlcStallWatch::VlcStallWatch(VlcPlayer& player)
    : player_(player),
      watchdog_(StallWatchdog::Engine{player.playerName.empty() ? "VLC" : "VLC picture-in-picture",
                                      [this] { return sample(); }, [this] { stalled(); },
                                      [this] { moving(); }}) {}

StallSample VlcStallWatch::sample() const {
  StallSample sample;
  sample.now = StallSample::Clock::now();
  libvlc_media_player_t* media = player_.mediaPlayer;
  const std::u16string state = player_.stateText();
  using Activity = StallSample::Activity;
  // A missing media player, a stopped state or an empty state text returns a sample with only its
  // time set, so the other fields keep their defaults.
  if (!media || state == notify::stopped || state.empty()) return sample;
  // Any state other than paused, such as buffering, counts as running.
  sample.activity = state == notify::paused ? Activity::paused : Activity::running;
  // libvlc gives a live stream the length of its server's window, and lets
  // it seek there; a stream with an end has a length and no window.
  const libvlc_time_t length = libvlc_media_player_get_length(media);
  // A length of zero or less, or a stream libvlc cannot seek, counts as live.
  sample.live = length <= 0 || !libvlc_media_player_is_seekable(media);
  const HWND window = player_.engineWindow();
  RECT area{};
  // The window counts as shown only when it exists and its client area has positive width and
  // height.
  const bool shown = window && GetClientRect(window, &area) && area.right > 0 && area.bottom > 0;
  sample.pictures = shown && libvlc_media_player_has_vout(media) > 0;
  // The serial of the latest frame on the window's video surface, read whether or not the window
  // is shown.
  if (window) sample.frames = platform::videoSurfaceOf(window)->latestFrame().serial;
  sample.timeMs = libvlc_media_player_get_time(media);
  g_debug("%s sample: length %lld seekable %d vout %u time %lld frames %llu",
          player_.playerName.empty() ? "VLC" : "VLC picture-in-picture",
          static_cast<long long>(length), libvlc_media_player_is_seekable(media),
          libvlc_media_player_has_vout(media), static_cast<long long>(sample.timeMs),
          static_cast<unsigned long long>(sample.frames));
  return sample;
}

void VlcStallWatch::stalled() {
  // Whatever the reconnect logic decides: reopening shows buffering on the page with "0", giving
  // up stops the player, and notRecovered changes nothing.
  switch (player_.reconnect().lost(true)) {
    case StreamReconnect::Loss::reopening:
      player_.setStateText(notify::buffering);
      player_.notifyPage(notify::stateChange(notify::buffering, player_.playerName, "0"));
      break;
    case StreamReconnect::Loss::gaveUp:
      player_.stop();
      break;
    case StreamReconnect::Loss::notRecovered:
      break;
  }
}

void VlcStallWatch::moving() {
  player_.reconnect().playing();
  // The page hears of playing only when the state text changes, so repeated calls send one
  // notification.
  if (player_.stateText() == notify::playing) return;
  player_.setStateText(notify::playing);
  player_.notifyPage(notify::stateChange(notify::playing, player_.playerName, ""));
}
