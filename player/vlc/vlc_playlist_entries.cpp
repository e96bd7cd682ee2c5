// The entries of an M3U playlist with libvlc. libvlc's playlist demuxer
// reads the list into subitems of its media and ends: a lone media player
// plays nothing of it. The player plays the first entry, and the next one
// when an entry reaches its end, as mpv plays a playlist.
#include "player/vlc/vlc_check.h"
#include "player/vlc/vlc_player.h"

namespace {

int subitemCount(libvlc_media_t* media) {
  libvlc_media_list_t* list = media ? libvlc_media_subitems(media) : nullptr;
  if (!list) return 0;
  libvlc_media_list_lock(list);
  const int count = libvlc_media_list_count(list);
  libvlc_media_list_unlock(list);
  libvlc_media_list_release(list);
  return count;
}

// A new reference to entry index, or null.
libvlc_media_t* subitemAt(libvlc_media_t* media, int index) {
  libvlc_media_list_t* list = libvlc_media_subitems(media);
  if (!list) return nullptr;
  libvlc_media_list_lock(list);
  libvlc_media_t* entry = libvlc_media_list_item_at_index(list, index);
  libvlc_media_list_unlock(list);
  libvlc_media_list_release(list);
  return entry;
}

}  // namespace

void VlcPlayer::markDelivered() {
  if (played_.exchange(true)) return;
  // An attempt that opened but never delivered does not end the attempts.
  reconnect_.playing();
}

bool VlcPlayer::advanceInPlaylist(bool reachedItsEnd) {
  libvlc_media_t* current = media;
  std::lock_guard lock(playlistMutex_);
  int next = 0;
  if (subitemCount(current) > 0) {
    // The playlist itself was read (again, when a lost entry reopened it).
    if (playlist_ != current) {
      if (playlist_) libvlc_media_release(playlist_);
      libvlc_media_retain(current);
      playlist_ = current;
    }
  } else if (playlist_ && reachedItsEnd && entry_ + 1 < subitemCount(playlist_)) {
    next = entry_ + 1;
  } else {
    return false;
  }
  advancing_ = true;
  const unsigned generation = playlistGeneration_;
  onWindowThread([generation, next](VlcPlayer& player) { player.startEntry(generation, next); });
  return true;
}

void VlcPlayer::startEntry(unsigned generation, int index) {
  libvlc_media_t* entry = nullptr;
  {
    std::lock_guard lock(playlistMutex_);
    if (generation != playlistGeneration_ || !playlist_) return;
    entry = subitemAt(playlist_, index);
    entry_ = index;
  }
  if (!entry || !mediaPlayer) {
    if (entry) libvlc_media_release(entry);
    advancing_ = false;
    handleEvent(mediaPlayer, libvlc_MediaPlayerStopped, 0.0f);
    return;
  }
  if (hasInput()) replaceMediaPlayer();
  if (!mediaPlayer) {
    libvlc_media_release(entry);
    return;
  }
  loadMedia(entry);
  checkVlc(libvlc_media_player_play(mediaPlayer), "libvlc_media_player_play");
}

void VlcPlayer::forgetPlaylist() {
  std::lock_guard lock(playlistMutex_);
  ++playlistGeneration_;
  if (playlist_) libvlc_media_release(playlist_);
  playlist_ = nullptr;
  entry_ = -1;
  advancing_ = false;
}
