// The headers an M3U playlist gives its entries, sent by mpv: mpv reads a
// playlist's entries but not their "#EXTVLCOPT"/"#EXTHTTP" lines. At the load
// of a playlist (mpv's on_load hook) its text is read here too, with the
// headers mpv would send for it; at the load of one of its entries, the
// entry's headers become options of that file alone.
#pragma once

#include <mpv/client.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "player/common/stream_address.h"

class MpvPlaylistHeaders {
 public:
  // mpv waits at the load of every file until the event loop hands the hook on here.
  static constexpr std::uint64_t kHookId = 0x5a4c;
  static void listen(mpv_handle* core);

  // On the event thread, while mpv waits; mpv goes on when this returns.
  void onLoad(mpv_handle* core);

 private:
  void readPlaylist(mpv_handle* core, const std::string& address);
  static void applyHeaders(mpv_handle* core, const std::vector<StreamHeader>& headers);

  // Entries of the last playlist read, by their resolved address.
  std::map<std::string, std::vector<StreamHeader>> entries_;
};
