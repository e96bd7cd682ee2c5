// mpv's OpenGL render API drawing into the Wayland surface of the engine's
// video window (see platform/screen/wayland_egl_surface.h), where EGL gives
// a hardware renderer or ZELVO_VIDEO_OUTPUT=gl asks for it. Made on the
// thread that starts the player; drawn with on the render thread only.
//
// Where EGL fails on that surface later (the EGL window, making it current,
// a swap), the frames go the shared-memory way for the rest of the player's
// life: mpv draws them with the same context into a framebuffer in GL's
// memory, read back into the video window's frame memory. mpv's renderer
// cannot be swapped for its software one instead: freeing a render context
// while a file plays makes mpv drop the video track, and a stream without
// sound ends with an error the page would hear.
#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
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

  // Render thread. True until EGL fails on the surface (logged once, in
  // zelvo-screen); from then on frames go into memory with renderInto.
  bool drawsIntoSurface() const { return !intoMemory_; }
  // Surface only. The latest frame into the surface at the video window's
  // size; a frame nobody would see (hidden, not placed yet) is consumed
  // without drawing, as mpv waits for each frame it queued. A frame the
  // surface failed is left for renderInto.
  void render(bool hidden);
  void clear();
  // Memory only. The latest frame at width x height into pixels (B, G, R, X
  // bytes in rows of stride bytes); false when GL failed there too (logged
  // once: the picture stays away, and frames are consumed undrawn).
  bool renderInto(std::uint8_t* pixels, int width, int height, std::size_t stride);
  // The latest frame consumed without drawing.
  void skip();

 private:
  MpvGlRenderer(std::unique_ptr<platform::screen::WaylandEgl> egl,
                std::shared_ptr<platform::screen::EglVideoTarget> target, HWND window,
                mpv_render_context* context);
  // With the context current: mpv's frame into framebuffer fbo.
  bool draw(unsigned fbo, int width, int height, bool flip);
  void fallBack();

  std::unique_ptr<platform::screen::WaylandEgl> egl_;
  std::shared_ptr<platform::screen::EglVideoTarget> target_;
  HWND window_;
  mpv_render_context* context_;
  std::atomic<bool> redraw_{false};
  // Render thread only.
  bool intoMemory_ = false;
  bool memoryFailed_ = false;
};
