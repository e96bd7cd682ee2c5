#include "platform/screen/shared_frame_put.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <cairo-xlib.h>
#include <gdk/gdkx.h>

#include <bit>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace platform::screen {
namespace {

// A segment stays attached to the server while frames come from it, and is
// let go once none has for this long: by then its memory has usually been
// replaced by a block of another size.
constexpr gint64 kUnusedMicros = 2 * 1000 * 1000;

struct Attachment {
  XShmSegmentInfo segment{};
  bool refused = false;  // the server could not use it: such frames go through cairo
  gint64 lastUsed = 0;
  // Frames put from this segment and not yet read by the server, oldest first.
  std::deque<std::shared_ptr<const FrameMemory>> inFlight;
};

// GDK's display, the only one the program opens.
struct SharedDisplay {
  Display* display = nullptr;
  GdkDisplay* gdkDisplay = nullptr;
  bool usable = false;
  int completionEvent = 0;
  GC gc = nullptr;
  std::map<std::uint64_t, Attachment> attachments;  // by FrameMemory serial
};

SharedDisplay* shared = nullptr;
std::uint64_t putCount = 0;

// The server has read a frame: its memory goes back to the engine.
GdkFilterReturn onXEvent(GdkXEvent* xevent, GdkEvent*, gpointer) {
  const auto* event = static_cast<const XEvent*>(xevent);
  if (!shared || event->type != shared->completionEvent) return GDK_FILTER_CONTINUE;
  const auto* done = reinterpret_cast<const XShmCompletionEvent*>(event);
  for (auto& [serial, a] : shared->attachments) {
    if (a.segment.shmseg == done->shmseg && !a.inFlight.empty()) {
      a.inFlight.pop_front();
      break;
    }
  }
  return GDK_FILTER_REMOVE;
}

SharedDisplay* sharedDisplayFor(Display* display) {
  if (!shared) {
    shared = new SharedDisplay();
    shared->display = display;
    shared->gdkDisplay = gdk_x11_lookup_xdisplay(display);
    // The frame's bytes go to the server as they are: B, G, R, X in memory.
    shared->usable = shared->gdkDisplay && XShmQueryExtension(display) &&
                     ImageByteOrder(display) == LSBFirst &&
                     std::endian::native == std::endian::little;
    if (shared->usable) {
      shared->completionEvent = XShmGetEventBase(display) + ShmCompletion;
      gdk_window_add_filter(nullptr, onXEvent, nullptr);
    }
  }
  return shared->display == display && shared->usable ? shared : nullptr;
}

bool isFrameFormat(cairo_surface_t* target) {
  const Visual* visual = cairo_xlib_surface_get_visual(target);
  return cairo_xlib_surface_get_depth(target) == 24 && visual && visual->red_mask == 0xFF0000 &&
         visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
}

bool fitsShort(double v) {
  return v >= std::numeric_limits<short>::min() && v <= std::numeric_limits<short>::max();
}

// The parts of the frame's rectangle inside cr's clip, in the drawable's
// pixels; false when the clip is not made of whole-pixel rectangles.
bool visibleParts(cairo_t* cr, double dx, double dy, const XRectangle& frame,
                  std::vector<XRectangle>* parts) {
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
  bool ok = clip->status == CAIRO_STATUS_SUCCESS;
  for (int i = 0; ok && i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    const double x0 = r.x + dx, y0 = r.y + dy, x1 = x0 + r.width, y1 = y0 + r.height;
    ok = x0 == std::floor(x0) && y0 == std::floor(y0) && x1 == std::floor(x1) &&
         y1 == std::floor(y1);
    const double left = std::max<double>(x0, frame.x), top = std::max<double>(y0, frame.y);
    const double right = std::min<double>(x1, frame.x + frame.width);
    const double bottom = std::min<double>(y1, frame.y + frame.height);
    if (ok && left < right && top < bottom) {
      parts->push_back(XRectangle{static_cast<short>(left), static_cast<short>(top),
                                  static_cast<unsigned short>(right - left),
                                  static_cast<unsigned short>(bottom - top)});
    }
  }
  cairo_rectangle_list_destroy(clip);
  return ok;
}

Attachment* attachmentFor(SharedDisplay& d, const VideoSurface::FrameInfo& info,
                          std::uint8_t* pixels) {
  const gint64 now = g_get_monotonic_time();
  for (auto it = d.attachments.begin(); it != d.attachments.end();) {
    if (it->first == info.memorySerial || now - it->second.lastUsed < kUnusedMicros) {
      ++it;
      continue;
    }
    // A completion this late will not come; what it would give back goes now.
    if (!it->second.refused) XShmDetach(d.display, &it->second.segment);
    it = d.attachments.erase(it);
  }
  Attachment& a = d.attachments[info.memorySerial];
  a.lastUsed = now;
  if (a.refused || a.segment.shmaddr) return a.refused ? nullptr : &a;
  a.segment.shmid = info.sharedId;
  a.segment.shmaddr = reinterpret_cast<char*>(pixels);
  a.segment.readOnly = True;
  gdk_x11_display_error_trap_push(d.gdkDisplay);
  XShmAttach(d.display, &a.segment);
  // A server on another machine, or of another user, cannot attach our memory.
  a.refused = gdk_x11_display_error_trap_pop(d.gdkDisplay) != 0;
  return a.refused ? nullptr : &a;
}

}  // namespace

