// Opens the page's address in mpv: the address without its header suffix,
// with the headers as options of that file alone (mpv restores them when the
// file ends), so that every request of the stream carries them: playlist,
// segments, keys and redirects followed.
#pragma once

#include <mpv/client.h>

#include <string>
#include <string_view>
#include <vector>

#include "player/mpv/mpv_options.h"
#include "player/common/stream_address.h"

// The per-file options that send address's headers.
std::vector<MpvOption> mpvHeaderOptions(const StreamAddress& address);

// What mpv is given to open a location, and the options of that file alone.
struct MpvTarget {
  std::string url;
  std::vector<MpvOption> options;
};
// An "rtp://host:port" (MPEG-TS over RTP, as IPTV sends it) becomes a
// session description naming that port: mpv 0.35's stream layer would hold
// the port that libavformat's RTP reader then fails to bind. Any other
// location is mpv's as it is (it encodes raw web addresses itself and takes
// "udp://@host:port").
MpvTarget mpvTarget(const std::string& location);

// mpv takes a 10 MiB buffer to probe each file it opens (ffmpeg up to 5 MB
// more for a live stream's segments). glibc maps a block that size apart
// from its heaps, but freeing one raises its mapping threshold to that size,
// and its trim threshold to twice it, for the rest of the process: from then
// on those buffers come from the malloc arena of whichever mpv thread opens
// the file, and each arena keeps up to 20 MiB freed at its top, which
// malloc_trim does not give back either. Reopened live streams grew the
// program by hundreds of MB that way (bench/RESULTS.md, "Live soak"). Fixes
// both thresholds at glibc's starting values, once per process; false when
// malloc refused them (a sanitizer's allocator does).
bool fixMallocThresholds();

// loadfile of the address the page gave (suffix and all), replacing what
// plays; the result of mpv_command_node, checked and logged without the
// address. The first one fixes the malloc thresholds.
int mpvLoadStream(mpv_handle* core, std::string_view pageAddress);
