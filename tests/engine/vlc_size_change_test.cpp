// A stream that changes its size (an HLS discontinuity from 320x180 to
// 1280x720, as an ABR switch up does): the picture follows it and keeps
// moving, and the page and getVideoSize are told each real size once, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "live_stream_checks.h"
#include "tests/support/main_context.h"
#include "tests/support/stream_server_process.h"
#include "vlc_engine_fixture.h"

namespace vlc_test {
namespace {

using namespace std::chrono_literals;
using live_stream_checks::reportedSizes;
using testing_support::pumpUntil;
using Sizes = std::vector<std::pair<int, int>>;

class VlcSizeChangeTest : public VlcEngineTest {
 protected:
  // What the page heard last, but for the cache's fill while it buffers.
  static std::string lastScripts() {
    std::vector<std::string> told;
    for (const std::string& script : recorder().scripts()) {
      if (script.rfind("StateChange('buffering', '", 0) == 0 && script.size() > 27 &&
          script[26] != '0' && script[26] != '\'')
        continue;
      told.push_back(script);
    }
    std::string text;
    for (std::size_t i = told.size() > 40 ? told.size() - 40 : 0; i < told.size(); ++i)
      text += told[i] + "\n";
    return text;
  }
  testing_support::StreamServerProcess server;
};

TEST_F(VlcSizeChangeTest, ThePictureFollowsAndEachRealSizeIsReportedOnce) {
  initializePlayer();
  startPlaying(*player, server.url("switch/index.m3u8"));
  const auto surface = platform::videoSurfaceOf(player->engineWindow());
  ASSERT_NE(surface, nullptr);
  // Frames of the larger size (frames are at most the screen's size, so only
  // more than the first size is asked for).
  ASSERT_TRUE(pumpUntil([&] { return surface->latestFrame().width > 320; }, 60s))
      << "the picture kept its first size: " << surface->latestFrame().width;
  const VideoSurface::FrameInfo firstLarge = surface->latestFrame();
  // The picture's proportions, not those of the decoder's padded pictures
  // (1280x738 for this stream): within a line.
  EXPECT_LE(std::abs(firstLarge.width * 720 - firstLarge.height * 1280), 1280)
      << firstLarge.width << "x" << firstLarge.height;
  // Pictures keep coming after the change, at the new size.
  ASSERT_TRUE(pumpUntil(
      [&] {
        const VideoSurface::FrameInfo info = surface->latestFrame();
        return info.serial > firstLarge.serial + 10 && info.width == firstLarge.width;
      },
      60s))
      << "no pictures after the change of size";
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  player->getVideoSize(&width, &height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(1280u, 720u));
  // Each real size once, in order, and no padded size on the way (the stream
  // may be played again after its end; what follows the change is not asked).
  // Under load libvlc may say "playing" only once the larger part shows: the
  // page then hears that size first.
  const Sizes large{{1280, 720}};
  const auto toldUpToTheChange = [&large] {
    Sizes told = reportedSizes(recorder().scripts());
    const auto change = std::find(told.begin(), told.end(), large.front());
    if (change == told.end()) return Sizes{};
    return Sizes(told.begin(), change + 1);
  };
  ASSERT_TRUE(pumpUntil([&] { return !toldUpToTheChange().empty(); }, 60s)) << lastScripts();
  const Sizes told = toldUpToTheChange();
  EXPECT_TRUE(told == (Sizes{{320, 180}, {1280, 720}}) || told == large) << lastScripts();
}

}  // namespace
}  // namespace vlc_test
