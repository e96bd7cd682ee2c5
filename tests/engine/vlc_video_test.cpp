// Pictures in the engine window's surface, the scale it paints them at, both
// players at once, and a stream over HTTP.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/http_file_server.h"
#include "vlc_engine_fixture.h"

namespace vlc_test {
namespace {

// Whether the frame has more than one colour: a decoded picture, not a
// cleared buffer.
bool hasPicture(const VideoSurface& surface) {
  bool varied = false;
  surface.readLatestFrame([&](const VideoSurface::FrameInfo& info, const std::uint8_t* pixels) {
    if (!pixels) return;
    for (int y = 0; y < info.height && !varied; ++y) {
      const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * info.stride;
      for (int x = 1; x < info.width && !varied; ++x) {
        varied = std::memcmp(row, row + 4 * x, 3) != 0;
      }
    }
  });
  return varied;
}

TEST_F(VlcEngineTest, FramesArriveInTheEngineWindowAtTheClipSize) {
  initializePlayer();
  startPlaying(*player, clipUrl());
  const auto frame = waitForFrame(*player);
  EXPECT_EQ(frame.width, testing_support::kClipWidth);
  EXPECT_EQ(frame.height, testing_support::kClipHeight);
  EXPECT_GE(frame.stride, static_cast<std::size_t>(frame.width) * 4);
  EXPECT_EQ(frame.stride % 64, 0u);
  EXPECT_TRUE(hasPicture(*platform::videoSurfaceOf(player->engineWindow())));
}

TEST_F(VlcEngineTest, StopTakesTheLastFrameOffTheSurface) {
  initializePlayer();
  startPlaying(*player, clipUrl());
  waitForFrame(*player);
  auto surface = platform::videoSurfaceOf(player->engineWindow());
  player->stop();
  // Another engine's picture may lie beneath; the stopped one must not cover it.
  EXPECT_EQ(surface->latestFrame().width, 0);
  EXPECT_FALSE(hasPicture(*surface));
}

TEST_F(VlcEngineTest, FillCoversTheWindowAndFitUndoesIt) {
  initializePlayer();
  const auto surface = platform::videoSurfaceOf(player->engineWindow());
  player->openUrl(clipUrl().c_str());
  player->setScale(nullptr, 1);
  EXPECT_EQ(surface->pictureScale(), 0.0f) << "no video size yet: fit";
  EXPECT_EQ(player->scaleMode, 1);

  player->play();
  ASSERT_TRUE(recorder().waitFor("vlc_video_res(320,240,25.00);"));
  // the clip is 320x240; the wider window cuts top and bottom, the taller one the sides
  const struct {
    int width;
    int height;
    float factor;
  } cases[] = {{400, 200, 1.25f}, {400, 600, 2.5f}, {1600, 1200, 5.0f}};
  for (const auto& c : cases) {
    SetWindowPos(window, nullptr, 0, 0, c.width, c.height, SWP_NOZORDER | SWP_NOMOVE);
    player->setScale(nullptr, 1);
    EXPECT_FLOAT_EQ(surface->pictureScale(), c.factor) << c.width << "x" << c.height;
  }
  // the host fills the engine window itself after moving it
  player->setScale(player->engineWindow(), 1);
  EXPECT_FLOAT_EQ(surface->pictureScale(), 5.0f);

  player->setScale(window, 0);
  EXPECT_EQ(surface->pictureScale(), 0.0f);
  player->setScale(nullptr, 1);
  player->togglePause();
  EXPECT_EQ(surface->pictureScale(), 0.0f);
  EXPECT_EQ(player->scaleMode, 1) << "togglePause keeps the mode";
  ASSERT_TRUE(recorder().waitFor("StateChange('plaused', '');"));
}

TEST_F(VlcEngineTest, MainAndPictureInPicturePlayAtOnce) {
  const HWND pipWindow = makeWindow(160, 120);
  initializePlayer();
  auto pip = makePlayer(pipWindow, u"_pip");
  pip->initialize();
  ASSERT_NE(pip->mediaPlayer, nullptr);
  const auto arguments = pip->buildArguments();
  EXPECT_NE(std::find(arguments.begin(), arguments.end(), "--no-audio"), arguments.end());

  pip->openUrl(clipUrl().c_str());
  player->openUrl(clipUrl().c_str());
  pip->play();
  player->play();
  ASSERT_TRUE(recorder().waitFor("StateChange('playing_pip', '');"));
  ASSERT_TRUE(recorder().waitFor("vlc_video_res(320,240,25.00);"));
  EXPECT_EQ(waitForFrame(*pip).width, testing_support::kClipWidth);
  EXPECT_EQ(waitForFrame(*player).width, testing_support::kClipWidth);

  pip->stop();
  ASSERT_TRUE(recorder().waitFor("StateChange('stopped_pip', '');"));
  EXPECT_EQ(player->getState(), kStatePlaying);
  EXPECT_EQ(player->stateText(), u"playing");
  pip.reset();
  DestroyWindow(pipWindow);
  const auto all = recorder().scripts();
  EXPECT_EQ(std::count(all.begin(), all.end(), "vlc_video_res(320,240,25.00);"), 1);
}

TEST_F(VlcEngineTest, PlaysAStreamFromAnHttpServer) {
  testing_support::HttpFileServer server(ZELVO_TEST_MEDIA_DIR);
  initializePlayer();
  player->setCacheMs(300);
  startPlaying(*player, server.url("clip.mkv"));
  EXPECT_EQ(player->settings.cacheMs, 300);
  ASSERT_TRUE(recorder().waitFor("vlc_video_res(320,240,25.00);"));
  EXPECT_EQ(waitForFrame(*player).height, testing_support::kClipHeight);
  EXPECT_EQ(player->getAudioTrackCount(), 3);
  EXPECT_GT(player->getDuration(), 7000);
}

}  // namespace
}  // namespace vlc_test
