// The libvlc event subscription of VlcPlayer, the state word that its events
// drive, and the bitrate and video-size reports that come with them.
#include <algorithm>
#include <string>

#include "platform/system/kernel.h"
#include "player/vlc/vlc_check.h"
#include "player/common/page_notifications.h"
#include "player/common/reconnect_policy.h"
#include "player/vlc/vlc_player.h"

namespace {

constexpr std::uint32_t kBitrateInterval = 5000;  // milliseconds
constexpr DWORD kVideoInfoDelay = 200;            // milliseconds

bool isSubscribed(int type) {
  return type >= libvlc_MediaPlayerMediaChanged && type <= libvlc_MediaPlayerLengthChanged &&
         type != libvlc_MediaPlayerSnapshotTaken;
}

}  // namespace

void VlcPlayer::attachEvents(bool attach) { subscribeEvents(mediaPlayer, attach); }

void VlcPlayer::subscribeEvents(libvlc_media_player_t* source, bool attach) {
  if (!source) return;
  libvlc_event_manager_t* events = libvlc_media_player_event_manager(source);
  if (!events) return;
  for (int type = libvlc_MediaPlayerMediaChanged; type <= libvlc_MediaPlayerVout; ++type) {
    if (!isSubscribed(type)) continue;
    if (attach) {
      if (libvlc_event_attach(events, type, &VlcPlayer::onVlcEvent, this) != 0)
        logVlcFailure("libvlc_event_attach");
    } else {
      libvlc_event_detach(events, type, &VlcPlayer::onVlcEvent, this);
    }
  }
}

void VlcPlayer::onVlcEvent(const libvlc_event_t* event, void* userData) {
  auto* player = static_cast<VlcPlayer*>(userData);
  // A media player taken out of service reports its stop and the end of its
  // stream while it stops; the page has heard of its stop already.
  auto* source = static_cast<libvlc_media_player_t*>(event->p_obj);
  if (source != player->eventSource_.load()) return;
  if (event->type == libvlc_MediaPlayerPositionChanged) {
    player->lastPosition_ = event->u.media_player_position_changed.new_position;
  }
  if (event->type == libvlc_MediaPlayerLengthChanged)
    player->length_ = event->u.media_player_length_changed.new_length;
  if (event->type == libvlc_MediaPlayerTimeChanged) {
    player->lastTime_ = event->u.media_player_time_changed.new_time;
    // libvlc says "playing" as soon as its input opens; the time moves once
    // pictures or sound come.
    if (player->lastTime_ > 0) player->markDelivered();
    player->readNowPlaying(source);
  }
  const float cacheFill =
      event->type == libvlc_MediaPlayerBuffering ? event->u.media_player_buffering.new_cache : 0.0f;
  player->handleEvent(source, event->type, cacheFill);
  // A new length, an end or a failure the page hears nothing of: the desktop reads them.
  if (event->type == libvlc_MediaPlayerLengthChanged ||
      event->type == libvlc_MediaPlayerEndReached ||
      event->type == libvlc_MediaPlayerEncounteredError) {
    player->emit(player_event::MediaChanged{});
  }
}

// libvlc merges what the stream says of itself (an ICY radio's song) into
// its media without a meta event: it is read as the time moves on.
void VlcPlayer::readNowPlaying(libvlc_media_player_t* source) {
  libvlc_media_t* current = source ? libvlc_media_player_get_media(source) : nullptr;
  if (!current) return;
  char* title = libvlc_media_get_meta(current, libvlc_meta_NowPlaying);
  libvlc_media_release(current);
  setNowPlayingTitle(title ? title : "");
  libvlc_free(title);
}

