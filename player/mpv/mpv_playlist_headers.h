// The headers an M3U playlist gives its entries, sent by mpv: mpv reads a
// playlist's entries but not their "#EXTVLCOPT"/"#EXTHTTP" lines. At the load
// of a playlist (mpv's on_load hook) its text is read here too, with the
// headers mpv would send for it; at the load of one of its entries, the
// entry's headers become options of that file alone.
#pragma once

#include <mpv/client.h>

#include <gio/gio.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "player/common/stream_address.h"

class MpvPlaylistHeaders {
 public:
  // A client handle of its own on the player's core, with its own thread:
  // mpv waits at the load of every file until that thread answers, so the
  // event thread being held up holds up no load. Null when mpv gives no
  // client handle.
  static std::unique_ptr<MpvPlaylistHeaders> start(mpv_handle* core);
  // Cancels a read under way, wakes and joins the thread and lets the client
  // handle go; must run before the core is destroyed.
  ~MpvPlaylistHeaders();
  MpvPlaylistHeaders(const MpvPlaylistHeaders&) = delete;
  MpvPlaylistHeaders& operator=(const MpvPlaylistHeaders&) = delete;

 private:
  explicit MpvPlaylistHeaders(mpv_handle* client);
  void run();
  void onLoad();
  void readPlaylist(const std::string& address);
  void applyHeaders(const std::vector<StreamHeader>& headers);

  mpv_handle* client_;
  GCancellable* cancel_;
  std::atomic<bool> stopping_{false};
  // Entries of the last playlist read, by their resolved address; the thread's own.
  std::map<std::string, std::vector<StreamHeader>> entries_;
  std::thread thread_;
};
