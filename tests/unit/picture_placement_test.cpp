#include "platform/video/picture_placement.h"

#include <gtest/gtest.h>

namespace {

TEST(CoversWholePixels, OnlyWholeSquaresAtWholePlacesKeepEveryPixel) {
  using platform::placePicture;
  const struct {
    const char* what;
    platform::PictureRect picture;
    bool expected;
  } cases[] = {
      {"its own size", placePicture(720, 576, 0, 720, 576), true},
      {"twice it, at scale 2", placePicture(720, 576, 0, 1440, 1152), true},
      {"twice it by the page's scale", placePicture(720, 576, 2, 1000, 1000), true},
      {"a pixel short", placePicture(720, 576, 0, 719, 575), false},
      {"one and a half times", placePicture(720, 576, 1.5f, 1080, 864), false},
      {"half", placePicture(720, 576, 0, 360, 288), false},
      {"fitted with bars", placePicture(720, 576, 0, 1440, 1000), false},
      {"centred half a pixel off", placePicture(720, 576, 0, 721, 576), false},
      {"own size in a larger area", placePicture(720, 576, 1, 1000, 800), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::coversWholePixels(c.picture, 720, 576), c.expected) << c.what;
  EXPECT_FALSE(platform::coversWholePixels({}, 0, 0));
}

}  // namespace
