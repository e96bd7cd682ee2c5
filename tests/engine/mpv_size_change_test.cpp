// A stream that changes its size (an HLS discontinuity from 320x180 to
// 1280x720, as an ABR switch up does): the page is told each real size once,
// in order, and never the new width with the old height.
#include <gtest/gtest.h>

#include "live_stream_checks.h"
#include "mpv_engine_fixture.h"
#include "tests/support/main_context.h"
#include "tests/support/stream_server_process.h"

namespace mpv_test {
namespace {

using namespace std::chrono_literals;
using live_stream_checks::reportedSizes;
using testing_support::pumpUntil;
using Sizes = std::vector<std::pair<int, int>>;

class MpvSizeChangeTest : public MpvEngineTest {
 protected:
  testing_support::StreamServerProcess server;
};

TEST_F(MpvSizeChangeTest, EachRealSizeIsReportedOnceInOrder) {
  player = makePlayer(window);
  player->initialize();
  player->openUrl(server.url("switch/index.m3u8").c_str());
  ASSERT_TRUE(pumpUntil([] { return reportedSizes(recorder().scripts()).size() >= 2; }, 60s))
      << ::testing::PrintToString(recorder().scripts());
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  player->getVideoSize(&width, &height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(1280u, 720u));
  ASSERT_TRUE(
      pumpUntil([] { return contains(recorder().scripts(), "StateChange('stopped',0);"); }, 60s));
  EXPECT_EQ(reportedSizes(recorder().scripts()), (Sizes{{320, 180}, {1280, 720}}))
      << ::testing::PrintToString(recorder().scripts());
}

}  // namespace
}  // namespace mpv_test
