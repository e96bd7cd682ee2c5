// Track lists and choices, statistics and stream information on the real
// clip: video, two audio tracks (English with a title, Russian) and one
// English subtitle track.
#include <gtest/gtest.h>

#include <regex>

#include "vlc_engine_fixture.h"

namespace vlc_test {
namespace {

std::vector<std::string> split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (auto at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  parts.push_back(text.substr(from));
  return parts;
}

TEST_F(VlcEngineTest, TrackListsPositionsAndChoices) {
  initializePlayer();
  startPlaying(*player, clipUrl());

  const auto audio = split(player->getAudioTrackList(), ":::::");
  ASSERT_EQ(audio.size(), 3u);  // "Disable" and the two tracks
  EXPECT_EQ(player->getAudioTrackCount(), 3);
  EXPECT_EQ(audio[0], "Disable");
  EXPECT_NE(audio[1].find("English"), std::string::npos) << audio[1];
  EXPECT_NE(audio[2].find("Russian"), std::string::npos) << audio[2];
  EXPECT_EQ(player->getAudioTrack(), 1);  // libvlc starts with the first track

  const auto subtitles = split(player->getSubtitleList(), ":::::");
  ASSERT_EQ(subtitles.size(), 2u);
  EXPECT_EQ(player->getSubtitleCount(), 2);
  EXPECT_NE(subtitles[1].find("Subtitles"), std::string::npos) << subtitles[1];
  EXPECT_EQ(player->getSubtitle(), -1);  // none shown: the current id is negative

  const struct {
    std::int32_t chosen;
    std::int32_t reads;
  } audioChoices[] = {{2, 2}, {0, -1}, {1, 1}, {5, -1}, {-1, -1}};
  for (const auto& c : audioChoices) {
    player->setAudioTrack(c.chosen);
    EXPECT_EQ(player->getAudioTrack(), c.reads) << c.chosen;
  }
  player->setSubtitle(1);
  EXPECT_EQ(player->getSubtitle(), 1);
  player->setSubtitle(-1);
  EXPECT_EQ(player->getSubtitle(), -1);
}

TEST_F(VlcEngineTest, StatisticsFollowThePlayback) {
  initializePlayer();
  EXPECT_EQ(player->getStatistics(), "");  // nothing opened
  player->openUrl(clipUrl().c_str());
  EXPECT_EQ(player->getStatistics(), "Statistics are not Alive !!!");  // not yet read
  player->play();
  const std::regex layout(
      "Input:\n  read_bytes: (\\d+)\n  input_bitrate: \\d+\n\n"
      "Demux:\n  demux_read_bytes: (\\d+)\n  demux_bitrate: \\d+\ndemux_corrupted: \\d+\n  "
      "demux_discontinuity: \\d+\n\n"
      "Decoders:\n  decoded_video: (\\d+)\n  decoded_audio: (\\d+)\n\n"
      "Video Output:\n  displayed_pictures: (\\d+)\n  lost_pictures: \\d+\n\n"
      "Audio output:\n  played_abuffers: \\d+\n  lost_abuffers: \\d+\n\n"
      "Stream output:\n  sent_packets: 0\n  sent_bytes: 0\n  send_bitrate: 0\n");
  // libvlc's input thread updates the counters as it goes
  std::string text;
  const bool counting = waitUntil([&] {
    text = player->getStatistics();
    std::smatch m;
    if (!std::regex_match(text, m, layout)) return true;  // reported below
    for (std::size_t i = 1; i < m.size(); ++i) {
      if (std::stol(m[i]) == 0) return false;
    }
    return true;
  });
  EXPECT_TRUE(std::regex_match(text, layout)) << text;
  EXPECT_TRUE(counting) << "read, demuxed, decoded and shown counters stay at 0:\n" << text;
}

TEST_F(VlcEngineTest, StreamInformationListsVideoThenAudioThenText) {
  initializePlayer();
  startPlaying(*player, clipUrl());
  // the decoder may learn the channel count after the demuxer
  const std::regex blocks(
      "Stream Video_1:\n    Codec: [^\n]+\n    Bitrate: \\d+\n    (Language: [^\n]+\n    )?"
      "Resolution: 320x240\n    Sar_num: 1\n    Sar_den: 1\n    Frame_rate_num: 25\n    "
      "Frame_rate_den: 1\n"
      "Stream Audio_1:\n    Codec: [^\n]+\n    Bitrate: \\d+\n    Language: eng\n    "
      "Description: English\n    Channels: [12]\n    Rate: 48000\n"
      "Stream Audio_2:\n    Codec: [^\n]+\n    Bitrate: \\d+\n    Language: rus\n    "
      "Channels: [12]\n    Rate: 44100\n"
      "Stream Subtitle_1\n    Codec: [^\n]+\n    Bitrate: \\d+\n    Language: eng\n    "
      "Description: Subtitles\n    (Encoding: [^\n]+\n)?");
  const std::string text = player->getMediaInfo();
  EXPECT_TRUE(std::regex_match(text, blocks)) << text;
}

}  // namespace
}  // namespace vlc_test
