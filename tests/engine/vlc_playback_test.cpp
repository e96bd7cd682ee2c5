// Real playback through libvlc: the notifications of a start, pause and play
// with the bitrate deadline, time and duration, and bad addresses.
#include <gtest/gtest.h>

#include <regex>

#include "platform/system/kernel.h"
#include "vlc_engine_fixture.h"

namespace vlc_test {
namespace {

const std::string kVideoSize = "vlc_video_res(320,240,25.00);";

TEST_F(VlcEngineTest, RealStartSendsOpeningBufferingPlayingAndThenTheVideoSize) {
  initializePlayer();
  player->openUrl(clipUrl().c_str());
  player->play();
  ASSERT_TRUE(recorder().waitFor(kVideoSize));
  auto all = recorder().scripts();
  // play sends its bitrate text after libvlc has started, while the first
  // events may already be arriving
  const auto bitrate = std::find(all.begin(), all.end(), "vlc_bitrate(0);");
  ASSERT_NE(bitrate, all.end());
  all.erase(bitrate);
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all[0], "StateChange('opening', '');");
  // buffering percentages (other events repeat the word without one), with
  // "playing" once libvlc plays, until the first time advance makes the word
  // "playing" again and the size follows
  const std::regex buffering(R"(StateChange\('buffering', '(\d*)'\);)");
  bool sawFull = false;
  for (std::size_t i = 1; i + 2 < all.size(); ++i) {
    std::smatch m;
    if (std::regex_match(all[i], m, buffering)) {
      if (m[1].length() > 0) {
        EXPECT_LE(std::stoi(m[1]), 100);
      }
      sawFull = sawFull || m[1] == "100";
    } else {
      EXPECT_EQ(all[i], "StateChange('playing', '');") << i;
    }
  }
  EXPECT_TRUE(sawFull);
  EXPECT_EQ(all[all.size() - 2], "StateChange('playing', '');");
  EXPECT_EQ(all.back(), kVideoSize);
  EXPECT_EQ(player->getState(), kStatePlaying);
}

TEST_F(VlcEngineTest, PauseAndPlaySendZeroBitrateAndMoveTheDeadline) {
  initializePlayer();
  startPlaying(*player, clipUrl());
  ASSERT_TRUE(recorder().waitFor(kVideoSize));
  recorder().clear();

  player->pause();
  EXPECT_TRUE(contains(recorder().scripts(), "vlc_bitrate(0);")) << "sent by pause itself";
  EXPECT_EQ(player->bitrateDeadline, 0u);
  ASSERT_TRUE(recorder().waitFor("StateChange('plaused', '');"));
  EXPECT_EQ(player->getState(), kStatePaused);

  recorder().clear();
  const std::uint32_t before = GetTickCount();
  player->play();
  const std::uint32_t after = GetTickCount();
  EXPECT_TRUE(contains(recorder().scripts(), "vlc_bitrate(0);")) << "sent by play itself";
  EXPECT_GE(player->bitrateDeadline, before + 5000);
  EXPECT_LE(player->bitrateDeadline, after + 5000);
  ASSERT_TRUE(recorder().waitFor("StateChange('playing', '');"));
  EXPECT_EQ(player->getState(), kStatePlaying);

  player->stop();
  EXPECT_EQ(player->bitrateDeadline, 0u);
  ASSERT_TRUE(recorder().waitFor("StateChange('stopped', '');"));
  EXPECT_EQ(player->getState(), kStateStopped);
}

TEST_F(VlcEngineTest, BitrateReportCarriesTheStreamsBitrate) {
  initializePlayer();
  startPlaying(*player, clipUrl());
  // libvlc measures the demux bitrate a little after the start
  ASSERT_TRUE(waitUntil([&] { return player->getBitrate() > 0.0f; }));
  player->bitrateDeadline = GetTickCount() - 1;  // as if 5 s had passed since play
  const std::regex report(R"(vlc_bitrate\(\d+\.\d\d\);)");
  ASSERT_TRUE(recorder().waitUntil([&](const auto& all) {
    return std::any_of(all.begin(), all.end(), [&](const std::string& s) {
      return std::regex_match(s, report) && s != "vlc_bitrate(0.00);";
    });
  }));
}

TEST_F(VlcEngineTest, TimeDurationSizeAndSeeking) {
  initializePlayer();
  EXPECT_EQ(player->getDuration(), 0);  // nothing opened
  startPlaying(*player, clipUrl());
  EXPECT_NEAR(player->getDuration(), 8000, 100);  // milliseconds
  player->setTime(6000);
  ASSERT_TRUE(waitUntil([&] { return player->getTime() >= 6000; })) << player->getTime();
  player->setVolume(40);
  EXPECT_EQ(player->getVolume(), 0) << "the dummy audio output has no volume: libvlc answers -1";
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  player->getVideoSize(&width, &height);
  EXPECT_EQ(width, static_cast<std::uint32_t>(testing_support::kClipWidth));
  EXPECT_EQ(height, static_cast<std::uint32_t>(testing_support::kClipHeight));
  EXPECT_FLOAT_EQ(player->getFps(), 25.0f);
}

TEST_F(VlcEngineTest, OpeningWithoutAMediaObjectKeepsThePlayerAsItWas) {
  initializePlayer();
  player->openUrl(clipUrl().c_str());
  libvlc_media_t* before = player->media;
  player->scaleMode = 0;
  player->refocusBrowser = false;
  player->setCacheMs(0);
  player->openUrl(nullptr);  // takes the path of libvlc giving no media
  EXPECT_EQ(player->media, before);
  EXPECT_FALSE(player->refocusBrowser);
  EXPECT_EQ(player->settings.cacheMs, 0);
  player->play();
  ASSERT_TRUE(recorder().waitFor("StateChange('playing', '');"));
}

TEST_F(VlcEngineTest, APlainFilePathPlaysAndAMissingOneStops) {
  initializePlayer();
  player->openUrl(testing_support::clipPath().c_str());
  player->play();
  ASSERT_TRUE(recorder().waitFor(kVideoSize));
  recorder().clear();
  player->openUrl("/nonexistent/clip.mkv");
  player->play();
  ASSERT_TRUE(recorder().waitFor("StateChange('stopped', '');"));
  EXPECT_EQ(player->getState(), kStateStopped);
}

TEST_F(VlcEngineTest, BadAddressesGiveLibvlcsStatesAndEngineFreeAnswers) {
  initializePlayer();
  for (const std::string url : {"file:///nonexistent/clip.mkv", "http://127.0.0.1:9/clip.mkv"}) {
    recorder().clear();
    player->openUrl(url.c_str());
    player->play();
    ASSERT_TRUE(recorder().waitFor("StateChange('stopped', '');")) << url;
    for (const auto& s : recorder().scripts()) {
      EXPECT_TRUE(s == "vlc_bitrate(0);" || s == "StateChange('opening', '');" ||
                  std::regex_match(s, std::regex(R"(StateChange\('buffering', '\d*'\);)")) ||
                  s == "StateChange('stopped', '');")
          << url << ": " << s;
    }
    EXPECT_EQ(player->getState(), kStateStopped) << url;
    EXPECT_EQ(player->getDuration(), -1) << url;
    EXPECT_EQ(player->getAudioTrackCount(), 0) << url;
    EXPECT_EQ(player->getAudioTrackList(), "") << url;
    EXPECT_EQ(player->getAudioTrack(), -1) << url;
    EXPECT_EQ(player->getSubtitle(), -1) << url;
    EXPECT_EQ(player->getMediaInfo(), "") << url;
    const std::string statistics = player->getStatistics();
    EXPECT_TRUE(statistics.rfind("Input:\n  read_bytes: 0\n", 0) == 0 ||
                statistics == "Statistics are not Alive !!!")
        << url << ": " << statistics;
  }
}

}  // namespace
}  // namespace vlc_test
