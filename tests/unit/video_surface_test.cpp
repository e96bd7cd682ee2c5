// One engine thread writes frames, readers read or borrow the latest one.
#include "platform/video/video_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <set>
#include <thread>

namespace {

TEST(VideoSurface, PublishesWholeFramesInOrder) {
  VideoSurface surface;
  int notified = 0;
  surface.setFrameListener([&] { ++notified; });
  for (int frame = 1; frame <= 3; ++frame) {
    std::uint8_t* pixels = surface.beginFrame(4, 2, 64);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(pixels) % 64, 0u);
    pixels[0] = static_cast<std::uint8_t>(frame);
    surface.publishFrame();
  }
  EXPECT_EQ(notified, 3);
  const auto info = surface.latestFrame();
  EXPECT_EQ(info.serial, 3u);
  EXPECT_EQ(info.width, 4);
  EXPECT_EQ(info.stride, 64u);
  surface.readLatestFrame(
      [](const VideoSurface::FrameInfo&, const std::uint8_t* p) { EXPECT_EQ(p[0], 3); });
}

// Fills a w x h frame with one byte value and publishes it; gives the memory drawn into.
const std::uint8_t* publishFilled(VideoSurface& surface, int w, int h, std::uint8_t value) {
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  std::uint8_t* pixels = surface.beginFrame(w, h, stride);
  std::fill(pixels, pixels + stride * h, value);
  surface.publishFrame();
  return pixels;
}

TEST(VideoSurface, BorrowedFrameIsNeverDrawnIntoAndThreeBlocksServe) {
  VideoSurface surface;
  EXPECT_FALSE(surface.borrowLatestFrame().memory);
  std::set<const std::uint8_t*> blocks;
  std::uint8_t value = 0;
  blocks.insert(publishFilled(surface, 8, 4, ++value));
  for (int round = 0; round < 20; ++round) {
    const VideoSurface::BorrowedFrame held = surface.borrowLatestFrame();
    ASSERT_TRUE(held.memory);
    const std::uint8_t shown = held.memory->bytes()[0];
    EXPECT_EQ(shown, value);
    for (int k = 0; k < 3; ++k) blocks.insert(publishFilled(surface, 8, 4, ++value));
    const std::uint8_t* p = held.memory->bytes();
    EXPECT_TRUE(std::all_of(p, p + 8 * 4 * 4, [&](std::uint8_t b) { return b == shown; })) << round;
  }
  EXPECT_LE(blocks.size(), 3u) << "the writer takes new memory only while its own is borrowed";
}

// A compositor may hold the frame it shows, the one it was just given and,
// until its answer for the one before arrives, that one too: the writer goes
// on with memory it already has instead of making new for every frame.
TEST(VideoSurface, ThreeFramesHeldAtOnceNeedNoNewMemory) {
  VideoSurface surface;
  std::set<std::uint64_t> blocks;
  std::deque<VideoSurface::BorrowedFrame> held;
  std::uint8_t value = 0;
  for (int round = 0; round < 50; ++round) {
    publishFilled(surface, 8, 4, ++value);
    held.push_back(surface.borrowLatestFrame());
    blocks.insert(held.back().info.memorySerial);
    if (held.size() > 3) held.pop_front();
    EXPECT_EQ(held.front().memory->bytes()[0], static_cast<std::uint8_t>(value + 1 - held.size()))
        << round;
  }
  EXPECT_LE(blocks.size(), 4u) << "three held and one to draw into";
}

TEST(VideoSurface, LargeFramesLiveInSharedMemory) {
  VideoSurface surface;
  publishFilled(surface, 640, 360, 7);
  const VideoSurface::BorrowedFrame frame = surface.borrowLatestFrame();
  EXPECT_GE(frame.info.sharedId, 0);
  EXPECT_NE(frame.info.memorySerial, 0u);
  publishFilled(surface, 4, 4, 7);
  EXPECT_EQ(surface.latestFrame().sharedId, -1) << "a small frame needs no segment";
}

// An engine thread writes frames of one value each while this thread
// borrows: a borrowed frame must keep one value for as long as it is held.
TEST(VideoSurface, WriterThreadNeverTearsABorrowedFrame) {
  VideoSurface surface;
  constexpr int kW = 64, kH = 32;
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (std::uint8_t value = 1; !stop.load(); ++value) publishFilled(surface, kW, kH, value);
  });
  int checked = 0;
  while (checked < 2000) {
    const VideoSurface::BorrowedFrame held = surface.borrowLatestFrame();
    if (!held.memory || held.info.width != kW) continue;
    const std::uint8_t* p = held.memory->bytes();
    const std::uint8_t first = p[0];
    std::this_thread::yield();  // the writer goes on meanwhile
    if (!std::all_of(p, p + kW * kH * 4, [&](std::uint8_t b) { return b == first; })) {
      ADD_FAILURE() << "borrowed frame " << checked << " changed while held";
      break;
    }
    ++checked;
  }
  stop = true;
  writer.join();
}

}  // namespace
