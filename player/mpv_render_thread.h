// Draws mpv's frames with the software render API, on a thread of its own,
// into the video surface of the engine's video window at that window's size.
// mpv applies its own aspect and zoom when it renders to that size.
#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/video/video_surface.h"
#include "platform/abi/win_types.h"

class MpvRenderThread {
 public:
  // Null when mpv refuses the render context.
  static std::unique_ptr<MpvRenderThread> start(mpv_handle* core, HWND window,
                                                std::shared_ptr<VideoSurface> surface);
  // Stops the thread and frees the render context; must run before the core
  // is destroyed.
  ~MpvRenderThread();
  // Takes the last frame off the surface, on the render thread, so that no
  // frame of the ended video is published after it.
  // Until resumePictures, frames mpv still delivers for the ended video are
  // drawn where nobody sees them.
  void clearPicture();
  void resumePictures();
  MpvRenderThread(const MpvRenderThread&) = delete;
  MpvRenderThread& operator=(const MpvRenderThread&) = delete;

 private:
  MpvRenderThread(mpv_render_context* context, HWND window, std::shared_ptr<VideoSurface> surface);
  static void onUpdate(void* self);
  void run();
  void renderFrame(bool hidden);

  mpv_render_context* context_;
  HWND window_;
  std::shared_ptr<VideoSurface> surface_;
  VideoSurface scratch_;  // frames of a window without an area
  std::mutex mutex_;
  std::condition_variable wake_;
  bool updatePending_ = false;
  bool clearPending_ = false;
  bool hidden_ = false;
  bool stopping_ = false;
  std::thread thread_;
};
