// A live stream that stalls for good while libvlc says it plays: its
// segment's answer hangs on an open connection, as connections do after a
// suspend, while the server answers new requests. The stall watchdog opens it
// again, the page hears "buffering", then "playing" once pictures move again.
#include <gtest/gtest.h>

#include "live_stream_checks.h"
#include "platform/video/video_surface.h"
#include "tests/support/hls_server_process.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_context.h"
#include "vlc_engine_fixture.h"

namespace vlc_test {
namespace {

using namespace std::chrono_literals;
using testing_support::HlsServerProcess;
using testing_support::LogCapture;
using testing_support::pumpFor;
using testing_support::pumpUntil;

const std::string kReopened = "the live stream showed nothing new";

class VlcLiveStallTest : public VlcEngineTest {
 protected:
  void TearDown() override {
    // The hung answers end with their connections: a player may wait for them as it goes.
    server.die();
    VlcEngineTest::TearDown();
  }

  // The red channel plays in a player of that name, pictures moving.
  std::shared_ptr<VideoSurface> play(std::u16string name) {
    player = makePlayer(window, std::move(name));
    player->setReconnectSchedule(live_stream_checks::kQuick);
    player->initialize();
    player->openUrl(server.url("red").c_str());
    player->play();
    const auto surface = platform::videoSurfaceOf(player->engineWindow());
    const std::uint64_t before = surface->latestFrame().serial;
    EXPECT_TRUE(pumpUntil([&] { return surface->latestFrame().serial > before + 25; }, 60s))
        << "the channel never played";
    return surface;
  }

  // The red channel plays; then its segment's answer hangs.
  void playThenHang(std::u16string name) {
    play(std::move(name));
    server.stall();
    EXPECT_TRUE(pumpUntil([&] { return server.heldAnswers() > 0; }, 60s))
        << "no segment was held back";
    server.flow();
    recorder().clear();
  }

  HlsServerProcess server;
  LogCapture log{"zelvo-player"};
};

class VlcLiveStallPlayerTest : public VlcLiveStallTest,
                               public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(VlcLiveStallPlayerTest, AHungStreamIsOpenedAgainAndItsPicturesMove) {
  const std::u16string name = GetParam();
  playThenHang(name);
  // libvlc alone shows the last picture for minutes while its time goes on.
  const std::string who = name.empty() ? "VLC: " : "VLC picture-in-picture: ";
  ASSERT_TRUE(pumpUntil(
      [&] { return !log.startingWith(G_LOG_LEVEL_MESSAGE, who + kReopened).empty(); }, 60s))
      << "the stall was not noticed";
  // libvlc shows its last picture again and again: new ones are those it decodes.
  libvlc_media_t* const stalledMedia = player->media;
  EXPECT_TRUE(pumpUntil(
      [&] {
        libvlc_media_stats_t stats{};
        libvlc_media_t* media = player->media;
        return media != stalledMedia && libvlc_media_get_stats(media, &stats) &&
               stats.i_decoded_video > 25;
      },
      30s))
      << "no picture after the stall";
  const std::string suffix = name.empty() ? "" : "_pip";
  const std::string playing = "StateChange('playing" + suffix + "', '');";
  EXPECT_TRUE(pumpUntil([&] { return contains(recorder().scripts(), playing); }))
      << ::testing::PrintToString(recorder().scripts());
  const auto scripts = recorder().scripts();
  const auto buffering =
      std::find(scripts.begin(), scripts.end(), "StateChange('buffering" + suffix + "', '0');");
  ASSERT_NE(buffering, scripts.end()) << ::testing::PrintToString(scripts);
  EXPECT_NE(std::find(buffering, scripts.end(), playing), scripts.end())
      << ::testing::PrintToString(scripts);
  EXPECT_EQ(player->stateText(), u"playing");
}

INSTANTIATE_TEST_SUITE_P(Players, VlcLiveStallPlayerTest, ::testing::Values(u"", u"_pip"),
                         [](const auto& param) {
                           return std::u16string(param.param).empty() ? "main" : "pip";
                         });

// A paused player shows nothing new, and that is no stall.
TEST_F(VlcLiveStallTest, APausedStreamIsNotOpenedAgain) {
  play(u"");
  player->pause();
  ASSERT_TRUE(pumpUntil([&] { return player->stateText() == u"plaused"; }));
  server.stall();
  pumpFor(10s);
  EXPECT_TRUE(log.startingWith(G_LOG_LEVEL_MESSAGE, "VLC: " + kReopened).empty());
  EXPECT_EQ(player->stateText(), u"plaused");
}

}  // namespace
}  // namespace vlc_test
