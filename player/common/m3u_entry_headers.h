// The HTTP headers an M3U playlist gives its entries, as IPTV services hand
// playlists out: "#EXTVLCOPT:http-user-agent=..." and
// "#EXTVLCOPT:http-referrer=..." lines, or an "#EXTHTTP:{...}" line with a
// JSON object of headers, before the entry's address. The values are secrets
// of the service: they go to the engines' requests and never to a log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "player/common/stream_address.h"

struct M3uEntry {
  std::string location;  // as the playlist gives it, maybe relative
  std::vector<StreamHeader> headers;
};

// The entries of an M3U text that have headers. A header whose name is not
// an HTTP token or whose value holds control characters is left out (a line
// break in a value would let the playlist write headers of its own).
std::vector<M3uEntry> m3uEntriesWithHeaders(std::string_view text);

// Whether an address names an M3U playlist of channels (".m3u", not an HLS
// ".m3u8"), judged by its path alone.
bool isM3uPlaylistAddress(std::string_view location);

// location resolved against the playlist's own address; empty when it cannot be.
std::string resolveEntry(const std::string& playlist, const std::string& location);

// The playlist's text with every entry resolved against its address (an entry
// that cannot be resolved is left out) and an "#EXTM3U" first line, so that
// the engine can play the text as it was read, without fetching it again.
std::string m3uWithResolvedEntries(const std::string& playlist, std::string_view text);
