#include "platform/screen/video_paint.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/screen/shared_frame_put.h"
#include "platform/video/picture_placement.h"
#include "platform/video/video_surface.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_tree.h"

namespace platform::screen {
namespace {

void paintSurface(cairo_t* cr, const VideoSurface& surface, const RECT& area) {
  const float scale = surface.pictureScale();
  // Borrowed, the frame cannot change while it is painted, and the engine
  // need not wait for the paint.
  const VideoSurface::BorrowedFrame frame = surface.borrowLatestFrame();
  const VideoSurface::FrameInfo& info = frame.info;
  if (!frame.memory || info.width <= 0 || info.height <= 0) return;
  const PictureRect place =
      placePicture(info.width, info.height, scale, area.right - area.left, area.bottom - area.top);
  // An engine that draws at the window's size (mpv) needs no scaling: its
  // frame goes to the X server straight from the engine's memory.
  if (place.width == info.width && place.height == info.height &&
      putSharedFrame(cr, frame, area.left + place.x, area.top + place.y)) {
    return;
  }
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      const_cast<std::uint8_t*>(frame.memory->bytes()), CAIRO_FORMAT_RGB24, info.width, info.height,
      static_cast<int>(info.stride));
  cairo_save(cr);
  cairo_translate(cr, area.left + place.x, area.top + place.y);
  cairo_scale(cr, place.width / info.width, place.height / info.height);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), coversWholePixels(place, info.width, info.height)
                                                     ? CAIRO_FILTER_NEAREST
                                                     : CAIRO_FILTER_BILINEAR);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

void paintEtchedFrame(cairo_t* cr, const RECT& r) {
  cairo_save(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.right - r.left - 1, r.bottom - r.top - 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

RECT intersection(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

}  // namespace

void paintChildren(cairo_t* cr, HWND parent, LONG originX, LONG originY, const RECT& clip,
                   const ShownElsewhere& elsewhere) {
  const std::vector<HWND> children = childWindows(parent);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    WindowInfo info;
    if (!windowInfo(*it, &info) || !(info.style & WS_VISIBLE)) continue;
    const RECT area{originX + info.rect.left, originY + info.rect.top, originX + info.rect.right,
                    originY + info.rect.bottom};
    // A child draws only inside its parent, as window children do: a video
    // window larger than its picture-in-picture frame is cut at the frame.
    const RECT inside = intersection(area, clip);
    if (inside.right == inside.left || inside.bottom == inside.top) continue;
    cairo_save(cr);
    cairo_rectangle(cr, inside.left, inside.top, inside.right - inside.left,
                    inside.bottom - inside.top);
    cairo_clip(cr);
    if (info.surface) {
      if (const std::optional<RECT> hole =
              elsewhere ? elsewhere(*it, area, inside) : std::nullopt) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, hole->left, hole->top, hole->right - hole->left,
                        hole->bottom - hole->top);
        cairo_fill(cr);
        cairo_restore(cr);
      } else {
        paintSurface(cr, *info.surface, area);
      }
    }
    if ((info.style & 0x1F) == SS_ETCHEDFRAME && info.className == "STATIC")
      paintEtchedFrame(cr, area);
    paintChildren(cr, *it, area.left, area.top, inside, elsewhere);
    cairo_restore(cr);
  }
}

}  // namespace platform::screen
