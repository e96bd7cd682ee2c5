#include "player/common/render_size.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(BoundedFrameSize, KeepsWhatFitsAndShrinksTheRestInItsShape) {
  const struct {
    int width, height, maxWidth, maxHeight;
    int expectedWidth, expectedHeight;
  } cases[] = {
      {1280, 720, 1920, 1080, 1280, 720},      // fits
      {1920, 1080, 1920, 1080, 1920, 1080},    // exactly the screen
      {3840, 2160, 1920, 1080, 1920, 1080},    // same shape, twice as large
      {65536, 65536, 1920, 1080, 1080, 1080},  // square, limited by the height
      {INT_MAX, INT_MAX, 1920, 1080, 1080, 1080},
      {1000000, 240, 1920, 1080, 1920, 1},  // a strip keeps at least one line
      {240, 1000000, 1920, 1080, 1, 1080},
      {0, 0, 1920, 1080, 1, 1},  // no area: one pixel
      {-5, 100, 1920, 1080, 1, 100},
      {4000, 100, 0, 0, 1, 1},  // no limit known: one pixel, never more
  };
  for (const auto& c : cases) {
    const FrameSize size = boundedFrameSize(c.width, c.height, c.maxWidth, c.maxHeight);
    EXPECT_EQ(size.width, c.expectedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(size.height, c.expectedHeight) << c.width << "x" << c.height;
  }
}

TEST(WholeScaleFactor, OnlyAPictureFillingItsAreaAtAWholeMultipleHasOne) {
  const struct {
    FrameSize render, video;
    int expected;
  } cases[] = {
      {{720, 576}, {720, 576}, 1},      // its own size
      {{1440, 1152}, {720, 576}, 2},    // twice it, on a screen of scale 2
      {{1920, 1080}, {1920, 1080}, 1},  // full screen on a monitor of its size
      {{719, 575}, {720, 576}, 0},      // a pixel short: resampled
      {{1440, 1080}, {720, 576}, 0},    // twice as wide, not twice as high: bars
      {{720, 577}, {720, 576}, 0},
      {{360, 288}, {720, 576}, 0},  // half: pixels are dropped
      {{720, 576}, {0, 0}, 0},      // no video yet
      {{0, 0}, {720, 576}, 0},
      {{INT_MAX - 1, 2}, {(INT_MAX - 1) / 2, 1}, 2},
      {{INT_MAX - 1, INT_MAX}, {(INT_MAX - 1) / 2, INT_MAX / 2}, 0},  // no overflow
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wholeScaleFactor(c.render, c.video), c.expected)
        << c.render.width << "x" << c.render.height << " for " << c.video.width << "x"
        << c.video.height;
  }
}

}  // namespace
