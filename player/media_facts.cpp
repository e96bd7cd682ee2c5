#include "player/media_facts.h"

#include "player/mpv/mpv_check.h"
#include "player/vlc/vlc_check.h"
#include "player/mpv/mpv_player.h"
#include "player/vlc/vlc_player.h"

namespace {

// Without a file loaded mpv has neither: an ordinary answer.
std::string mpvText(MPVPlayer& player, const char* property) {
  if (!player.mpvHandle) return {};
  char* value = nullptr;
  if (checkMpv(mpv_get_property(player.mpvHandle, property, MPV_FORMAT_STRING, &value),
               "mpv_get_property", property, EngineFailure::ordinary) < 0) {
    return {};
  }
  std::string text = value ? value : "";
  mpv_free(value);
  return text;
}

// The media is held for the read: openUrl may replace the player's own meanwhile.
template <typename Read>
std::string vlcText(VlcPlayer& player, Read read, const char* call) {
  if (!player.mediaPlayer) return {};
  libvlc_media_t* media = checkVlc(libvlc_media_player_get_media(player.mediaPlayer),
                                   "libvlc_media_player_get_media", EngineFailure::ordinary);
  if (!media) return {};
  char* value = checkVlc(read(media), call, EngineFailure::ordinary);
  std::string text = value ? value : "";
  libvlc_free(value);
  libvlc_media_release(media);
  return text;
}

}  // namespace

std::string mediaAddress(Player_WebWiew& player) {
  if (auto* mpv = dynamic_cast<MPVPlayer*>(&player)) return mpvText(*mpv, "path");
  if (auto* vlc = dynamic_cast<VlcPlayer*>(&player))
    return vlcText(*vlc, libvlc_media_get_mrl, "libvlc_media_get_mrl");
  return {};
}

std::string mediaTitle(Player_WebWiew& player) {
  // A radio's song says more than the station's name or the address.
  if (std::string song = player.nowPlayingTitle(); !song.empty()) return song;
  if (auto* mpv = dynamic_cast<MPVPlayer*>(&player)) return mpvText(*mpv, "media-title");
  if (auto* vlc = dynamic_cast<VlcPlayer*>(&player)) {
    return vlcText(
        *vlc, [](libvlc_media_t* media) { return libvlc_media_get_meta(media, libvlc_meta_Title); },
        "libvlc_media_get_meta");
  }
  return {};
}

bool enginePaused(Player_WebWiew& player) {
  auto* mpv = dynamic_cast<MPVPlayer*>(&player);
  if (!mpv || !mpv->mpvHandle) return false;
  int paused = 0;
  return checkMpv(mpv_get_property(mpv->mpvHandle, "pause", MPV_FORMAT_FLAG, &paused),
                  "mpv_get_property", "pause", EngineFailure::ordinary) >= 0 &&
         paused != 0;
}

std::int64_t timeUnitMicros(Player_WebWiew& player) {
  return dynamic_cast<MPVPlayer*>(&player) ? 1000000 : 1000;
}
