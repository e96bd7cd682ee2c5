// mpv scales by repeating pixels only where the picture is a whole multiple of
// its video (its own size, twice it): there that keeps every pixel, anywhere
// else it would look blocky, so mpv's smooth scalers stay.
#include <gtest/gtest.h>

#include <string>

#include "mpv_engine_fixture.h"

namespace mpv_test {
namespace {

std::string property(mpv_handle* core, const char* name) {
  char* value = mpv_get_property_string(core, name);
  const std::string text = value ? value : "";
  mpv_free(value);
  return text;
}

TEST_F(MpvEngineTest, RepeatsPixelsOnlyWhereThePictureIsAWholeMultipleOfItsVideo) {
  startClip();
  const int w = testing_support::kClipWidth, h = testing_support::kClipHeight;
  // Each case changes the choice of the one before, so that each waits for its own.
  const struct {
    const char* what;
    int width, height;
    const char* zoom;
    bool repeat;
  } cases[] = {
      {"its own size", w, h, "0", true},
      {"a pixel short", w - 1, h - 1, "0", false},
      {"twice it", 2 * w, 2 * h, "0", true},
      {"twice it, zoomed by the page's fill", 2 * w, 2 * h, "0.5", false},
      {"twice it again", 2 * w, 2 * h, "0", true},
      {"twice as wide only", 2 * w, h, "0", false},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(mpv_set_property_string(player->mpvHandle, "video-zoom", c.zoom), 0);
    ASSERT_TRUE(player->moveWindow(player->engineWindow(), 0, 0, c.width, c.height));
    const auto chosen = [&] {
      const bool zimg = property(player->mpvHandle, "zimg-scaler") == "point";
      const bool sws = property(player->mpvHandle, "sws-scaler") == "point";
      return zimg == c.repeat && sws == c.repeat;
    };
    EXPECT_TRUE(waitUntil(chosen))
        << c.what << ": zimg-scaler " << property(player->mpvHandle, "zimg-scaler")
        << ", sws-scaler " << property(player->mpvHandle, "sws-scaler");
  }
}

}  // namespace
}  // namespace mpv_test
