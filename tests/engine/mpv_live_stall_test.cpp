// A live stream that stalls for good while mpv says it plays: its segment's
// answer hangs on an open connection, as connections do after a suspend,
// while the server answers new requests. The stall watchdog opens it again,
// the page hears "buffering", then "playing" once pictures move again.
#include <gtest/gtest.h>

#include "live_stream_checks.h"
#include "mpv_engine_fixture.h"
#include "platform/video/video_surface.h"
#include "tests/support/hls_server_process.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_context.h"

namespace mpv_test {
namespace {

using namespace std::chrono_literals;
using testing_support::HlsServerProcess;
using testing_support::LogCapture;
using testing_support::pumpFor;
using testing_support::pumpUntil;

const std::string kReopened = "the live stream showed nothing new";

class MpvLiveStallTest : public MpvEngineTest {
 protected:
  void TearDown() override {
    // The hung answers end with their connections: a player may wait for them as it goes.
    server.die();
    MpvEngineTest::TearDown();
  }

  // The red channel plays in a player of that name, pictures moving.
  std::shared_ptr<VideoSurface> play(std::u16string name) {
    player = makePlayer(window, std::move(name));
    player->setReconnectSchedule(live_stream_checks::kQuick);
    player->initialize();
    player->openUrl(server.url("red").c_str());
    const auto surface = platform::videoSurfaceOf(player->engineWindow());
    const std::uint64_t before = surface->latestFrame().serial;
    EXPECT_TRUE(pumpUntil([&] { return surface->latestFrame().serial > before + 25; }, 60s))
        << "the channel never played";
    return surface;
  }

  // The red channel plays; then its segment's answer hangs.
  std::shared_ptr<VideoSurface> playThenHang(std::u16string name) {
    const auto surface = play(std::move(name));
    server.stall();
    EXPECT_TRUE(pumpUntil([&] { return server.heldAnswers() > 0; }, 60s))
        << "no segment was held back";
    server.flow();
    recorder().clear();
    return surface;
  }

  HlsServerProcess server;
  LogCapture log{"zelvo-player"};
};

class MpvLiveStallPlayerTest : public MpvLiveStallTest,
                               public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(MpvLiveStallPlayerTest, AHungStreamIsOpenedAgainAndItsPicturesMove) {
  const std::u16string name = GetParam();
  const auto surface = playThenHang(name);
  // mpv alone would wait a minute for the hung answer (its network time-out).
  const std::string who = name.empty() ? "mpv: " : "mpv picture-in-picture: ";
  ASSERT_TRUE(pumpUntil(
      [&] { return !log.startingWith(G_LOG_LEVEL_MESSAGE, who + kReopened).empty(); }, 30s))
      << "the stall was not noticed";
  const std::uint64_t stalledAt = surface->latestFrame().serial;
  EXPECT_TRUE(pumpUntil([&] { return surface->latestFrame().serial > stalledAt + 25; }, 30s))
      << "no picture after the stall";
  const std::string suffix = name.empty() ? "" : "_pip";
  const std::string playing = "StateChange('playing" + suffix + "',0);";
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

INSTANTIATE_TEST_SUITE_P(Players, MpvLiveStallPlayerTest, ::testing::Values(u"", u"_pip"),
                         [](const auto& param) {
                           return std::u16string(param.param).empty() ? "main" : "pip";
                         });

// A paused player shows nothing new, and that is no stall.
TEST_F(MpvLiveStallTest, APausedStreamIsNotOpenedAgain) {
  play(u"");
  player->pause();
  ASSERT_TRUE(pumpUntil([&] { return player->stateText() == u"plaused"; }));
  server.stall();
  pumpFor(10s);
  EXPECT_TRUE(log.startingWith(G_LOG_LEVEL_MESSAGE, "mpv: " + kReopened).empty());
  EXPECT_EQ(player->stateText(), u"plaused");
}

}  // namespace
}  // namespace mpv_test
