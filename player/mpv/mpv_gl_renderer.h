// mpv's OpenGL render API drawing into the Wayland surface of the engine's
// video window (see platform/screen/wayland_egl_surface.h), where EGL gives
// a hardware renderer or ZELVO_VIDEO_OUTPUT=gl asks for it. Made on the
// thread that starts the player; drawn with on the render thread only.
#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

#include <atomic>
#include <functional>
#include <memory>

#include "platform/abi/win_types.h"
#include "platform/screen/wayland_egl_surface.h"

class MpvGlRenderer {
 public:
  // Null where the frames go through shared memory instead; the path taken
  // and why is logged either way.
  static std::unique_ptr<MpvGlRenderer> create(mpv_handle* core, HWND window);
  // Frees the render context with its GL context current.
  ~MpvGlRenderer();
  MpvGlRenderer(const MpvGlRenderer&) = delete;
  MpvGlRenderer& operator=(const MpvGlRenderer&) = delete;

  mpv_render_context* context() const { return context_; }
  // wake runs on the window thread when the picture must be drawn again
  // without a new frame (placed anew, shown again).
  void setRedrawListener(std::function<void()> wake);
  bool takeRedraw() { return redraw_.exchange(false); }

  // Render thread. The latest frame into the surface at the video window's
  // size; a frame nobody would see (hidden, not placed yet) is consumed
  // without drawing, as mpv waits for each frame it queued.
  void render(bool hidden);
  void clear();

 private:
  MpvGlRenderer(std::unique_ptr<platform::screen::WaylandEgl> egl,
                std::shared_ptr<platform::screen::EglVideoTarget> target, HWND window,
                mpv_render_context* context);
  void skip();

  std::unique_ptr<platform::screen::WaylandEgl> egl_;
  std::shared_ptr<platform::screen::EglVideoTarget> target_;
  HWND window_;
  mpv_render_context* context_;
  std::atomic<bool> redraw_{false};
  bool failureLogged_ = false;  // render thread only
};
