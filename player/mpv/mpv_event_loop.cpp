#include "player/mpv/mpv_event_loop.h"

#include <cstring>
#include <string>

#include "platform/system/kernel.h"
#include "player/mpv/mpv_check.h"
#include "player/mpv/mpv_player.h"
#include "player/common/page_notifications.h"
#include "player/common/reconnect_policy.h"

void MpvEventLoop::run() {
  while (player_.running.isSet()) {
    const mpv_event* event = mpv_wait_event(player_.mpvHandle, -1);
    if (!event || event->event_id == MPV_EVENT_NONE || !player_.eventCallback) continue;
    handle(*event);
    // After shutdown mpv answers every wait with shutdown again at once;
    // looping on would flood the page with "stopped".
    if (event->event_id == MPV_EVENT_SHUTDOWN) return;
  }
}

void MpvEventLoop::handle(const mpv_event& event) {
  switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE:
      onPropertyChange(*static_cast<const mpv_event_property*>(event.data));
      break;
    case MPV_EVENT_START_FILE:
      player_.setNowPlayingTitle({});
      played_ = false;
      seekable_ = true;
      ended_ = false;
      break;
    case MPV_EVENT_END_FILE:
      // A playlist ends in its entries, which mpv plays next.
      if (endsInPlaylistEntries(static_cast<const mpv_event_end_file*>(event.data))) break;
      ended_ = true;
      reportEndOfFile(static_cast<const mpv_event_end_file*>(event.data));
      player_.videoEnded();
      if (reopensLostStream(static_cast<const mpv_event_end_file*>(event.data))) break;
      reportStopped();
      break;
    case MPV_EVENT_IDLE:
      // Between the attempts to open a lost stream again mpv idles.
      if (!player_.reconnect().reconnecting()) reportStopped();
      break;
    case MPV_EVENT_SHUTDOWN:
      reportStopped();
      break;
    case MPV_EVENT_FILE_LOADED:
      played_ = true;
      seekable_ = player_.readFlag("seekable").value_or(true);
      live_ = mpvStreamIsLive(seekable_, player_.readInt("file-size"),
                              player_.readText("file-format").value_or(""));
      player_.setLive(live_);
      player_.reconnect().playing();
      player_.videoStarted();
      keepPlayingUnlessPaused();
      player_.emit(player_event::State{PlayerState::playing});
      break;
    default:
      break;
  }
}

void MpvEventLoop::reportStopped() {
  player_.setStateFromEngine(notify::stopped);
  player_.emit(player_event::State{PlayerState::stopped});
}

// A live stream whose server went away ends in an error, or in an end of file
// although it is live (a live stream has no end of its own; a whole file from
// a server without byte ranges cannot seek either, but it ends). While the
// page has not stopped or replaced it, it is opened again after a pause, and
// the page hears "buffering" instead of "stopped" until it plays or the
// attempts give up.
bool MpvEventLoop::reopensLostStream(const mpv_event_end_file* end) {
  if (!end) return false;
  // A stalled stream opened again replaces its file: part of the buffering.
  if (end->reason == MPV_END_FILE_REASON_STOP && player_.reconnect().reconnecting()) return true;
  const bool lost =
      end->reason == MPV_END_FILE_REASON_ERROR || (end->reason == MPV_END_FILE_REASON_EOF && live_);
  if (!lost || player_.reconnect().lost(played_) != StreamReconnect::Loss::reopening) return false;
  player_.setStateFromEngine(notify::buffering);
  player_.emit(player_event::State{PlayerState::buffering, "0"});
  return true;
}

bool MpvEventLoop::endsInPlaylistEntries(const mpv_event_end_file* end) {
  return end && end->reason == MPV_END_FILE_REASON_REDIRECT;
}

// A file that ended in an error (not found, no demuxer, a dead stream) says
// why only here.
void MpvEventLoop::reportEndOfFile(const mpv_event_end_file* end) {
  if (end && end->reason == MPV_END_FILE_REASON_ERROR) checkMpv(end->error, "playback");
}

