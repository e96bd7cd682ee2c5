// Video windows far larger than any screen: the page may size them as it
// likes, but mpv draws its frames at most at the screen's size.
#include <gtest/gtest.h>

#include <climits>

#include "mpv_engine_fixture.h"
#include "platform/video/video_surface.h"

namespace mpv_test {
namespace {

struct LargeCase {
  const char* name;
  int width;
  int height;
};

const LargeCase kLargeCases[] = {
    {"square_65536", 65536, 65536},
    {"square_million", 1000000, 1000000},
    {"largest_int", INT_MAX, INT_MAX},
    {"wide_strip", 1000000, 240},
};

// Waits until the surface shows a frame published after `after` at a width
// other than notWidth; returns the latest frame.
VideoSurface::FrameInfo waitForNewFrame(const VideoSurface& surface, std::uint64_t after,
                                        int notWidth) {
  waitUntil([&] {
    const VideoSurface::FrameInfo info = surface.latestFrame();
    return info.serial > after + 2 && info.width != notWidth && info.width > 0;
  });
  return surface.latestFrame();
}

class MpvLargeWindowTest : public MpvEngineTest, public ::testing::WithParamInterface<LargeCase> {};

void expectBoundedFrame(const VideoSurface::FrameInfo& frame, const LargeCase& c) {
  EXPECT_GT(frame.width, 0) << "no new frame";
  EXPECT_LE(frame.width, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_LE(frame.height, GetSystemMetrics(SM_CYSCREEN));
  // The frame keeps the window's shape, so that painted into the window it fills it.
  if (c.width == c.height) {
    EXPECT_EQ(frame.width, frame.height);
  }
}

TEST_P(MpvLargeWindowTest, MainPlayerDrawsAtMostAtTheScreenSize) {
  const LargeCase& c = GetParam();
  startClip();
  HWND engine = player->engineWindow();
  auto surface = platform::videoSurfaceOf(engine);
  const std::uint64_t before = waitForNewFrame(*surface, 0, 0).serial;
  ASSERT_TRUE(player->moveWindow(engine, 0, 0, c.width, c.height));
  const VideoSurface::FrameInfo frame =
      waitForNewFrame(*surface, before, testing_support::kClipWidth);
  expectBoundedFrame(frame, c);
  // The window keeps the size the page asked for.
  RECT client{};
  ASSERT_TRUE(GetClientRect(engine, &client));
  EXPECT_EQ(client.right, c.width);
  EXPECT_EQ(client.bottom, c.height);
  EXPECT_EQ(player->getState(), kStatePlaying);
}

TEST_P(MpvLargeWindowTest, PictureInPicturePlayerDrawsAtMostAtTheScreenSize) {
  const LargeCase& c = GetParam();
  player = makePlayer(window, u"_pip");
  player->initialize();
  ASSERT_TRUE(player->isReady());
  player->openUrl(testing_support::clipPath().c_str());
  auto surface = platform::videoSurfaceOf(player->engineWindow());
  const std::uint64_t before = waitForNewFrame(*surface, 0, 0).serial;
  // movePip sizes the picture-in-picture window; the engine's window follows it.
  ASSERT_TRUE(
      SetWindowPos(window, nullptr, 0, 0, c.width, c.height, SWP_NOZORDER | SWP_NOACTIVATE));
  const VideoSurface::FrameInfo frame =
      waitForNewFrame(*surface, before, testing_support::kClipWidth);
  expectBoundedFrame(frame, c);
  RECT client{};
  ASSERT_TRUE(GetClientRect(player->engineWindow(), &client));
  EXPECT_EQ(client.right, c.width);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MpvLargeWindowTest, ::testing::ValuesIn(kLargeCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace mpv_test
