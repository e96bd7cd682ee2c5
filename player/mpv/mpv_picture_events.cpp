#include "player/mpv/mpv_picture_events.h"

#include "player/common/named_thread.h"
#include "player/mpv/mpv_check.h"
#include "player/mpv/mpv_render_thread.h"

std::unique_ptr<MpvPictureEvents> MpvPictureEvents::start(mpv_handle* core,
                                                          MpvRenderThread& render) {
  mpv_handle* client = mpv_create_client(core, "pictures");
  if (!client) {
    checkMpv(MPV_ERROR_NOMEM, "mpv_create_client", "pictures");
    return nullptr;
  }
  // No property is observed on this handle: the few events of each file are
  // all it hears, and those it does not need it passes over.
  return std::unique_ptr<MpvPictureEvents>(new MpvPictureEvents(client, render));
}

MpvPictureEvents::MpvPictureEvents(mpv_handle* client, MpvRenderThread& render)
    : client_(client), render_(render) {
  // Owns the "pictures" client handle and tells the render thread; the
  // destructor wakes and joins it.
  thread_ = startNamedThread("mpv-pictures", [this] { run(); });
}

MpvPictureEvents::~MpvPictureEvents() {
  stopping_ = true;
  mpv_wakeup(client_);
  thread_.join();
  mpv_destroy(client_);
}

void MpvPictureEvents::run() {
  while (!stopping_) {
    const mpv_event* event = mpv_wait_event(client_, -1);
    if (!event) continue;
    switch (event->event_id) {
      case MPV_EVENT_END_FILE:
        // The ended file's last frame leaves the screen.
        render_.clearPicture();
        break;
      case MPV_EVENT_FILE_LOADED:
        render_.resumePictures();
        break;
      case MPV_EVENT_SHUTDOWN:
        return;
      default:
        break;
    }
  }
}