void MpvEventLoop::onPropertyChange(const mpv_event_property& property) {
  const std::string_view name = property.name ? property.name : "";
  if (name == "paused-for-cache") {
    // Nothing of its own; only the resolution check below.
  } else if (name == "cache-buffering-state") {
    onCacheBuffering(property);
  } else if (name == "pause" && property.format == MPV_FORMAT_FLAG) {
    onPause(*static_cast<const int*>(property.data));
  } else if (name == "width" && property.format == MPV_FORMAT_INT64) {
    if (!onSize(width_, height_, "height", property)) return;
  } else if (name == "height" && property.format == MPV_FORMAT_INT64) {
    if (!onSize(height_, width_, "width", property)) return;
  } else if (name == "estimated-vf-fps") {
    onFrameRate(property);
  } else if (name == "metadata/by-key/icy-title") {
    // A radio names each song in its stream; a file without the tag has none.
    const bool named = property.format == MPV_FORMAT_STRING && property.data;
    player_.setNowPlayingTitle(named ? *static_cast<const char* const*>(property.data) : "");
  }
  checkResolution();
}

void MpvEventLoop::onCacheBuffering(const mpv_event_property& property) {
  // The ended file's cache empties after the page was told "stopped"; a
  // "buffering" then would be the last word the page hears.
  if (ended_) return;
  if (property.format == MPV_FORMAT_INT64) {
    bufferPercent_ = *static_cast<const std::int64_t*>(property.data);
  } else if (property.format == MPV_FORMAT_NONE) {
    bufferPercent_ = 0;
  }
  player_.emit(player_event::State{PlayerState::buffering, std::to_string(bufferPercent_)});
  if (bufferPercent_ != 100) return;
  Sleep(200);
  keepPlayingUnlessPaused();
  player_.emit(player_event::State{PlayerState::playing, "1"});
  // A full cache starts the picture afresh: the next size is reported again.
  // Either side of the size may be known already (the cache can fill between
  // the width and the height events); neither is sent again.
  const bool sized = width_ != 0 || height_ != 0;
  width_ = 0;
  height_ = 0;
  fps_ = 0.0;
  if (sized) readSizeBack();
}

// mpv sends no change for a size that stays the same, so after the reset the
// page would be told 0 x 0 for a picture that plays on: the size mpv shows
// now is read back and reported again instead. (A size not reported yet comes
// with its own events, and with the first-size state.)
void MpvEventLoop::readSizeBack() {
  const std::int64_t width = player_.readInt("width").value_or(0);
  const std::int64_t height = player_.readInt("height").value_or(0);
  if (width <= 0 || height <= 0) return;
  width_ = static_cast<std::int32_t>(width);
  height_ = static_cast<std::int32_t>(height);
  resolutionChanged_ = true;
}

// A file that loads, a cache that fills and a first picture size each tell
// the page "playing", also when the page paused before they came (a pause
// right after openUrl); the player's own state stays paused then, or getState
// and isPlaying would say it plays.
void MpvEventLoop::keepPlayingUnlessPaused() {
  if (!paused_) player_.setStateFromEngine(notify::playing);
}

void MpvEventLoop::onPause(int flag) {
  paused_ = flag != 0;
  const std::u16string_view word = flag ? notify::paused : notify::playing;
  player_.setStateFromEngine(word);
  player_.emit(player_event::State{flag ? PlayerState::paused : PlayerState::playing});
}

// mpv tells a new size one side at a time: the new width would be reported
// with the old height, a size that never existed. Once both sides are known,
// the other side is read back with each change.
bool MpvEventLoop::onSize(std::int32_t& size, std::int32_t& other, const char* otherName,
                          const mpv_event_property& property) {
  const auto value = static_cast<std::int32_t>(*static_cast<const std::int64_t*>(property.data));
  const std::int32_t otherBefore = other;
  if (otherBefore != 0)
    other = static_cast<std::int32_t>(player_.readInt(otherName).value_or(otherBefore));
  resolutionChanged_ = value != size || other != otherBefore;
  size = value;
  if (otherBefore != 0) return true;
  keepPlayingUnlessPaused();
  player_.emit(player_event::State{PlayerState::playing, "2"});
  resolutionChanged_ = false;
  return false;
}

void MpvEventLoop::onFrameRate(const mpv_event_property& property) {
  const double previous = fps_;
  if (property.format == MPV_FORMAT_DOUBLE) {
    fps_ = *static_cast<const double*>(property.data);
  } else if (property.format == MPV_FORMAT_NONE) {
    fps_ = 0.0;
  }
  resolutionChanged_ = notify::formatFixed(previous, 2) != notify::formatFixed(fps_, 2);
}

void MpvEventLoop::checkResolution() {
  if (!resolutionChanged_ || player_.role() != PlayerRole::main) return;
  resolutionChanged_ = false;
  player_.emit(player_event::VideoSize{width_, height_, notify::formatFixed(fps_, 2)});
}
