// A stream that ends, ends: a whole file from a server without byte ranges,
// a VOD HLS and an M3U playlist of a whole file play, reach their end once and
// are not fetched again, although they come over the network and some of
// them cannot seek.
#include <gtest/gtest.h>

#include <algorithm>

#include "live_stream_checks.h"
#include "mpv_engine_fixture.h"
#include "tests/support/main_context.h"
#include "tests/support/stream_server_process.h"

namespace mpv_test {
namespace {

using namespace std::chrono_literals;
using live_stream_checks::countOf;
using testing_support::pumpFor;
using testing_support::pumpUntil;

const std::string kStopped = "StateChange('stopped',0);";
const std::string kPicture = "StateChange('playing', '2');";

struct EndingStream {
  const char* name;
  const char* path;  // on the stream server
  // Paths fetched once each: a second fetch would play the stream again.
  std::vector<std::string> fetchedOnce;
};

class MpvStreamEndTest : public MpvEngineTest, public ::testing::WithParamInterface<EndingStream> {
 protected:
  testing_support::StreamServerProcess server;
};

TEST_P(MpvStreamEndTest, EndsOnceAndIsNotFetchedAgain) {
  const EndingStream& stream = GetParam();
  player = makePlayer(window);
  player->setReconnectSchedule(live_stream_checks::kQuick);
  player->initialize();
  ASSERT_TRUE(recorder().waitFor(kStopped));  // mpv starts idle
  recorder().clear();
  player->openUrl(server.url(stream.path).c_str());
  ASSERT_TRUE(pumpUntil([] { return contains(recorder().scripts(), kPicture); }, 60s))
      << "never played";
  ASSERT_TRUE(pumpUntil([] { return contains(recorder().scripts(), kStopped); }, 60s))
      << "never ended: " << ::testing::PrintToString(recorder().scripts());
  // Longer than the quick schedule's first pauses: an attempt would have come.
  pumpFor(2000ms);
  const std::vector<std::string> all = recorder().scripts();
  EXPECT_EQ(countOf(all, kPicture), 1u) << ::testing::PrintToString(all);
  // A playlist's end in its entries is no end of the stream.
  EXPECT_LT(std::find(all.begin(), all.end(), kPicture) - all.begin(),
            std::find(all.begin(), all.end(), kStopped) - all.begin())
      << ::testing::PrintToString(all);
  // An attempt to open it again would come after the end, instead of "stopped"
  // ("buffering" of 0 also comes as a file starts, before its picture).
  const auto picture = std::find(all.begin(), all.end(), kPicture);
  EXPECT_EQ(std::find(picture, all.end(), "StateChange('buffering', '0');"), all.end())
      << ::testing::PrintToString(all);
  // (A frame rate that becomes unknown may still be reported after it: not a state.)
  const auto lastState = std::find_if(all.rbegin(), all.rend(), [](const std::string& s) {
    return s.rfind("StateChange(", 0) == 0;
  });
  ASSERT_NE(lastState, all.rend());
  EXPECT_EQ(*lastState, kStopped);
  for (const std::string& fetched : stream.fetchedOnce)
    EXPECT_EQ(server.requests(fetched), 1) << fetched;
  EXPECT_EQ(player->getState(), kStateStopped);
}

const EndingStream kEndingStreams[] = {
    {"whole_file_without_byte_ranges", "short.ts", {"/short.ts"}},
    {"vod_hls", "vod/index.m3u8", {"/vod/seg00.ts", "/vod/seg02.ts"}},
    {"m3u_playlist", "list.m3u", {"/list.m3u", "/short.ts"}},
};

INSTANTIATE_TEST_SUITE_P(Streams, MpvStreamEndTest, ::testing::ValuesIn(kEndingStreams),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace mpv_test
