#include "player/vlc/vlc_media_info.h"

#include "player/vlc/vlc_player.h"

namespace {

constexpr const char* kIndent = "\n    ";

bool hasText(const char* text) { return text && *text; }

std::string number(unsigned value) { return std::to_string(value); }

// Codec, bitrate, language and description: the lines every kind of block has.
std::string commonLines(const libvlc_media_track_t& track) {
  std::string text;
  const char* codec = libvlc_media_get_codec_description(track.i_type, track.i_codec);
  if (hasText(codec)) text += std::string("Codec: ") + codec + kIndent;
  text += "Bitrate: " + number(track.i_bitrate) + kIndent;
  if (hasText(track.psz_language)) text += std::string("Language: ") + track.psz_language + kIndent;
  if (hasText(track.psz_description)) {
    text += std::string("Description: ") + track.psz_description + kIndent;
  }
  return text;
}

std::string videoBlock(const libvlc_media_track_t& track, unsigned n) {
  const libvlc_video_track_t v = track.video ? *track.video : libvlc_video_track_t{};
  return "Stream Video_" + number(n) + ":" + kIndent + commonLines(track) +
         "Resolution: " + number(v.i_width) + "x" + number(v.i_height) + kIndent +
         "Sar_num: " + number(v.i_sar_num) + kIndent + "Sar_den: " + number(v.i_sar_den) + kIndent +
         "Frame_rate_num: " + number(v.i_frame_rate_num) + kIndent +
         "Frame_rate_den: " + number(v.i_frame_rate_den) + "\n";
}

std::string audioBlock(const libvlc_media_track_t& track, unsigned n) {
  const libvlc_audio_track_t a = track.audio ? *track.audio : libvlc_audio_track_t{};
  return "Stream Audio_" + number(n) + ":" + kIndent + commonLines(track) +
         "Channels: " + number(a.i_channels) + kIndent + "Rate: " + number(a.i_rate) + "\n";
}

// The page expects no colon after a subtitle's number, and without an
// encoding the block ends with the indent of the line before.
std::string textBlock(const libvlc_media_track_t& track, unsigned n) {
  std::string text = "Stream Subtitle_" + number(n) + kIndent + commonLines(track);
  if (track.subtitle && hasText(track.subtitle->psz_encoding)) {
    text += std::string("Encoding: ") + track.subtitle->psz_encoding + "\n";
  }
  return text;
}

std::string otherBlock(const libvlc_media_track_t& track, unsigned n) {
  return "Stream Unknown_" + number(n) + ":" + kIndent + commonLines(track) + "\n";
}

bool isVideo(libvlc_track_type_t type) { return type == libvlc_track_video; }
bool isAudio(libvlc_track_type_t type) { return type == libvlc_track_audio; }
bool isText(libvlc_track_type_t type) { return type == libvlc_track_text; }
bool isOther(libvlc_track_type_t type) { return !isVideo(type) && !isAudio(type) && !isText(type); }

// One walk over the array in its order, numbering the blocks it writes from 1.
template <typename Takes, typename Block>
void appendBlocks(std::string& text, const libvlc_media_track_t* const* tracks, unsigned count,
                  Takes takes, Block block) {
  unsigned n = 0;
  for (unsigned i = 0; i < count; ++i) {
    if (takes(tracks[i]->i_type)) text += block(*tracks[i], ++n);
  }
}

}  // namespace

std::string formatVlcMediaInfo(const libvlc_media_track_t* const* tracks, unsigned count) {
  std::string text;
  appendBlocks(text, tracks, count, isVideo, videoBlock);
  appendBlocks(text, tracks, count, isAudio, audioBlock);
  appendBlocks(text, tracks, count, isText, textBlock);
  appendBlocks(text, tracks, count, isOther, otherBlock);
  return text;
}

std::string VlcPlayer::getMediaInfo() {
  libvlc_media_t* current = media;
  if (!mediaPlayer || !current) return "";
  libvlc_media_track_t** tracks = nullptr;
  const unsigned count = libvlc_media_tracks_get(current, &tracks);
  std::string text = count > 0 && tracks ? formatVlcMediaInfo(tracks, count) : "";
  if (tracks) libvlc_media_tracks_release(tracks, count);
  return text;
}
