/*
 * Computes the centred rectangle a frame occupies in an area, either fitted or at a fixed scale,
 * and tests whether that rectangle puts each frame pixel on a whole square of area pixels.
 */
#include "platform/video/picture_placement.h"

#include <algorithm>
#include <cmath>

namespace platform {
PictureRect placePicture(int frameWidth, int frameHeight, float scale, int areaWidth,
                         int areaHeight) {
  if (frameWidth <= 0 || frameHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return {};
  const double fw = frameWidth, fh = frameHeight, aw = areaWidth, ah = areaHeight;
  // Example: a 640x360 frame in a 1280x1024 area with scale 0 takes min(2, 2.84) = 2, so the
  // picture is 1280x720 at x 0, y 152.
  const double factor = scale > 0 ? static_cast<double>(scale) : std::min(aw / fw, ah / fh);
  const double w = fw * factor, h = fh * factor;
  return PictureRect{(aw - w) / 2, (ah - h) / 2, w, h};
}

bool coversWholePixels(const PictureRect& picture, int frameWidth, int frameHeight) {
  if (frameWidth <= 0 || frameHeight <= 0) return false;
  const double factor = picture.width / frameWidth;
  const auto whole = [](double v) { return v == std::floor(v); };
  return factor >= 1 && whole(factor) && picture.height == factor * frameHeight &&
         whole(picture.x) && whole(picture.y);
}
}  // namespace platform
