// A live stream whose server stalls: mpv's calls return at once, as libvlc's
// now do, while mpv still waits for the stalled reads.
#include <gtest/gtest.h>

#include <functional>

#include "mpv_engine_fixture.h"
#include "platform/video/video_surface.h"
#include "tests/support/bounded_call.h"
#include "tests/support/hls_server_process.h"

namespace mpv_test {
namespace {

using namespace std::chrono_literals;
using testing_support::HlsServerProcess;

// Far beyond a call that does not wait for the stream, far below the stall,
// which lasts until the test lifts it.
constexpr auto kCallLimit = 5s;

struct StallCase {
  const char* name;
  std::function<void(MPVPlayer&, HlsServerProcess&)> call;
  std::function<void(MPVPlayer&, HlsServerProcess&)> check;
};

class MpvStalledCallTest : public MpvEngineTest, public ::testing::WithParamInterface<StallCase> {
 protected:
  void TearDown() override {
    server.serve();
    MpvEngineTest::TearDown();
  }
  HlsServerProcess server;
};

TEST_P(MpvStalledCallTest, ReturnsWithoutWaitingForTheStream) {
  const StallCase& c = GetParam();
  player = makePlayer(window);
  player->initialize();
  player->openUrl(server.url("red").c_str());
  ASSERT_TRUE(recorder().waitFor("StateChange('playing', '2');"));
  server.stall();
  ASSERT_TRUE(waitUntil([this] { return server.heldAnswers() > 0; }, 60s))
      << "no segment was held back";
  MPVPlayer& p = *player;
  const auto took =
      testing_support::callWithin([&] { c.call(p, server); }, kCallLimit, [&] { server.serve(); });
  ASSERT_TRUE(took.has_value()) << c.name << " waited for the stalled stream";
  std::printf("%s returned after %lld ms\n", c.name, static_cast<long long>(took->count()));
  c.check(p, server);
}

const StallCase kStallCases[] = {
    {"stop", [](MPVPlayer& p, HlsServerProcess&) { p.stop(); },
     [](MPVPlayer& p, HlsServerProcess&) {
       EXPECT_EQ(p.getState(), kStateStopped);
       EXPECT_TRUE(NotificationRecorder::instance().waitFor("StateChange('stopped',0);"));
     }},
    {"another_channel",
     [](MPVPlayer& p, HlsServerProcess& server) { p.openUrl(server.url("blue").c_str()); },
     [](MPVPlayer& p, HlsServerProcess& server) {
       server.serve();
       EXPECT_TRUE(NotificationRecorder::instance().waitUntil([](const auto& all) {
         return std::count(all.begin(), all.end(), "StateChange('playing',0);") >= 2;
       })) << "the second channel never loaded";
       EXPECT_EQ(p.getState(), kStatePlaying);
     }},
    {"release", [](MPVPlayer& p, HlsServerProcess&) { p.release(); },
     [](MPVPlayer& p, HlsServerProcess&) { EXPECT_EQ(p.mpvHandle, nullptr); }},
};

INSTANTIATE_TEST_SUITE_P(Calls, MpvStalledCallTest, ::testing::ValuesIn(kStallCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace mpv_test
