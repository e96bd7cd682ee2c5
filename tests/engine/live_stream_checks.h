// What the live-stream tests of both engines share: a quick reconnect
// schedule, counting the page's notifications, and telling the channel on
// the screen.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/video/video_surface.h"
#include "player/common/reconnect_policy.h"

namespace live_stream_checks {

// Short pauses, so that several attempts fit in a test.
constexpr ReconnectSchedule kQuick{std::chrono::milliseconds(200), std::chrono::milliseconds(400),
                                   std::chrono::milliseconds(60000)};

inline std::size_t countOf(const std::vector<std::string>& all, const std::string& text) {
  return static_cast<std::size_t>(std::count(all.begin(), all.end(), text));
}

// Whether the latest frame's top rows show the blue channel's band.
inline bool showsBlue(const VideoSurface& surface) {
  bool blue = false;
  surface.readLatestFrame([&](const VideoSurface::FrameInfo& info, const std::uint8_t* pixels) {
    if (!pixels || info.width <= 0 || info.height <= 0) return;
    const std::uint8_t* pixel =
        pixels + info.stride * static_cast<std::size_t>(info.height / 10) + 4 * (info.width / 2);
    blue = pixel[0] > 150 && pixel[2] < 100;  // B, G, R, X
  });
  return blue;
}

// The sizes the page was told of by vlc_video_res, in order, each repeat of
// the one before (a new frame rate, a resumed picture) and 0 x 0 left out.
inline std::vector<std::pair<int, int>> reportedSizes(const std::vector<std::string>& all) {
  std::vector<std::pair<int, int>> sizes;
  for (const std::string& script : all) {
    int width = 0;
    int height = 0;
    if (std::sscanf(script.c_str(), "vlc_video_res(%d,%d,", &width, &height) != 2) continue;
    if ((width == 0 && height == 0) ||
        (!sizes.empty() && sizes.back() == std::make_pair(width, height)))
      continue;
    sizes.emplace_back(width, height);
  }
  return sizes;
}

}  // namespace live_stream_checks
