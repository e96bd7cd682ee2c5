#include "platform/video/picture_placement.h"

#include <algorithm>

namespace platform {
PictureRect placePicture(int frameWidth, int frameHeight, float scale, int areaWidth,
                         int areaHeight) {
  if (frameWidth <= 0 || frameHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return {};
  const double fw = frameWidth, fh = frameHeight, aw = areaWidth, ah = areaHeight;
  const double factor = scale > 0 ? static_cast<double>(scale) : std::min(aw / fw, ah / fh);
  const double w = fw * factor, h = fh * factor;
  return PictureRect{(aw - w) / 2, (ah - h) / 2, w, h};
}
}  // namespace platform
