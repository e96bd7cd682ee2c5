// Where a video frame is drawn inside its window.
#pragma once

namespace platform {
struct PictureRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// scale 0 fits the frame into the area keeping its aspect; scale s > 0 draws
// each frame pixel as s area pixels. Either way the picture is centred; the
// caller cuts it at the area's edges.
PictureRect placePicture(int frameWidth, int frameHeight, float scale, int areaWidth,
                         int areaHeight);
}  // namespace platform
