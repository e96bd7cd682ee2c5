// A stream that ends, ends: a whole file from a server without byte ranges,
// a VOD HLS and an M3U playlist of a whole file play, reach their end once and
// are not fetched again, although they come over the network and some of
// them cannot seek.
#include <gtest/gtest.h>

#include "live_stream_checks.h"
#include "vlc_engine_fixture.h"
#include "tests/support/main_context.h"
#include "tests/support/stream_server_process.h"

namespace vlc_test {
namespace {

using namespace std::chrono_literals;
using live_stream_checks::countOf;
using testing_support::pumpFor;
using testing_support::pumpUntil;

const std::string kStopped = "StateChange('stopped', '');";

struct EndingStream {
  const char* name;
  const char* path;  // on the stream server
  // Paths fetched once each: a second fetch would play the stream again.
  std::vector<std::string> fetchedOnce;
};

class VlcStreamEndTest : public VlcEngineTest, public ::testing::WithParamInterface<EndingStream> {
 protected:
  testing_support::StreamServerProcess server;
};

TEST_P(VlcStreamEndTest, EndsOnceAndIsNotFetchedAgain) {
  const EndingStream& stream = GetParam();
  player = makePlayer(window);
  player->setReconnectSchedule(live_stream_checks::kQuick);
  player->initialize();
  startPlaying(*player, server.url(stream.path));
  // A playlist's entry starts from the window thread: its main context runs here.
  const auto surface = platform::videoSurfaceOf(player->engineWindow());
  EXPECT_TRUE(pumpUntil([&] { return surface->latestFrame().width > 0; }, 60s)) << "no picture";
  ASSERT_TRUE(pumpUntil([] { return contains(recorder().scripts(), kStopped); }, 60s))
      << "never ended: " << ::testing::PrintToString(recorder().scripts());
  // Longer than the quick schedule's first pauses: an attempt would have come.
  pumpFor(2000ms);
  const std::vector<std::string> all = recorder().scripts();
  // An attempt would say "buffering" after the end and open the stream again.
  EXPECT_EQ(countOf(all, kStopped), 1u) << ::testing::PrintToString(all);
  EXPECT_EQ(all.back(), kStopped) << ::testing::PrintToString(all);
  EXPECT_EQ(countOf(all, "StateChange('opening', '');"), 1u) << ::testing::PrintToString(all);
  for (const std::string& fetched : stream.fetchedOnce)
    EXPECT_EQ(server.requests(fetched), 1) << fetched;
  EXPECT_EQ(player->getState(), kStateStopped);
}

const EndingStream kEndingStreams[] = {
    {"whole_file_without_byte_ranges", "short.ts", {"/short.ts"}},
    {"vod_hls", "vod/index.m3u8", {"/vod/seg00.ts", "/vod/seg02.ts"}},
    {"m3u_playlist", "list.m3u", {"/list.m3u", "/short.ts"}},
    // A change of size on the way (as an ABR switch or a new programme gives).
    {"vod_hls_with_a_discontinuity",
     "switch/index.m3u8",
     {"/switch_small/seg00.ts", "/switch_large/seg02.ts"}},
};

INSTANTIATE_TEST_SUITE_P(Streams, VlcStreamEndTest, ::testing::ValuesIn(kEndingStreams),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vlc_test
