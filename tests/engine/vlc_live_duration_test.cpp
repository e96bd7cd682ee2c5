// A live stream has no duration: getDuration reports 0 while it plays
// (libvlc gave a live playlist the length of the server's window).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "vlc_engine_fixture.h"
#include "tests/support/hls_server_process.h"
#include "tests/support/main_context.h"
#include "tests/support/stream_server_process.h"

namespace vlc_test {
namespace {

using namespace std::chrono_literals;
using testing_support::pumpUntil;

struct LiveStream {
  const char* name;
  std::function<std::string(testing_support::StreamServerProcess&,
                            testing_support::HlsServerProcess&)>
      address;
};

class VlcLiveDurationTest : public VlcEngineTest, public ::testing::WithParamInterface<LiveStream> {
 protected:
  testing_support::StreamServerProcess streams;
  testing_support::HlsServerProcess hls;
};

TEST_P(VlcLiveDurationTest, ReportsNoDuration) {
  initializePlayer();
  startPlaying(*player, GetParam().address(streams, hls));
  // Two seconds played (libvlc counts milliseconds): long enough for a length to show.
  ASSERT_TRUE(pumpUntil([&] { return player->getTime() >= 2000; }, 60s)) << "never played";
  EXPECT_EQ(player->getDuration(), 0);
}

const LiveStream kLiveStreams[] = {
    {"endless_transport_stream", [](auto& streams, auto&) { return streams.url("endless.ts"); }},
    {"live_hls", [](auto&, auto& hls) { return hls.url("red"); }},
};

INSTANTIATE_TEST_SUITE_P(Streams, VlcLiveDurationTest, ::testing::ValuesIn(kLiveStreams),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vlc_test
