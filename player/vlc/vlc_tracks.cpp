#include "player/vlc/vlc_tracks.h"

#include "player/vlc/vlc_check.h"
#include "player/vlc/vlc_player.h"

void TrackDescriptionsRelease::operator()(libvlc_track_description_t* list) const {
  libvlc_track_description_list_release(list);
}

std::string joinTrackNames(const libvlc_track_description_t* list, int count) {
  std::string text;
  const libvlc_track_description_t* entry = list;
  for (int i = 0; i < count; ++i) {
    if (!entry) break;
    if (entry->psz_name) text += entry->psz_name;
    entry = entry->p_next;
    if (i != count - 1) text += ":::::";
  }
  return text;
}

int trackPosition(const libvlc_track_description_t* list, int id) {
  if (id < 0) return -1;
  int position = 0;
  for (const auto* entry = list; entry; entry = entry->p_next, ++position) {
    if (entry->i_id == id) return position;
  }
  return -1;
}

int trackIdAt(const libvlc_track_description_t* list, int position) {
  if (position < 0) return -1;
  const auto* entry = list;
  for (int i = 0; entry && i < position; ++i) entry = entry->p_next;
  return entry ? entry->i_id : -1;
}

std::int32_t VlcPlayer::getAudioTrackCount() {
  if (!mediaPlayer) return 0;
  const int count = checkVlc(libvlc_audio_get_track_count(mediaPlayer),
                             "libvlc_audio_get_track_count", EngineFailure::ordinary);
  return count < 0 ? 0 : count;
}

std::int32_t VlcPlayer::getSubtitleCount() {
  if (!mediaPlayer) return 0;
  return libvlc_video_get_spu_count(mediaPlayer);
}

std::string VlcPlayer::getAudioTrackList() {
  if (!mediaPlayer) return "";
  const int count = getAudioTrackCount();
  const TrackDescriptions list(libvlc_audio_get_track_description(mediaPlayer));
  return joinTrackNames(list.get(), count);
}

std::string VlcPlayer::getSubtitleList() {
  if (!mediaPlayer) return "";
  const int count = getSubtitleCount();
  const TrackDescriptions list(libvlc_video_get_spu_description(mediaPlayer));
  return joinTrackNames(list.get(), count);
}

std::int32_t VlcPlayer::getAudioTrack() {
  if (!mediaPlayer) return -1;
  const TrackDescriptions list(libvlc_audio_get_track_description(mediaPlayer));
  if (!list) return -1;
  return trackPosition(list.get(), libvlc_audio_get_track(mediaPlayer));
}

std::int32_t VlcPlayer::getSubtitle() {
  if (!mediaPlayer) return -1;
  const TrackDescriptions list(libvlc_video_get_spu_description(mediaPlayer));
  if (!list) return -1;
  return trackPosition(list.get(), libvlc_video_get_spu(mediaPlayer));
}

void VlcPlayer::setAudioTrack(std::int32_t position) {
  if (!mediaPlayer) return;
  const TrackDescriptions list(libvlc_audio_get_track_description(mediaPlayer));
  if (!list) return;
  checkVlc(libvlc_audio_set_track(mediaPlayer, trackIdAt(list.get(), position)),
           "libvlc_audio_set_track");
}

void VlcPlayer::setSubtitle(std::int32_t position) {
  if (!mediaPlayer) return;
  const TrackDescriptions list(libvlc_video_get_spu_description(mediaPlayer));
  if (!list) return;
  checkVlc(libvlc_video_set_spu(mediaPlayer, trackIdAt(list.get(), position)),
           "libvlc_video_set_spu");
}
