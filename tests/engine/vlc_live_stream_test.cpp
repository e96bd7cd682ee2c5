// A live stream whose server goes away: the VLC player opens it again with
// growing pauses, telling the page "buffering", until it plays again, the page
// stops or replaces it, or the attempts give up with "stopped".
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "live_stream_checks.h"
#include "tests/support/hls_server_process.h"
#include "tests/support/http_file_server.h"
#include "tests/support/main_context.h"
#include "vlc_engine_fixture.h"

namespace vlc_test {
namespace {

using namespace std::chrono_literals;
using testing_support::HlsServerProcess;
using testing_support::pumpFor;
using testing_support::pumpUntil;

const std::string kBuffering = "StateChange('buffering', '0');";
const std::string kStopped = "StateChange('stopped', '');";
const std::string kPlaying = "StateChange('playing', '');";

using live_stream_checks::countOf;
using live_stream_checks::kQuick;
using live_stream_checks::showsBlue;

class VlcLiveStreamTest : public VlcEngineTest {
 public:
  static std::vector<std::string> sent() { return recorder().scripts(); }

 protected:
  // The red channel plays; then its server goes away and the page is told "buffering".
  void playThenLoseTheServer(ReconnectSchedule schedule = kQuick) {
    player = makePlayer(window);
    player->setReconnectSchedule(schedule);
    player->initialize();
    startPlaying(*player, server.url("red"));
    waitForFrame(*player);
    recorder().clear();
    server.die();
    ASSERT_TRUE(pumpUntil([] { return contains(sent(), kBuffering); }, 60s))
        << "the loss was not reported as buffering";
    // Attempts fail while the server is away; the page hears no "stopped"
    // (libvlc alone would say it once what it holds has played).
    pumpFor(3000ms);
    ASSERT_FALSE(contains(sent(), kStopped)) << ::testing::PrintToString(sent());
    ASSERT_EQ(player->stateText(), u"buffering");
    recorder().clear();
  }

  HlsServerProcess server;
};

TEST_F(VlcLiveStreamTest, ALostStreamIsOpenedAgainUntilItsServerReturns) {
  playThenLoseTheServer();

  server.revive();
  ASSERT_TRUE(pumpUntil([] { return contains(sent(), kPlaying); }, 60s)) << "never opened again";
  EXPECT_FALSE(contains(sent(), kStopped));
  EXPECT_EQ(player->getState(), kStatePlaying);
  const auto surface = platform::videoSurfaceOf(player->engineWindow());
  const std::uint64_t shown = surface->latestFrame().serial;
  EXPECT_TRUE(pumpUntil([&] { return surface->latestFrame().serial > shown + 5; }))
      << "no picture after the return";
}

TEST_F(VlcLiveStreamTest, AttemptsGiveUpWithStopped) {
  playThenLoseTheServer({100ms, 200ms, 5000ms});
  ASSERT_TRUE(pumpUntil([] { return contains(sent(), kStopped); }, 60s)) << "never gave up";
  EXPECT_EQ(player->getState(), kStateStopped);
  server.revive();
  pumpFor(1500ms);
  EXPECT_EQ(countOf(sent(), kPlaying), 0u) << "opened again after giving up";
}

struct PageCase {
  const char* name;
  std::function<void(VlcPlayer&, HlsServerProcess&)> call;
  std::function<void(VlcPlayer&)> check;
};

class VlcLiveStreamPageTest : public VlcLiveStreamTest,
                              public ::testing::WithParamInterface<PageCase> {};

TEST_P(VlcLiveStreamPageTest, ThePagesCallEndsTheAttemptsAtOnce) {
  const PageCase& c = GetParam();
  playThenLoseTheServer();
  c.call(*player, server);
  server.revive();
  pumpFor(2000ms);
  c.check(*player);
}

const PageCase kPageCases[] = {
    {"stop", [](VlcPlayer& p, HlsServerProcess&) { p.stop(); },
     [](VlcPlayer& p) {
       EXPECT_TRUE(contains(VlcLiveStreamTest::sent(), kStopped));
       EXPECT_EQ(countOf(VlcLiveStreamTest::sent(), kPlaying), 0u) << "opened again after the stop";
       EXPECT_EQ(p.getState(), kStateStopped);
     }},
    {"another_channel",
     [](VlcPlayer& p, HlsServerProcess& server) {
       server.revive();
       p.openUrl(server.url("blue").c_str());
       p.play();
     },
     [](VlcPlayer& p) {
       ASSERT_TRUE(pumpUntil([&] {
         return showsBlue(*platform::videoSurfaceOf(p.engineWindow()));
       })) << "the new channel does not show";
       // The lost channel would come back in a new media, its picture in place of this one.
       pumpFor(2000ms);
       char* mrl = libvlc_media_get_mrl(p.media.load());
       EXPECT_NE(std::string(mrl ? mrl : "").find("/blue/"), std::string::npos)
           << "the lost channel came back";
       libvlc_free(mrl);
       EXPECT_TRUE(showsBlue(*platform::videoSurfaceOf(p.engineWindow())));
     }},
};

INSTANTIATE_TEST_SUITE_P(Calls, VlcLiveStreamPageTest, ::testing::ValuesIn(kPageCases),
                         [](const auto& param) { return std::string(param.param.name); });

// A stream that never played ends as before, and nothing opens it again.
TEST_F(VlcLiveStreamTest, AStreamThatNeverPlayedIsNotOpenedAgain) {
  player = makePlayer(window);
  player->setReconnectSchedule(kQuick);
  player->initialize();
  server.die();
  player->openUrl(server.url("red").c_str());
  player->play();
  ASSERT_TRUE(pumpUntil(
      [this] {
        const libvlc_state_t state = libvlc_media_player_get_state(player->mediaPlayer);
        return state == libvlc_Error || state == libvlc_Ended;
      },
      60s))
      << "the start did not fail";
  server.revive();
  pumpFor(1500ms);
  EXPECT_EQ(countOf(sent(), kPlaying), 0u) << ::testing::PrintToString(sent());
}

// A whole stream over the network that reached its end is over, as before.
TEST_F(VlcLiveStreamTest, AWholeStreamThatReachedItsEndIsNotOpenedAgain) {
  testing_support::HttpFileServer files(ZELVO_TEST_MEDIA_DIR);
  player = makePlayer(window);
  player->setReconnectSchedule(kQuick);
  player->initialize();
  startPlaying(*player, files.url("clip.mkv"));
  ASSERT_TRUE(pumpUntil(
      [this] { return libvlc_media_player_get_state(player->mediaPlayer) == libvlc_Ended; }, 60s));
  recorder().clear();
  pumpFor(1500ms);
  EXPECT_EQ(libvlc_media_player_get_state(player->mediaPlayer), libvlc_Ended);
  EXPECT_FALSE(contains(sent(), kBuffering)) << ::testing::PrintToString(sent());
  EXPECT_EQ(countOf(sent(), kPlaying), 0u);
}

}  // namespace
}  // namespace vlc_test
