// The picture's own view of mpv's files: a client handle of its own on the
// player's core, whose events (a file ended, a file loaded) reach the render
// thread at once. The player's event thread sends page notifications, with
// pauses the page's rules ask for between them, and the frames of a new
// channel used to wait behind those until the file's load was handled there.
#pragma once

#include <mpv/client.h>

#include <atomic>
#include <memory>
#include <thread>

class MpvRenderThread;

class MpvPictureEvents {
 public:
  // Null when mpv gives no client handle; render must outlive the result.
  static std::unique_ptr<MpvPictureEvents> start(mpv_handle* core, MpvRenderThread& render);
  // Wakes and joins the thread and lets the client handle go; must run
  // before the core is destroyed.
  ~MpvPictureEvents();
  MpvPictureEvents(const MpvPictureEvents&) = delete;
  MpvPictureEvents& operator=(const MpvPictureEvents&) = delete;

 private:
  MpvPictureEvents(mpv_handle* client, MpvRenderThread& render);
  void run();

  mpv_handle* client_;
  MpvRenderThread& render_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};