bool putSharedFrame(cairo_t* cr, const VideoSurface::BorrowedFrame& frame, double x, double y) {
  const VideoSurface::FrameInfo& info = frame.info;
  if (info.sharedId < 0 || !frame.memory || info.width <= 0 || info.height <= 0 ||
      info.stride % 4) {
    return false;
  }
  cairo_surface_t* target = cairo_get_target(cr);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_XLIB || !isFrameFormat(target))
    return false;
  SharedDisplay* d = sharedDisplayFor(cairo_xlib_surface_get_display(target));
  if (!d) return false;

  // Only a translation between cr's user space and the drawable's pixels: on
  // a screen of scale s the painter scales its space by 1/s, the drawable by s.
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
  cairo_surface_get_device_scale(target, &scaleX, &scaleY);
  cairo_surface_get_device_offset(target, &offsetX, &offsetY);
  auto isOne = [](double v) { return std::fabs(v - 1) < 1e-9; };
  if (!isOne(m.xx * scaleX) || !isOne(m.yy * scaleY) || m.xy != 0 || m.yx != 0) return false;
  const double dx = std::round((m.x0 * scaleX + offsetX) * 1e6) / 1e6;
  const double dy = std::round((m.y0 * scaleY + offsetY) * 1e6) / 1e6;
  const double left = x + dx, top = y + dy;
  if (left != std::floor(left) || top != std::floor(top) || !fitsShort(left) || !fitsShort(top) ||
      !fitsShort(left + info.width) || !fitsShort(top + info.height)) {
    return false;
  }
  const XRectangle place{static_cast<short>(left), static_cast<short>(top),
                         static_cast<unsigned short>(info.width),
                         static_cast<unsigned short>(info.height)};
  std::vector<XRectangle> parts;
  if (!visibleParts(cr, dx, dy, place, &parts)) return false;
  if (parts.empty()) return true;  // nothing of it shows

  // The memory is only read, by the server; Xlib's types want it writable.
  Attachment* a = attachmentFor(*d, info, const_cast<std::uint8_t*>(frame.memory->bytes()));
  if (!a) return false;
  // The image's width is the row length, so that the server steps by stride.
  XImage* image = XShmCreateImage(
      d->display, cairo_xlib_surface_get_visual(target), 24, ZPixmap, a->segment.shmaddr,
      &a->segment, static_cast<unsigned>(info.stride / 4), static_cast<unsigned>(info.height));
  if (!image) return false;
  const bool wholePixels =
      image->bits_per_pixel == 32 && static_cast<std::size_t>(image->bytes_per_line) == info.stride;
  if (wholePixels) {
    const Drawable drawable = cairo_xlib_surface_get_drawable(target);
    if (!d->gc) d->gc = XCreateGC(d->display, drawable, 0, nullptr);
    cairo_surface_flush(target);  // what cairo drew goes first
    XSetClipRectangles(d->display, d->gc, 0, 0, parts.data(), static_cast<int>(parts.size()),
                       Unsorted);
    // The format and the segment were checked above; the completion event
    // gives the memory back.
    gdk_x11_display_error_trap_push(d->gdkDisplay);
    XShmPutImage(d->display, drawable, d->gc, image, 0, 0, place.x, place.y, place.width,
                 place.height, True);
    gdk_x11_display_error_trap_pop_ignored(d->gdkDisplay);
    cairo_surface_mark_dirty(target);
    a->inFlight.push_back(frame.memory);
    ++putCount;
  }
  XFree(image);
  return wholePixels;
}

std::uint64_t sharedFramesPut() { return putCount; }

std::size_t sharedFramesInFlight() {
  std::size_t count = 0;
  if (shared) {
    for (const auto& [serial, a] : shared->attachments) count += a.inFlight.size();
  }
  return count;
}

}  // namespace platform::screen
