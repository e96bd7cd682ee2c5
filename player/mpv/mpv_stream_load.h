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

// loadfile of the address the page gave (suffix and all), replacing what
// plays; the result of mpv_command_node, checked and logged without the
// address.
int mpvLoadStream(mpv_handle* core, std::string_view pageAddress);
