#include "player/mpv/mpv_failure_log.h"

#include <string_view>

#include "player/common/named_thread.h"
#include "player/mpv/mpv_check.h"

std::unique_ptr<MpvFailureLog> MpvFailureLog::start(mpv_handle* core) {
  mpv_handle* client = mpv_create_client(core, "failures");
  if (!client) {
    checkMpv(MPV_ERROR_NOMEM, "mpv_create_client", "failures");
    return nullptr;
  }
  if (checkMpv(mpv_request_log_messages(client, "warn"), "mpv_request_log_messages") < 0) {
    mpv_destroy(client);
    return nullptr;
  }
  return std::unique_ptr<MpvFailureLog>(new MpvFailureLog(client));
}

MpvFailureLog::MpvFailureLog(mpv_handle* client) : client_(client) {
  // Owns the "failures" client handle and the reasons heard for the current
  // file; the destructor wakes and joins it.
  thread_ = startNamedThread("mpv-failures", [this] { run(); });
}

MpvFailureLog::~MpvFailureLog() {
  stopping_ = true;
  mpv_wakeup(client_);
  thread_.join();
  mpv_destroy(client_);
}

void MpvFailureLog::run() {
  while (!stopping_) {
    const mpv_event* event = mpv_wait_event(client_, -1);
    if (!event) continue;
    switch (event->event_id) {
      case MPV_EVENT_LOG_MESSAGE:
        onLogMessage(*static_cast<const mpv_event_log_message*>(event->data));
        break;
      case MPV_EVENT_START_FILE:
        onStart();
        break;
      case MPV_EVENT_FILE_LOADED:
        reasons_.clear();
        break;
      case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event->data);
        if (end && end->reason == MPV_END_FILE_REASON_ERROR) reasons_.report(address_);
        break;
      }
      case MPV_EVENT_SHUTDOWN:
        return;
      default:
        break;
    }
  }
}

void MpvFailureLog::onStart() {
  reasons_.clear();
  char* path = mpv_get_property_string(client_, "path");
  address_ = path ? path : "";
  mpv_free(path);
}

// The network's words come from ffmpeg; mpv's own lines of a failed open
// repeat the address, and a script's lines are about its own tool.
void MpvFailureLog::onLogMessage(const mpv_event_log_message& message) {
  const std::string_view prefix = message.prefix ? message.prefix : "";
  if (prefix.rfind("ffmpeg", 0) != 0 || !message.text) return;
  reasons_.add(message.text);
}
