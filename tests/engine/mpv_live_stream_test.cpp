// A live stream whose server goes away: mpv's player opens it again with
// growing pauses, telling the page "buffering", until it plays again, the page
// stops or replaces it, or the attempts give up with "stopped".
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "mpv_engine_fixture.h"
#include "platform/video/video_surface.h"
#include "live_stream_checks.h"
#include "tests/support/hls_server_process.h"
#include "tests/support/http_file_server.h"
#include "tests/support/main_context.h"

namespace mpv_test {
namespace {

using namespace std::chrono_literals;
using testing_support::HlsServerProcess;
using testing_support::pumpFor;
using testing_support::pumpUntil;

const std::string kBuffering = "StateChange('buffering', '0');";
const std::string kStopped = "StateChange('stopped',0);";
const std::string kLoaded = "StateChange('playing',0);";

using live_stream_checks::countOf;
using live_stream_checks::kQuick;
using live_stream_checks::showsBlue;

class MpvLiveStreamTest : public MpvEngineTest {
 protected:
  void TearDown() override { MpvEngineTest::TearDown(); }

  // The red channel plays; then its server goes away and the page is told "buffering".
  void playThenLoseTheServer(ReconnectSchedule schedule = kQuick) {
    player = makePlayer(window);
    player->setReconnectSchedule(schedule);
    player->initialize();
    player->openUrl(server.url("red").c_str());
    ASSERT_TRUE(recorder().waitFor("StateChange('playing', '2');")) << "the channel never played";
    recorder().clear();
    server.die();
    ASSERT_TRUE(pumpUntil([] { return contains(recorder().scripts(), kBuffering); }, 60s))
        << "the loss was not reported as buffering";
    // Attempts fail while the server is away; the page hears no "stopped".
    pumpFor(1000ms);
    ASSERT_FALSE(contains(recorder().scripts(), kStopped))
        << ::testing::PrintToString(recorder().scripts());
    ASSERT_EQ(player->stateText(), u"buffering");
    recorder().clear();
  }