void VlcPlayer::handleEvent(libvlc_media_player_t* source, int type, float cacheFill) {
  const std::u16string current = stateText();
  std::u16string word = current;
  std::string detail;
  bool reportVideo = false;

  checkBitrateDeadline();

  switch (type) {
    case libvlc_MediaPlayerOpening:
      word = notify::opening;
      break;
    case libvlc_MediaPlayerBuffering:
      word = notify::buffering;
      detail = notify::cutBeforeDot(notify::formatFixed(cacheFill));
      break;
    case libvlc_MediaPlayerPlaying:
      word = notify::playing;
      advancing_ = false;
      lengthAtStart_ = length_ > 0;
      live_ = !lengthAtStart_;
      break;
    case libvlc_MediaPlayerPaused:
      word = notify::paused;
      break;
    case libvlc_MediaPlayerStopped:
      word = notify::stopped;
      break;
    case libvlc_MediaPlayerTimeChanged:
      if (word != notify::playing) {
        word = notify::playing;
        reportVideo = true;
      }
      break;
    case libvlc_MediaPlayerEndReached:
      if (advanceInPlaylist(reachedItsEnd())) break;
      word = wordAfterEnd(false, word, detail);
      break;
    case libvlc_MediaPlayerEncounteredError:
      word = wordAfterEnd(true, word, detail);
      break;
    default:
      break;
  }
  // While a lost stream is being opened again, or a playlist goes on to its
  // next entry, the opening and stop on the way are part of the buffering.
  if ((word == notify::opening || word == notify::stopped) &&
      (reconnect_.reconnecting() || advancing_))
    word = notify::buffering;

  if (word == current && word != notify::buffering) return;
  setStateText(word);
  if (const auto state = notify::stateOfWord(word)) emit(player_event::State{*state, detail});
  if (reportVideo) {
    // the video output may not know its picture size at the first time change
    Sleep(kVideoInfoDelay);
    reportVideoInfo(source);
  }
}

// A live stream whose server went away ends in an error, or reaches an end
// that is not its own (a live stream has none: libvlc gives it the length of
// the server's window, and its position stays inside it). While the page has
// not stopped or replaced it, it is opened again after a pause and the page
// hears "buffering"; once the attempts give up, "stopped". A whole file or a
// VOD that reached its end changes nothing: it ends once.
std::u16string VlcPlayer::wordAfterEnd(bool error, const std::u16string& word,
                                       std::string& detail) {
  if (!error && reachedItsEnd()) return word;
  switch (reconnect_.lost(played_)) {
    case StreamReconnect::Loss::reopening:
      detail.assign(1, '0');
      return std::u16string(notify::buffering);
    case StreamReconnect::Loss::gaveUp:
      return std::u16string(notify::stopped);
    case StreamReconnect::Loss::notRecovered:
      break;
  }
  return word;
}

bool VlcPlayer::reachedItsEnd() const {
  return vlcStreamReachedItsEnd({length_, lastTime_, lastPosition_, lengthAtStart_});
}

// The deadline is claimed with one compare-and-swap before the report is
// sent, so a play, pause or stop on the window thread in the meantime wins,
// and two libvlc threads never send the same report.
void VlcPlayer::checkBitrateDeadline() {
  std::uint32_t deadline = bitrateDeadline.load();
  if (deadline == 0 || GetTickCount() <= deadline) return;
  if (!bitrateDeadline.compare_exchange_strong(deadline, GetTickCount() + kBitrateInterval)) return;
  sendBitrate();
}

void VlcPlayer::sendBitrate() {
  emit(player_event::Bitrate{notify::cutAfterSecondDecimal(notify::formatFixed(getBitrate()))});
}

// Asks the media player that sent the event: the window thread may have put
// another one in its place meanwhile.
void VlcPlayer::reportVideoInfo(libvlc_media_player_t* source) {
  if (role() != PlayerRole::main) return;
  unsigned width = 0;
  unsigned height = 0;
  float rate = 0.0f;
  const std::uint64_t known = source == eventSource_.load() ? videoSize_.load() : 0;
  if (known != 0) {
    width = static_cast<unsigned>(known >> 32);
    height = static_cast<unsigned>(known);
  } else if (source) {
    if (checkVlc(libvlc_video_get_size(source, 0, &width, &height), "libvlc_video_get_size",
                 EngineFailure::ordinary) != 0) {
      width = height = 0;
    }
  }
  if (source) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    rate = libvlc_media_player_get_fps(source);
#pragma GCC diagnostic pop
  }
  reportedSize_ = static_cast<std::uint64_t>(width) << 32 | height;
  const std::string fps = notify::cutAfterSecondDecimal(notify::formatFixed(rate), 2);
  emit(player_event::VideoSize{width, height, fps});
}
