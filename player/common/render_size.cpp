#include "player/common/render_size.h"

#include <algorithm>
#include <cmath>

#include "platform/window/window_tree.h"

namespace {
// Used when the screen's size is unknown; a screen is taken as no wider or
// higher than 8K, the largest in use.
constexpr int kFallbackWidth = 1920;
constexpr int kFallbackHeight = 1080;
constexpr int kLargestSide = 7680;

int usableSide(int side, int fallback) {
  return side > 0 ? std::min(side, kLargestSide) : fallback;
}
}  // namespace

FrameSize boundedFrameSize(int width, int height, int maxWidth, int maxHeight) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  maxWidth = std::max(maxWidth, 1);
  maxHeight = std::max(maxHeight, 1);
  if (width <= maxWidth && height <= maxHeight) return {width, height};
  const double factor =
      std::min(static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height);
  const auto side = [factor](int length, int limit) {
    return std::clamp(static_cast<int>(std::lround(length * factor)), 1, limit);
  };
  return {side(width, maxWidth), side(height, maxHeight)};
}

FrameSize screenBoundedFrameSize(int width, int height) {
  return boundedFrameSize(width, height, usableSide(GetSystemMetrics(SM_CXSCREEN), kFallbackWidth),
                          usableSide(GetSystemMetrics(SM_CYSCREEN), kFallbackHeight));
}

int wholeScaleFactor(FrameSize render, FrameSize video) {
  if (video.width <= 0 || video.height <= 0 || render.width <= 0 || render.height <= 0) return 0;
  if (render.width % video.width != 0) return 0;
  const int factor = render.width / video.width;
  return factor >= 1 && static_cast<long long>(video.height) * factor == render.height ? factor : 0;
}
