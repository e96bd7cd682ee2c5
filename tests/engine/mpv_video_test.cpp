#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "mpv_engine_fixture.h"
#include "platform/video/video_surface.h"

namespace mpv_test {
namespace {

// Waits until the surface has shown `count` more frames than now.
VideoSurface::FrameInfo waitForFrames(const VideoSurface& surface, std::uint64_t count) {
  const std::uint64_t target = surface.latestFrame().serial + count;
  waitUntil([&] { return surface.latestFrame().serial >= target; }, std::chrono::seconds(30));
  return surface.latestFrame();
}

// Mean of the B, G and R bytes over the columns [from, to) of the latest frame.
double meanBrightness(const VideoSurface& surface, int from, int to) {
  double sum = 0;
  long count = 0;
  surface.readLatestFrame([&](const VideoSurface::FrameInfo& info, const std::uint8_t* pixels) {
    for (int y = 0; y < info.height; ++y) {
      const std::uint8_t* row = pixels + info.stride * static_cast<std::size_t>(y);
      for (int x = from; x < to; ++x, ++count) sum += row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2];
    }
  });
  return count ? sum / (3.0 * static_cast<double>(count)) : 0.0;
}

TEST_F(MpvEngineTest, FramesArriveInTheEngineWindowAtTheClipSize) {
  startClip();
  HWND engine = player->engineWindow();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(GetParent(engine), window);
  char name[16];
  GetClassNameA(engine, name, sizeof name);
  EXPECT_STREQ(name, "mpv");
  auto surface = platform::videoSurfaceOf(engine);
  ASSERT_NE(surface, nullptr);
  const auto frame = waitForFrames(*surface, 10);
  EXPECT_GE(frame.serial, 10u);
  EXPECT_EQ(frame.width, testing_support::kClipWidth);
  EXPECT_EQ(frame.height, testing_support::kClipHeight);
  EXPECT_GT(meanBrightness(*surface, 0, frame.width), 20.0);  // a picture, not black
  player->release();
  EXPECT_FALSE(IsWindow(engine));
}

TEST_F(MpvEngineTest, StopTakesTheLastFrameOffTheSurface) {
  startClip();
  auto surface = platform::videoSurfaceOf(player->engineWindow());
  ASSERT_GT(waitForFrames(*surface, 3).width, 0);
  player->stop();
  // Another engine's picture may lie beneath; the stopped one must not cover it.
  waitUntil([&] { return surface->latestFrame().width == 0; });
  EXPECT_EQ(surface->latestFrame().width, 0);
}

TEST_F(MpvEngineTest, FillCoversAWiderWindowAndFitLeavesBars) {
  SetWindowPos(window, nullptr, 0, 0, 640, 240, SWP_NOMOVE | SWP_NOZORDER);
  startClip();
  auto surface = platform::videoSurfaceOf(player->engineWindow());
  ASSERT_EQ(waitForFrames(*surface, 5).width, 640);
  EXPECT_LT(meanBrightness(*surface, 0, 150), 2.0);  // fit: bars left and right
  EXPECT_LT(meanBrightness(*surface, 490, 640), 2.0);
  player->setScale(nullptr, 1);
  EXPECT_EQ(player->scaleMode, 1);
  waitForFrames(*surface, 5);
  EXPECT_GT(meanBrightness(*surface, 0, 150), 20.0);
  EXPECT_GT(meanBrightness(*surface, 490, 640), 20.0);
  player->setScale(window, 0);
  waitForFrames(*surface, 5);
  EXPECT_LT(meanBrightness(*surface, 0, 150), 2.0);
}

// The names of this process's threads, one per line.
std::string threadNames() {
  std::string names;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      char name[64] = "?\n";
      const std::string path = std::string("/proc/self/task/") + entry->d_name + "/comm";
      if (FILE* file = fopen(path.c_str(), "r")) {
        if (!fgets(name, sizeof name, file)) std::snprintf(name, sizeof name, "?\n");
        fclose(file);
      }
      names += name;
    }
    closedir(dir);
  }
  return names;
}

int threadCount() {
  const std::string names = threadNames();
  return static_cast<int>(std::count(names.begin(), names.end(), '\n'));
}

TEST_F(MpvEngineTest, FiftyStartsAndReleasesOfAPlayingPlayerLeaveNoThread) {
  player = makePlayer(window);
  player->initialize();  // libmpv's process-wide threads start with the first core
  player->release();
  const int baseline = threadCount();
  for (int cycle = 0; cycle < 50; ++cycle) {
    recorder().clear();
    player->initialize();
    player->openUrl(testing_support::clipPath().c_str());
    ASSERT_TRUE(recorder().waitFor("StateChange('playing', '2');")) << "cycle " << cycle;
    player->release();
    EXPECT_EQ(player->mpvHandle, nullptr);
  }
  EXPECT_TRUE(player->isReady());
  EXPECT_EQ(player->getState(), 2);
  // A joined thread can linger in the task list for a moment after it returned.
  waitUntil([&] { return threadCount() <= baseline; });
  EXPECT_LE(threadCount(), baseline) << threadNames();
}

}  // namespace
}  // namespace mpv_test
