// The texts the page parses, from filled libvlc structures: statistics, the
// stream information blocks and the track lists.
#include <gtest/gtest.h>

#include <vector>

#include "player/vlc/vlc_media_info.h"
#include "player/vlc/vlc_statistics.h"
#include "player/vlc/vlc_tracks.h"

namespace {

TEST(VlcStatisticsText, ZeroCountersGiveTheFixedLayout) {
  EXPECT_EQ(formatVlcStatistics(libvlc_media_stats_t{}),
            "Input:\n  read_bytes: 0\n  input_bitrate: 0\n\n"
            "Demux:\n  demux_read_bytes: 0\n  demux_bitrate: 0\ndemux_corrupted: 0\n  "
            "demux_discontinuity: 0\n\n"
            "Decoders:\n  decoded_video: 0\n  decoded_audio: 0\n\n"
            "Video Output:\n  displayed_pictures: 0\n  lost_pictures: 0\n\n"
            "Audio output:\n  played_abuffers: 0\n  lost_abuffers: 0\n\n"
            "Stream output:\n  sent_packets: 0\n  sent_bytes: 0\n  send_bitrate: 0\n");
}

TEST(VlcStatisticsText, EachFieldLandsOnItsOwnLine) {
  libvlc_media_stats_t stats{};
  stats.i_read_bytes = 1001;
  stats.f_input_bitrate = 1250.75f;  // bytes: 10006 bits, the fraction cut off
  stats.i_demux_read_bytes = 1002;
  stats.f_demux_bitrate = 0.149936f;
  stats.i_demux_corrupted = 3;
  stats.i_demux_discontinuity = -4;
  stats.i_decoded_video = 1005;
  stats.i_decoded_audio = 1006;
  stats.i_displayed_pictures = 1007;
  stats.i_lost_pictures = 8;
  stats.i_played_abuffers = 1009;
  stats.i_lost_abuffers = 10;
  stats.i_sent_packets = 11;
  stats.i_sent_bytes = 12;
  stats.f_send_bitrate = 2.5f;
  const std::string text = formatVlcStatistics(stats);
  for (const char* line :
       {"\n  read_bytes: 1001\n", "\n  input_bitrate: 10006\n", "\n  demux_read_bytes: 1002\n",
        "\n  demux_bitrate: 1\n", "\ndemux_corrupted: 3\n", "\n  demux_discontinuity: -4\n",
        "\n  decoded_video: 1005\n", "\n  decoded_audio: 1006\n", "\n  displayed_pictures: 1007\n",
        "\n  lost_pictures: 8\n", "\n  played_abuffers: 1009\n", "\n  lost_abuffers: 10\n",
        "\n  sent_packets: 11\n", "\n  sent_bytes: 12\n", "\n  send_bitrate: 20\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

// Tracks built the way libvlc fills them.
struct FakeTrack {
  libvlc_media_track_t track{};
  libvlc_video_track_t video{};
  libvlc_audio_track_t audio{};
  libvlc_subtitle_track_t subtitle{};
};

FakeTrack videoTrack(unsigned width, unsigned height) {
  FakeTrack t;
  t.track.i_type = libvlc_track_video;
  t.track.i_codec = 0x34363268;  // h264
  t.video.i_width = width;
  t.video.i_height = height;
  t.video.i_sar_num = 1;
  t.video.i_sar_den = 1;
  t.video.i_frame_rate_num = 25;
  t.video.i_frame_rate_den = 1;
  return t;
}

FakeTrack audioTrack(const char* language, const char* description) {
  FakeTrack t;
  t.track.i_type = libvlc_track_audio;
  t.track.i_bitrate = 96000;
  t.track.psz_language = const_cast<char*>(language);
  t.track.psz_description = const_cast<char*>(description);
  t.audio.i_channels = 2;
  t.audio.i_rate = 48000;
  return t;
}

FakeTrack textTrack(const char* encoding) {
  FakeTrack t;
  t.track.i_type = libvlc_track_text;
  t.subtitle.psz_encoding = const_cast<char*>(encoding);
  return t;
}

FakeTrack otherTrack() {
  FakeTrack t;
  t.track.i_type = libvlc_track_unknown;
  return t;
}

std::string mediaInfo(std::vector<FakeTrack>& fakes) {
  std::vector<const libvlc_media_track_t*> tracks;
  for (auto& f : fakes) {
    if (f.track.i_type == libvlc_track_video) f.track.video = &f.video;
    if (f.track.i_type == libvlc_track_audio) f.track.audio = &f.audio;
    if (f.track.i_type == libvlc_track_text) f.track.subtitle = &f.subtitle;
    tracks.push_back(&f.track);
  }
  return formatVlcMediaInfo(tracks.data(), static_cast<unsigned>(tracks.size()));
}

TEST(VlcMediaInfoText, VideoAndAudioBlocksWhateverTheArrayOrder) {
  std::vector<FakeTrack> tracks = {audioTrack(nullptr, nullptr), videoTrack(1920, 1080)};
  EXPECT_EQ(mediaInfo(tracks),
            "Stream Video_1:\n    Codec: H264 - MPEG-4 AVC (part 10)\n    Bitrate: 0\n    "
            "Resolution: 1920x1080\n    Sar_num: 1\n    Sar_den: 1\n    "
            "Frame_rate_num: 25\n    Frame_rate_den: 1\n"
            "Stream Audio_1:\n    Bitrate: 96000\n    Channels: 2\n    Rate: 48000\n");
}

TEST(VlcMediaInfoText, OptionalLinesAndKindsInTheirOrder) {
  std::vector<FakeTrack> tracks = {textTrack("UTF-8"), otherTrack(), audioTrack("eng", "English"),
                                   textTrack(nullptr), videoTrack(320, 240)};
  const std::string text = mediaInfo(tracks);
  const std::vector<std::string> blocks = {
      "Stream Video_1:\n",
      "Stream Audio_1:\n    Bitrate: 96000\n    Language: eng\n    "
      "Description: English\n    Channels: 2\n    Rate: 48000\n",
      "Stream Subtitle_1\n    Bitrate: 0\n    Encoding: UTF-8\n",
      "Stream Subtitle_2\n    Bitrate: 0\n    ", "Stream Unknown_1:\n    Bitrate: 0\n    \n"};
  std::size_t from = 0;
  for (const auto& block : blocks) {
    const auto at = text.find(block, from);
    ASSERT_NE(at, std::string::npos) << block << "\nin\n" << text;
    from = at + block.size();
  }
  EXPECT_EQ(from, text.size());
}

TEST(VlcMediaInfoText, NoTracksGiveNoText) { EXPECT_EQ(formatVlcMediaInfo(nullptr, 0), ""); }

// A description list as libvlc chains it.
struct DescriptionList {
  explicit DescriptionList(std::vector<std::pair<int, const char*>> items) {
    entries.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      entries[i].i_id = items[i].first;
      entries[i].psz_name = const_cast<char*>(items[i].second);
      entries[i].p_next = i + 1 < items.size() ? &entries[i + 1] : nullptr;
    }
  }
  const libvlc_track_description_t* head() const { return entries.empty() ? nullptr : &entries[0]; }
  std::vector<libvlc_track_description_t> entries;
};

const DescriptionList kAudio({{-1, "Disable"}, {1, "Track 1"}, {2, "Track 2"}});

TEST(VlcTrackList, NamesOfTheFirstCountEntries) {
  const struct {
    int count;
    const char* text;
  } cases[] = {
      {3, "Disable:::::Track 1:::::Track 2"},
      {4, "Disable:::::Track 1:::::Track 2:::::"},
      {2, "Disable:::::Track 1"},
      {0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(joinTrackNames(kAudio.head(), c.count), c.text) << c.count;
  EXPECT_EQ(joinTrackNames(nullptr, 3), "");
}

TEST(VlcTrackList, PositionsAndIds) {
  EXPECT_EQ(trackPosition(kAudio.head(), 2), 2);
  EXPECT_EQ(trackPosition(kAudio.head(), 7), -1);
  EXPECT_EQ(trackPosition(kAudio.head(), -1), -1);  // a negative current id is "none"
  EXPECT_EQ(trackIdAt(kAudio.head(), 1), 1);
  EXPECT_EQ(trackIdAt(kAudio.head(), 5), -1);
  EXPECT_EQ(trackIdAt(kAudio.head(), -1), -1);
}

}  // namespace
