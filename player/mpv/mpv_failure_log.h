// Says why an mpv file failed: a client handle of its own on the player's
// core hears mpv's warnings and errors (ffmpeg's HTTP status, the refused
// certificate, the refused connection) and, when a file ends in an error,
// logs them once with the file's address (see StreamFailureReasons).
#pragma once

#include <mpv/client.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "player/common/stream_failure.h"

class MpvFailureLog {
 public:
  // Null when mpv gives no client handle.
  static std::unique_ptr<MpvFailureLog> start(mpv_handle* core);
  // Wakes and joins the thread and lets the client handle go; must run
  // before the core is destroyed.
  ~MpvFailureLog();
  MpvFailureLog(const MpvFailureLog&) = delete;
  MpvFailureLog& operator=(const MpvFailureLog&) = delete;

 private:
  explicit MpvFailureLog(mpv_handle* client);
  void run();
  void onLogMessage(const mpv_event_log_message& message);
  void onStart();

  mpv_handle* client_;
  std::atomic<bool> stopping_{false};
  std::string address_;  // the file's path as mpv has it: no header suffix
  StreamFailureReasons reasons_;
  std::thread thread_;
};
