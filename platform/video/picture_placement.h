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

// Whether the picture puts each frame pixel on a whole square of area pixels
// (1 x 1, 2 x 2, ...) starting at a whole pixel. Painted by repeating pixels,
// such a picture keeps every one of them (a picture at its own size, or at
// twice it on a screen of scale 2), where a smoothing filter would blend
// neighbouring rows.
bool coversWholePixels(const PictureRect& picture, int frameWidth, int frameHeight);
}  // namespace platform
