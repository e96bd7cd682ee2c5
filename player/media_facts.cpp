#include "player/media_facts.h"

#include "player/mpv_player.h"
#include "player/vlc_player.h"

namespace {

std::string mpvText(MPVPlayer& player, const char* property) {
  if (!player.mpvHandle) return {};
  char* value = mpv_get_property_string(player.mpvHandle, property);
  std::string text = value ? value : "";
  mpv_free(value);
  return text;
}

// The media is held for the read: openUrl may replace the player's own meanwhile.
template <typename Read>
std::string vlcText(VlcPlayer& player, Read read) {
  if (!player.mediaPlayer) return {};
  libvlc_media_t* media = libvlc_media_player_get_media(player.mediaPlayer);
  if (!media) return {};
  char* value = read(media);
  std::string text = value ? value : "";
  libvlc_free(value);
  libvlc_media_release(media);
  return text;
}

}  // namespace

std::string mediaAddress(Player_WebWiew& player) {
  if (auto* mpv = dynamic_cast<MPVPlayer*>(&player)) return mpvText(*mpv, "path");
  if (auto* vlc = dynamic_cast<VlcPlayer*>(&player)) return vlcText(*vlc, libvlc_media_get_mrl);
  return {};
}

std::string mediaTitle(Player_WebWiew& player) {
  if (auto* mpv = dynamic_cast<MPVPlayer*>(&player)) return mpvText(*mpv, "media-title");
  if (auto* vlc = dynamic_cast<VlcPlayer*>(&player)) {
    return vlcText(*vlc, [](libvlc_media_t* media) { return libvlc_media_get_meta(media, libvlc_meta_Title); });
  }
  return {};
}

std::int64_t timeUnitMicros(Player_WebWiew& player) {
  return dynamic_cast<MPVPlayer*>(&player) ? 1000000 : 1000;
}
