// A live stream has no duration: getDuration reports 0 while it plays (mpv
// gave the length of what it had received, growing).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "mpv_engine_fixture.h"
#include "tests/support/hls_server_process.h"
#include "tests/support/main_context.h"
#include "tests/support/stream_server_process.h"

namespace mpv_test {
namespace {

using namespace std::chrono_literals;
using testing_support::pumpUntil;

struct LiveStream {
  const char* name;
  std::function<std::string(testing_support::StreamServerProcess&,
                            testing_support::HlsServerProcess&)>
      address;
};

class MpvLiveDurationTest : public MpvEngineTest, public ::testing::WithParamInterface<LiveStream> {
 protected:
  testing_support::StreamServerProcess streams;
  testing_support::HlsServerProcess hls;
};

TEST_P(MpvLiveDurationTest, ReportsNoDuration) {
  player = makePlayer(window);
  player->initialize();
  player->openUrl(GetParam().address(streams, hls).c_str());
  // Two seconds played: long enough for a length of what came to show.
  ASSERT_TRUE(pumpUntil([&] { return player->getTime() >= 2; }, 60s)) << "never played";
  EXPECT_EQ(player->getDuration(), 0);
}

const LiveStream kLiveStreams[] = {
    {"endless_transport_stream", [](auto& streams, auto&) { return streams.url("endless.ts"); }},
    {"live_hls", [](auto&, auto& hls) { return hls.url("red"); }},
};

INSTANTIATE_TEST_SUITE_P(Streams, MpvLiveDurationTest, ::testing::ValuesIn(kLiveStreams),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace mpv_test
