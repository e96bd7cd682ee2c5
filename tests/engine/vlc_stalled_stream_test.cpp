// A live stream whose server stalls: the player's calls return at once while
// libvlc still waits for the stalled reads, and the page hears what it would.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/bounded_call.h"
#include "tests/support/hls_server_process.h"
#include "vlc_engine_fixture.h"

namespace vlc_test {
namespace {

using namespace std::chrono_literals;
using testing_support::HlsServerProcess;

// Far beyond a call that does not wait for the stream (those take
// milliseconds), far below the stall, which lasts until the test lifts it.
constexpr auto kCallLimit = 5s;

class VlcStalledStreamTest : public VlcEngineTest {
 public:
  // For the cases below.
  static bool sent(const std::string& text) { return recorder().waitFor(text); }
  static void forget() { recorder().clear(); }
  int nextFrameWidth() { return waitForFrame(*player).width; }

 protected:
  void TearDown() override {
    // The retired players still stopping finish once the stall is lifted.
    server.serve();
    VlcEngineTest::TearDown();
  }

  // Plays the red channel, then stalls the server until a segment answer is held back.
  void playThenStall() {
    initializePlayer();
    startPlaying(*player, server.url("red"));
    waitForFrame(*player);
    server.stall();
    ASSERT_TRUE(waitUntil([this] { return server.heldAnswers() > 0; }, 60s))
        << "no segment was held back";
  }

  HlsServerProcess server;
};

using Test = VlcStalledStreamTest;

struct StallCase {
  const char* name;
  std::function<void(VlcPlayer&, HlsServerProcess&)> call;
  // What the player and the page show after the call returned.
  std::function<void(VlcPlayer&, HlsServerProcess&, Test&)> check;
};

class VlcStalledCallTest : public VlcStalledStreamTest,
                           public ::testing::WithParamInterface<StallCase> {};

TEST_P(VlcStalledCallTest, ReturnsWithoutWaitingForTheStream) {
  const StallCase& c = GetParam();
  playThenStall();
  VlcPlayer& p = *player;
  const auto took =
      testing_support::callWithin([&] { c.call(p, server); }, kCallLimit, [&] { server.serve(); });
  ASSERT_TRUE(took.has_value()) << c.name << " waited for the stalled stream";
  std::printf("%s returned after %lld ms\n", c.name, static_cast<long long>(took->count()));
  c.check(p, server, *this);
}

const StallCase kStallCases[] = {
    {"stop", [](VlcPlayer& p, HlsServerProcess&) { p.stop(); },
     [](VlcPlayer& p, HlsServerProcess&, Test&) {
       EXPECT_EQ(p.getState(), kStateStopped);
       EXPECT_TRUE(Test::sent("StateChange('stopped', '');"));
       EXPECT_EQ(platform::videoSurfaceOf(p.engineWindow())->latestFrame().width, 0)
           << "the last picture stays";
     }},
    {"another_channel",
     [](VlcPlayer& p, HlsServerProcess& server) { p.openUrl(server.url("blue").c_str()); },
     [](VlcPlayer& p, HlsServerProcess& server, Test& test) {
       server.serve();
       Test::forget();
       p.play();
       EXPECT_TRUE(Test::sent("StateChange('playing', '');"));
       EXPECT_GT(test.nextFrameWidth(), 0);
     }},
    {"release", [](VlcPlayer& p, HlsServerProcess&) { p.release(); },
     [](VlcPlayer& p, HlsServerProcess&, Test&) {
       EXPECT_EQ(p.mediaPlayer, nullptr);
       EXPECT_EQ(p.getState(), kStateOther);
     }},
};

INSTANTIATE_TEST_SUITE_P(Calls, VlcStalledCallTest, ::testing::ValuesIn(kStallCases),
                         [](const auto& param) { return std::string(param.param.name); });

// After a stop the same channel plays again with play, as it did before.
TEST_F(VlcStalledStreamTest, PlayAfterAStopStartsTheChannelAgain) {
  playThenStall();
  ASSERT_TRUE(testing_support::callWithin([this] { player->stop(); }, kCallLimit,
                                          [this] { server.serve(); }));
  server.serve();
  recorder().clear();
  player->play();
  EXPECT_TRUE(recorder().waitFor("StateChange('playing', '');"));
  EXPECT_EQ(player->getState(), kStatePlaying);
}

}  // namespace
}  // namespace vlc_test
