#include <gtest/gtest.h>

#include "mpv_engine_fixture.h"

namespace mpv_test {
namespace {

std::int64_t property(MPVPlayer& player, const char* name) {
  std::int64_t value = -100;
  mpv_get_property(player.mpvHandle, name, MPV_FORMAT_INT64, &value);
  return value;
}

TEST_F(MpvEngineTest, TrackListsOfTheClip) {
  startClip();
  EXPECT_EQ(player->getAudioTrackList(),
            ":::::ID: 1, Lang: eng, Title: English:::::ID: 2, Lang: rus, Title: ");
  EXPECT_EQ(player->getSubtitleList(), ":::::ID: 1, Lang: eng, Title: Subtitles");
  EXPECT_EQ(player->getAudioTrackCount(), 2);
  EXPECT_EQ(player->getSubtitleCount(), 1);
}

TEST_F(MpvEngineTest, SelectionByPosition) {
  startClip();
  EXPECT_EQ(player->getAudioTrack(), 1);
  player->setAudioTrack(2);
  EXPECT_EQ(property(*player, "aid"), 2);
  EXPECT_EQ(player->getAudioTrack(), 2);
  player->setSubtitle(1);
  EXPECT_EQ(player->getSubtitle(), 1);
  player->setSubtitle(0);
  EXPECT_EQ(player->getSubtitle(), 0);
  // positions outside the lists ask mpv for track -1, which it refuses: the
  // selection stays as it was
  player->setAudioTrack(3);
  player->setAudioTrack(0);
  EXPECT_EQ(player->getAudioTrack(), 2);
}

TEST_F(MpvEngineTest, StatisticsOfAPlayingClip) {
  startClip();
  // the audio output may start a little after the picture
  std::string text;
  waitUntil([&] {
    text = player->getStatistics();
    return text.find("Current audio output driver") != std::string::npos;
  });
  EXPECT_EQ(text.rfind("Input:\n  Bytes Read: ", 0), 0u) << text;
  EXPECT_NE(text.find("\n  Current video output driver: libmpv \n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n  Current audio output driver: null \n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nVideo:\n  Resolution: 320x240\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nAudio:\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  Duration: 8.0"), std::string::npos) << text;
  EXPECT_LT(text.find("\nAudio:\n"), text.find("\nStream Output:\n  Playback Time: "));
}

TEST_F(MpvEngineTest, MediaInfoOfTheClipListsStreamsByType) {
  startClip();
  const std::string text = player->getMediaInfo();
  // sections in the order video, audio, subtitle, other; keys in mpv's order
  const auto video = text.find("Stream Video_1:\n    ");
  const auto audio1 = text.find("\nStream Audio_1:\n    ");
  const auto audio2 = text.find("Stream Audio_2:\n    ");
  const auto subtitle = text.find("\nStream Subtitle_1:\n    Codec: subrip\n     \n");
  EXPECT_EQ(video, 0u) << text;
  ASSERT_NE(audio1, std::string::npos) << text;
  EXPECT_LT(audio1, audio2);
  ASSERT_NE(subtitle, std::string::npos) << text;
  EXPECT_LT(audio2, subtitle);
  const std::string videoSection = text.substr(0, audio1);
  EXPECT_NE(videoSection.find("\n    Codec: h264\n"), std::string::npos) << text;
  EXPECT_NE(videoSection.find("\n    FPS: 25.000000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n    Sample rate: 44100\n     \n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n    Number of channels : 1 \n"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 3), "\n\n\n");  // no other streams
}

}  // namespace
}  // namespace mpv_test
