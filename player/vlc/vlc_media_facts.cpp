// What the desktop's media controls read of a libvlc player.
#include "player/vlc/vlc_check.h"
#include "player/vlc/vlc_player.h"

namespace {

// The media is held for the read: openUrl may replace the player's own meanwhile.
template <typename Read>
std::string mediaText(libvlc_media_player_t* player, Read read, const char* call) {
  if (!player) return {};
  libvlc_media_t* held = checkVlc(libvlc_media_player_get_media(player),
                                  "libvlc_media_player_get_media", EngineFailure::ordinary);
  if (!held) return {};
  char* value = checkVlc(read(held), call, EngineFailure::ordinary);
  std::string text = value ? value : "";
  libvlc_free(value);
  libvlc_media_release(held);
  return text;
}

}  // namespace

std::string VlcPlayer::mediaAddress() {
  return mediaText(mediaPlayer, libvlc_media_get_mrl, "libvlc_media_get_mrl");
}

std::string VlcPlayer::mediaTitle() {
  return mediaText(
      mediaPlayer,
      [](libvlc_media_t* held) { return libvlc_media_get_meta(held, libvlc_meta_Title); },
      "libvlc_media_get_meta");
}

// libvlc's paused state is the state word the page sees.
bool VlcPlayer::enginePaused() { return false; }
