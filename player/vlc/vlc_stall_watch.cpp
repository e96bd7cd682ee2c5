#include "player/vlc/vlc_stall_watch.h"

#include <algorithm>

#include "player/common/page_notifications.h"
#include "player/vlc/vlc_player.h"

VlcStallWatch::VlcStallWatch(VlcPlayer& player)
    : player_(player),
      watchdog_(StallWatchdog::Engine{
          player.role() == PlayerRole::main ? "VLC" : "VLC picture-in-picture",
          [this] { return sample(); }, [this] { stalled(); }, [this] { moving(); }}) {}

StallSample VlcStallWatch::sample() const {
  StallSample sample;
  sample.now = StallSample::Clock::now();
  libvlc_media_player_t* mediaPlayer = player_.mediaPlayer;
  libvlc_media_t* media = player_.media;
  const std::u16string state = player_.stateText();
  using Activity = StallSample::Activity;
  if (!mediaPlayer || !media || state == notify::stopped || state.empty()) return sample;
  sample.activity = state == notify::paused ? Activity::paused : Activity::running;
  // A live playlist begins to play without a length; later libvlc gives it
  // the length of its server's window and lets it seek there, and its time
  // runs past that length.
  const libvlc_time_t length = libvlc_media_player_get_length(mediaPlayer);
  sample.timeMs = libvlc_media_player_get_time(mediaPlayer);
  sample.live = player_.beganLive() || length <= 0 ||
                !libvlc_media_player_is_seekable(mediaPlayer) || sample.timeMs > length;
  // libvlc shows its last picture again and again while no new one comes:
  // new pictures are told by its count of decoded ones.
  sample.pictures = libvlc_media_player_has_vout(mediaPlayer) > 0;
  libvlc_media_stats_t stats{};
  if (libvlc_media_get_stats(media, &stats))
    sample.frames = static_cast<std::uint64_t>(std::max(stats.i_decoded_video, 0));
  return sample;
}

void VlcStallWatch::stalled() {
  switch (player_.reconnect().lost(true)) {
    case StreamReconnect::Loss::reopening:
      player_.setStateText(notify::buffering);
      player_.emit(player_event::State{PlayerState::buffering, "0"});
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
  if (player_.stateText() == notify::playing) return;
  player_.setStateText(notify::playing);
  player_.emit(player_event::State{PlayerState::playing, ""});
}
