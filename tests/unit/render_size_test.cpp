#include "player/render_size.h"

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

}  // namespace
