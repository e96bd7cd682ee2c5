// Draws mpv's frames with the software render API (or, where chosen, with
// OpenGL straight into the window's Wayland surface, or read back from GL
// once that surface failed: see mpv_gl_renderer.h), into the video surface
// of the engine's video window at that window's size.
// mpv applies its own aspect and zoom when it renders to that size. A video
// that fills that size at a whole multiple of its own is scaled by repeating
// pixels, so that a picture at its own size (or at twice it on a screen of
// scale 2) keeps every pixel; any other size keeps mpv's smoother scalers.
#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/abi/win_types.h"
#include "platform/video/video_surface.h"
#include "player/common/render_size.h"
#include "player/mpv/mpv_gl_renderer.h"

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
  // The scalers mpv had before any choice of ours, given back for pictures
  // that are not a whole multiple of their video.
  struct Scalers {
    std::string zimg;
    std::string sws;
  };
  MpvRenderThread(mpv_render_context* context, mpv_handle* client, Scalers smooth, HWND window,
                  std::shared_ptr<VideoSurface> surface, std::unique_ptr<MpvGlRenderer> gl);
  static void onUpdate(void* self);
  static void onEvents(void* self);
  void run();
  // Into the surface with OpenGL, or else into frame memory at the window's
  // size (with mpv's software renderer, or with OpenGL read back).
  void renderFrame(bool hidden);
  bool renderSoftware(int size[2], std::size_t& stride, std::uint8_t* pixels);
  // Render thread only: reads what the client handle heard (the video's
  // display size and zoom, mpv's answers to our scaler choices); true when
  // the scaler chosen for the latest frame is now in place.
  bool readEvents();
  void chooseScaler(FrameSize render);
  // Render thread only: says which decoder mpv chose, once per change.
  void logDecoder(const char* current);

  mpv_render_context* context_;
  // Set when mpv draws with OpenGL into the window's own surface instead.
  std::unique_ptr<MpvGlRenderer> gl_;
  // A client handle of the thread's own, for what a render thread may ask of
  // mpv: events polled without waiting, properties set without waiting.
  mpv_handle* client_;
  Scalers smooth_;
  // Render thread only: the video's size in pixels, and as it is shown.
  FrameSize pixels_;
  FrameSize video_;
  double zoom_ = 0;
  bool repeating_ = false;  // the scaler asked for repeats pixels
  std::string decoder_;     // hwdec-current as last logged
  bool drawn_ = false;      // a frame of the current video is on the surface
  HWND window_;
  std::shared_ptr<VideoSurface> surface_;
  VideoSurface scratch_;  // frames of a window without an area
  std::mutex mutex_;
  std::condition_variable wake_;
  bool updatePending_ = false;
  bool eventsPending_ = false;
  bool clearPending_ = false;
  bool hidden_ = false;
  bool stopping_ = false;
  std::thread thread_;
};
