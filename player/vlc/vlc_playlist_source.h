// An M3U playlist that libvlc gets from the player, for the "#EXTHTTP" lines
// libvlc 3 does not read. When libvlc opens the media, the player reads the
// playlist on libvlc's input thread, once (an address with a token may be
// good for one request only), sending the headers of the page's address;
// libvlc plays the text it is given (see vlcPlaylistText). A playlist the
// player cannot read, libvlc is given to read itself, and then says why it
// fails as it says of any address.
#pragma once

#include <gio/gio.h>
#include <vlc/vlc.h>

#include <memory>
#include <mutex>

#include "player/common/stream_address.h"

// The playlist reads of one player's media. The player ends them when it
// moves on (a stop, another address, its end): a read under way ends, and
// so does one that begins before the player starts playing again; libvlc's
// stop, which waits for the media's opening, waits for no server then.
// Any thread.
class VlcPlaylistReads {
 public:
  VlcPlaylistReads();
  ~VlcPlaylistReads();
  VlcPlaylistReads(const VlcPlaylistReads&) = delete;
  VlcPlaylistReads& operator=(const VlcPlaylistReads&) = delete;

  // The player moves on.
  void end();
  // The player plays: reads that begin from now on run.
  void start();
  // What ends a read that begins now: a new reference.
  GCancellable* forNewRead();

 private:
  std::mutex mutex_;
  GCancellable* current_;
};

// Whether the player reads the address for libvlc: an M3U playlist by an
// http://, https:// or file:// address or by its path.
bool isPlaylistReadForVlc(const StreamAddress& address);

// Null when libvlc makes no media (logged). A read ended by reads gives
// libvlc an empty playlist: its media player is being stopped.
libvlc_media_t* newPlaylistMedia(libvlc_instance_t* instance, const StreamAddress& address,
                                 std::shared_ptr<VlcPlaylistReads> reads);
