#include "player/vlc/vlc_statistics.h"

#include "player/vlc/vlc_check.h"
#include "player/common/page_notifications.h"
#include "player/vlc/vlc_player.h"

namespace {

// A libvlc bitrate (bytes per unit) as the bits count the page shows.
std::string bits(float bitrate) {
  return notify::cutBeforeDot(notify::formatFixed(bitrate * 8.0f));
}

std::string count(int value) { return std::to_string(value); }

}  // namespace

// The page reads this layout as it is, including the two lines that end
// without the indent of the next one (after demux_bitrate and at the end).
std::string formatVlcStatistics(const libvlc_media_stats_t& s) {
  std::string text;
  text += "Input:\n  ";
  text += "read_bytes: " + count(s.i_read_bytes) + "\n  ";
  text += "input_bitrate: " + bits(s.f_input_bitrate) + "\n\n";
  text += "Demux:\n  ";
  text += "demux_read_bytes: " + count(s.i_demux_read_bytes) + "\n  ";
  text += "demux_bitrate: " + bits(s.f_demux_bitrate) + "\n";
  text += "demux_corrupted: " + count(s.i_demux_corrupted) + "\n  ";
  text += "demux_discontinuity: " + count(s.i_demux_discontinuity) + "\n\n";
  text += "Decoders:\n  ";
  text += "decoded_video: " + count(s.i_decoded_video) + "\n  ";
  text += "decoded_audio: " + count(s.i_decoded_audio) + "\n\n";
  text += "Video Output:\n  ";
  text += "displayed_pictures: " + count(s.i_displayed_pictures) + "\n  ";
  text += "lost_pictures: " + count(s.i_lost_pictures) + "\n\n";
  text += "Audio output:\n  ";
  text += "played_abuffers: " + count(s.i_played_abuffers) + "\n  ";
  text += "lost_abuffers: " + count(s.i_lost_abuffers) + "\n\n";
  text += "Stream output:\n  ";
  text += "sent_packets: " + count(s.i_sent_packets) + "\n  ";
  text += "sent_bytes: " + count(s.i_sent_bytes) + "\n  ";
  text += "send_bitrate: " + bits(s.f_send_bitrate) + "\n";
  return text;
}

std::string VlcPlayer::getStatistics() {
  libvlc_media_t* current = media;
  if (!mediaPlayer || !current) return "";
  libvlc_media_stats_t stats{};
  if (!libvlc_media_get_stats(current, &stats)) {
    logVlcFailure("libvlc_media_get_stats", EngineFailure::ordinary);
    return kVlcStatisticsUnavailable;
  }
  return formatVlcStatistics(stats);
}
