// Video on Wayland without redrawing the window: each video window shows its
// frames from a surface of its own placed beneath the window's surface (a
// subsurface), fed with the engine's frame memory as shared-memory buffers
// and scaled and cut by the compositor (a viewport). The window's canvas
// leaves a transparent hole where such a picture shows, and is redrawn only
// when something other than a frame changes. Window thread only.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/abi/win_types.h"

namespace platform::screen {

class WaylandVideo {
 public:
  // Null unless the display is Wayland and offers subsurfaces, shared memory
  // and viewports; the canvas then paints every frame itself.
  static std::unique_ptr<WaylandVideo> create(GdkDisplay* display);
  virtual ~WaylandVideo() = default;

  // Makes a top-level window, not yet shown, able to let what lies beneath
  // its surface show through.
  virtual void prepareWindow(GtkWidget* window) = 0;

  // One paint of a canvas: beginPaint, place for each video window in the
  // order painted (bottom first), endPaint. place gets the video window's
  // area and the part of it its parents let show, in the canvas's device
  // pixels; it gives the rectangle where its picture shows from beneath (to
  // be cleared, possibly empty), or nothing when the canvas must paint it.
  // endPaint hides the canvas's pictures that were not placed.
  virtual void beginPaint(GtkWidget* canvas) = 0;
  virtual std::optional<RECT> place(GtkWidget* canvas, HWND video, const RECT& area,
                                    const RECT& clip) = 0;
  virtual void endPaint(GtkWidget* canvas) = 0;

  // A new frame of video: shown at once and true when the video shows from
  // beneath; false when the canvas must be painted again.
  virtual bool present(HWND video) = 0;

  // The canvas is going away with its window.
  virtual void forgetCanvas(GtkWidget* canvas) = 0;
};

// Frames shown from beneath so far; lets tests and benchmarks see which way
// frames went.
std::uint64_t waylandFramesPresented();

// True once a WaylandVideo has been made: video windows can show from
// surfaces beneath the window (and engines may draw into them with OpenGL).
bool waylandLayersActive();

}  // namespace platform::screen
