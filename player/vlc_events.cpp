// The libvlc event subscription of VlcPlayer, the state word that its events
// drive, and the bitrate and video-size reports that come with them.
#include <string>

#include "platform/system/kernel.h"
#include "player/engine_check.h"
#include "player/page_notifications.h"
#include "player/vlc_player.h"

namespace {

constexpr std::uint32_t kBitrateInterval = 5000;  // milliseconds
constexpr DWORD kVideoInfoDelay = 200;  // milliseconds

bool isSubscribed(int type) {
  return type >= libvlc_MediaPlayerMediaChanged && type <= libvlc_MediaPlayerLengthChanged &&
         type != libvlc_MediaPlayerSnapshotTaken;
}

}  // namespace

void VlcPlayer::attachEvents(bool attach) {
  if (!mediaPlayer) return;
  libvlc_event_manager_t* events = libvlc_media_player_event_manager(mediaPlayer);
  if (!events) return;
  for (int type = libvlc_MediaPlayerMediaChanged; type <= libvlc_MediaPlayerVout; ++type) {
    if (!isSubscribed(type)) continue;
    if (attach) {
      if (libvlc_event_attach(events, type, &VlcPlayer::onVlcEvent, this) != 0) logVlcFailure("libvlc_event_attach");
    } else {
      libvlc_event_detach(events, type, &VlcPlayer::onVlcEvent, this);
    }
  }
}

void VlcPlayer::onVlcEvent(const libvlc_event_t* event, void* userData) {
  const float cacheFill =
      event->type == libvlc_MediaPlayerBuffering ? event->u.media_player_buffering.new_cache : 0.0f;
  static_cast<VlcPlayer*>(userData)->handleEvent(event->type, cacheFill);
}

void VlcPlayer::handleEvent(int type, float cacheFill) {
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
    default:
      break;
  }

  if (word == current && word != notify::buffering) return;
  setStateText(word);
  notifyPage(notify::stateChange(word, playerName, detail));
  if (reportVideo) {
    // the video output may not know its picture size at the first time change
    Sleep(kVideoInfoDelay);
    reportVideoInfo();
  }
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
  notifyPage(notify::bitrate(notify::cutAfterSecondDecimal(notify::formatFixed(getBitrate()))));
}

void VlcPlayer::reportVideoInfo() {
  if (!playerName.empty()) return;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  getVideoSize(&width, &height);
  const std::string fps = notify::cutAfterSecondDecimal(notify::formatFixed(getFps()), 2);
  notifyPage(notify::videoResolution(std::to_string(width), std::to_string(height), fps));
}
