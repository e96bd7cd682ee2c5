// OpenGL into a video window's Wayland surface. An engine's render thread
// owns an EGL context over the program's Wayland connection (WaylandEgl) and
// draws each frame into an EGL window over the video layer's surface
// (EglVideoTarget). The window thread makes that surface, places it and
// takes it away, as it does for frames in shared memory; the target's lock
// keeps the two apart, so the surface never goes while a frame is drawn.
// Where EGL fails on the surface after set-up, the context still draws
// offscreen, and the frames read back take the shared-memory way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/abi/win_types.h"
#include "platform/screen/video_output_choice.h"

struct wl_surface;
struct wl_egl_window;
struct wp_viewport;

namespace platform::screen {

class WaylandEgl {
 public:
  // Null, with the reason in probe.failure, unless the display is Wayland
  // with video layers and EGL gives a context there; else probe.renderer
  // names the renderer. The context is current on the calling thread until
  // release().
  static std::unique_ptr<WaylandEgl> open(EglProbe& probe);
  ~WaylandEgl();
  WaylandEgl(const WaylandEgl&) = delete;
  WaylandEgl& operator=(const WaylandEgl&) = delete;

  void* procAddress(const char* name) const;
  void* waylandDisplay() const { return wlDisplay_; }
  // The context without a surface, for what needs GL but draws nothing.
  bool makeCurrent();
  void release();
  // Fills the current target with black.
  void clearBlack();

  // With the context current without a surface: a framebuffer of width x
  // height in GL's memory, made or resized as needed, bound for drawing.
  // Its name, or 0 when GL refuses one (logged).
  unsigned bindOffscreen(int width, int height);
  // Its pixels into memory as B, G, R, A bytes in rows of stride bytes, the
  // framebuffer's first row (the picture's top, as mpv draws without
  // flipping) first; false when GL refuses (logged).
  bool readOffscreen(std::uint8_t* pixels, std::size_t stride);

 private:
  friend class EglVideoTarget;
  struct Offscreen;
  WaylandEgl();
  void* wlDisplay_ = nullptr;
  void* display_ = nullptr;  // EGLDisplay, shared by every context on the connection
  void* config_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<Offscreen> offscreen_;  // made on first use
};

class EglVideoTarget {
 public:
  // Where the picture shows, as the window thread placed it: the buffer is
  // drawn at the video window's device size, of which the part at source
  // (device pixels) shows at width x height logical pixels.
  struct Placement {
    int bufferWidth = 0, bufferHeight = 0;
    int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
    int width = 0, height = 0;
    bool operator==(const Placement&) const = default;
  };

  EglVideoTarget();
  ~EglVideoTarget();

  // Render thread. Draws with draw(width, height) into the surface at the
  // placed size and shows it; false when the picture is not shown (nothing
  // drawn, no surface current) or EGL failed (failed() says so from then on).
  bool drawFrame(WaylandEgl& egl, const std::function<bool(int, int)>& draw);
  // Runs on the window thread when the picture must be drawn again without
  // a new frame (placed anew, shown again).
  void setRedrawListener(std::function<void()> listener);
  bool failed() const;
  // Render thread, once failed: the EGL window goes, and the surface is the
  // window thread's for frames in shared memory (hide() still takes them
  // off it). What failed, for the log.
  std::string abandon();

  // Window thread.
  void show(wl_surface* surface, wp_viewport* viewport, const Placement& placement);
  void hide();
  // The surface is going away: the EGL window over it goes first.
  void detach();
  // The size the buffer has now (0 x 0 before the first frame).
  void drawnSize(int& width, int& height) const;

 private:
  void dropWindow();  // with mutex_ held

  mutable std::mutex mutex_;
  wl_surface* surface_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  Placement placement_;
  bool shown_ = false;
  bool placed_ = false;  // the viewport has placement_
  bool failed_ = false;
  std::string failure_;
  bool abandoned_ = false;
  int swapsBeforeFailure_ = -1;  // ZELVO_TEST_FAIL_EGL_SWAP's frames left; -1: none
  void* display_ = nullptr;      // EGLDisplay of the EGL window
  wl_egl_window* window_ = nullptr;
  void* eglSurface_ = nullptr;
  int drawnWidth_ = 0, drawnHeight_ = 0;
  std::function<void()> redraw_;
};

// The target of a video window drawn with OpenGL, made by its engine; null
// for a window whose frames come in shared memory.
std::shared_ptr<EglVideoTarget> makeEglVideoTarget(HWND video);
std::shared_ptr<EglVideoTarget> eglVideoTargetOf(HWND video);
void forgetEglVideoTarget(HWND video);

}  // namespace platform::screen
