// Interlaced broadcast combs unless deinterlaced; progressive video must come
// through row for row, even where its rows look like fields.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "mpv_engine_fixture.h"
#include "platform/video/video_surface.h"

namespace mpv_test {
namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 576;

// How much more each row differs from the next than from the one after it,
// in levels of the green byte: about 127 for the interlaced clip shown as it
// is, about 255 for the stripes, near 0 for smooth pictures.
double combing(const VideoSurface::FrameInfo& info, const std::uint8_t* pixels) {
  double adjacent = 0, apart = 0;
  long count = 0;
  for (int y = 0; y + 2 < info.height; ++y) {
    const std::uint8_t* row = pixels + info.stride * static_cast<std::size_t>(y);
    for (int x = 0; x < info.width; ++x, ++count) {
      const int g = row[x * 4 + 1];
      adjacent += std::abs(g - row[info.stride + x * 4 + 1]);
      apart += std::abs(g - row[2 * info.stride + x * 4 + 1]);
    }
  }
  return count ? (adjacent - apart) / static_cast<double>(count) : 0.0;
}

TEST_F(MpvEngineTest, DeinterlacesFramesMarkedInterlacedAndLeavesProgressiveRowsAlone) {
  SetWindowPos(window, nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
  const struct {
    const char* file;
    const char* what;
    bool interlaced;
  } cases[] = {
      {"interlaced.ts", "576i bars moving a field apart", true},
      {"stripes.mkv", "progressive stripes inverting each frame", false},
  };
  for (const auto& c : cases) {
    recorder().clear();
    player = makePlayer(window);
    player->initialize();
    ASSERT_TRUE(player->isReady());
    player->openUrl((std::string(ZELVO_TEST_MEDIA_DIR) + "/" + c.file).c_str());
    ASSERT_TRUE(recorder().waitUntil([](const auto& all) {
      return contains(all, "StateChange('playing', '2');");
    })) << c.what
        << ": never showed a picture";
    auto surface = platform::videoSurfaceOf(player->engineWindow());
    ASSERT_NE(surface, nullptr);
    const std::uint64_t target = surface->latestFrame().serial + 5;
    ASSERT_TRUE(waitUntil([&] { return surface->latestFrame().serial >= target; },
                          std::chrono::seconds(30)))
        << c.what;
    double comb = -1;
    surface->readLatestFrame([&](const VideoSurface::FrameInfo& info, const std::uint8_t* pixels) {
      ASSERT_EQ(info.width, kWidth) << c.what;
      ASSERT_EQ(info.height, kHeight) << c.what;
      comb = combing(info, pixels);
    });
    if (c.interlaced) {
      EXPECT_LT(comb, 20.0) << c.what << ": combs";
    } else {
      EXPECT_GT(comb, 200.0) << c.what << ": rows blurred together";
    }
    player.reset();
  }
}

}  // namespace
}  // namespace mpv_test
