// Pictures larger than the screen: libvlc scales them down to the screen's
// size before they reach the surface, and the surface paints them where the
// full-size picture would have gone.
#include <gtest/gtest.h>

#include "platform/video/picture_placement.h"
#include "vlc_engine_fixture.h"

namespace vlc_test {
namespace {

class VlcLargePictureTest : public VlcEngineTest {
 protected:
  void SetUp() override {
    VlcEngineTest::SetUp();
    screenWidth_ = GetSystemMetrics(SM_CXSCREEN);
    screenHeight_ = GetSystemMetrics(SM_CYSCREEN);
    // A screen half the clip's size, so that the clip is the larger picture.
    platform::setScreenSize(testing_support::kClipWidth / 2, testing_support::kClipHeight / 2);
  }
  void TearDown() override {
    VlcEngineTest::TearDown();
    platform::setScreenSize(screenWidth_, screenHeight_);
  }

 private:
  int screenWidth_ = 0;
  int screenHeight_ = 0;
};

TEST_F(VlcLargePictureTest, FramesAreDrawnAtTheScreenSizeAndPaintedAsTheWholePicture) {
  initializePlayer();
  startPlaying(*player, clipUrl());
  const VideoSurface::FrameInfo frame = waitForFrame(*player);
  EXPECT_EQ(frame.width, testing_support::kClipWidth / 2);
  EXPECT_EQ(frame.height, testing_support::kClipHeight / 2);

  // Fit and fill place the smaller frame exactly where the clip's own size would go.
  const auto surface = platform::videoSurfaceOf(player->engineWindow());
  const struct {
    int mode;
    int width;
    int height;
  } cases[] = {{0, 640, 480}, {1, 640, 480}, {1, 400, 200}, {1, 400, 600}};
  for (const auto& c : cases) {
    SetWindowPos(window, nullptr, 0, 0, c.width, c.height, SWP_NOZORDER | SWP_NOMOVE);
    player->setScale(nullptr, c.mode);
    const float clipScale = c.mode == 1 ? fillScaleFactor(window, testing_support::kClipWidth,
                                                          testing_support::kClipHeight)
                                        : 0.0f;
    const platform::PictureRect expected = platform::placePicture(
        testing_support::kClipWidth, testing_support::kClipHeight, clipScale, c.width, c.height);
    const platform::PictureRect painted = platform::placePicture(
        frame.width, frame.height, surface->pictureScale(), c.width, c.height);
    EXPECT_NEAR(painted.width, expected.width, 1e-3) << c.mode << " " << c.width << "x" << c.height;
    EXPECT_NEAR(painted.height, expected.height, 1e-3)
        << c.mode << " " << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace vlc_test