  HlsServerProcess server;
};

TEST_F(MpvLiveStreamTest, ALostStreamIsOpenedAgainUntilItsServerReturns) {
  playThenLoseTheServer();
  EXPECT_EQ(player->getState(), kStatePlaying) << "buffering counts as playing";

  server.revive();
  ASSERT_TRUE(pumpUntil([] { return contains(recorder().scripts(), kLoaded); }, 60s))
      << "never opened again";
  EXPECT_FALSE(contains(recorder().scripts(), kStopped));
  const auto surface = platform::videoSurfaceOf(player->engineWindow());
  const std::uint64_t shown = surface->latestFrame().serial;
  EXPECT_TRUE(pumpUntil([&] { return surface->latestFrame().serial > shown + 5; }))
      << "no picture after the return";
}

// With the schedule the program uses, a server gone for long (the attempts
// at their longest pause, the stall watch reopening on its own meanwhile)
// shows its pictures again soon after it returns. 70 s passed here too.
TEST_F(MpvLiveStreamTest, AServerBackAfterALongOutageShowsPicturesAgain) {
  playThenLoseTheServer(ReconnectSchedule{});
  pumpFor(30s);
  recorder().clear();
  server.revive();
  const auto surface = platform::videoSurfaceOf(player->engineWindow());
  const std::uint64_t shown = surface->latestFrame().serial;
  EXPECT_TRUE(pumpUntil([&] { return surface->latestFrame().serial > shown + 5; }, 30s))
      << "no picture after the return: " << ::testing::PrintToString(recorder().scripts());
}

TEST_F(MpvLiveStreamTest, AttemptsGiveUpWithStopped) {
  playThenLoseTheServer({100ms, 200ms, 5000ms});
  ASSERT_TRUE(pumpUntil([] { return contains(recorder().scripts(), kStopped); }, 60s))
      << "never gave up";
  EXPECT_EQ(player->getState(), kStateStopped);
  // Given up for good: a returning server is not asked again.
  server.revive();
  pumpFor(1500ms);
  EXPECT_EQ(countOf(recorder().scripts(), kLoaded), 0u);
  EXPECT_EQ(player->getState(), kStateStopped);
}

struct PageCase {
  const char* name;
  std::function<void(MPVPlayer&, HlsServerProcess&)> call;
  std::function<void(MPVPlayer&)> check;
};

class MpvLiveStreamPageTest : public MpvLiveStreamTest,
                              public ::testing::WithParamInterface<PageCase> {};

TEST_P(MpvLiveStreamPageTest, ThePagesCallEndsTheAttemptsAtOnce) {
  const PageCase& c = GetParam();
  playThenLoseTheServer();
  c.call(*player, server);
  // The lost channel's server returns; no attempt may open it any more.
  server.revive();
  pumpFor(2000ms);
  c.check(*player);
}

const PageCase kPageCases[] = {
    {"stop", [](MPVPlayer& p, HlsServerProcess&) { p.stop(); },
     [](MPVPlayer& p) {
       EXPECT_TRUE(contains(NotificationRecorder::instance().scripts(), kStopped));
       EXPECT_EQ(countOf(NotificationRecorder::instance().scripts(), kLoaded), 0u)
           << "opened again after the stop";
       EXPECT_EQ(p.getState(), kStateStopped);
     }},
    {"another_channel",
     [](MPVPlayer& p, HlsServerProcess& server) {
       server.revive();
       p.openUrl(server.url("blue").c_str());
     },
     [](MPVPlayer& p) {
       ASSERT_TRUE(pumpUntil([&] {
         return showsBlue(*platform::videoSurfaceOf(p.engineWindow()));
       })) << "the new channel does not show";
       EXPECT_EQ(countOf(NotificationRecorder::instance().scripts(), kLoaded), 1u)
           << "the lost channel came back";
       EXPECT_TRUE(showsBlue(*platform::videoSurfaceOf(p.engineWindow())));
     }},
};

INSTANTIATE_TEST_SUITE_P(Calls, MpvLiveStreamPageTest, ::testing::ValuesIn(kPageCases),
                         [](const auto& param) { return std::string(param.param.name); });

// A stream that never played ends as before: the page's offline channel
// reports "stopped" at once, and nothing opens it again.
TEST_F(MpvLiveStreamTest, AStreamThatNeverPlayedIsNotOpenedAgain) {
  player = makePlayer(window);
  player->setReconnectSchedule(kQuick);
  player->initialize();
  // mpv starts idle and says so; the "stopped" awaited below is the failed start's.
  ASSERT_TRUE(recorder().waitFor(kStopped));
  recorder().clear();
  server.die();
  player->openUrl(server.url("red").c_str());
  ASSERT_TRUE(pumpUntil([] { return contains(recorder().scripts(), kStopped); }, 60s));
  server.revive();
  pumpFor(1500ms);
  // A picture would say so first (the pause's first value may still come and read "playing").
  EXPECT_FALSE(contains(recorder().scripts(), "StateChange('playing', '2');"))
      << ::testing::PrintToString(recorder().scripts());
}

// A whole stream over the network that reached its end is over, as before.
TEST_F(MpvLiveStreamTest, AWholeStreamThatReachedItsEndIsNotOpenedAgain) {
  testing_support::HttpFileServer files(ZELVO_TEST_MEDIA_DIR);
  player = makePlayer(window);
  player->setReconnectSchedule(kQuick);
  player->initialize();
  player->openUrl(files.url("clip.mkv").c_str());
  ASSERT_TRUE(recorder().waitFor("StateChange('playing', '2');"));
  recorder().clear();
  ASSERT_TRUE(pumpUntil([] { return contains(recorder().scripts(), kStopped); }, 60s))
      << "the clip did not end";
  pumpFor(1500ms);
  EXPECT_EQ(countOf(recorder().scripts(), kLoaded), 0u)
      << ::testing::PrintToString(recorder().scripts());
  EXPECT_EQ(player->getState(), kStateStopped);
}

}  // namespace
}  // namespace mpv_test
