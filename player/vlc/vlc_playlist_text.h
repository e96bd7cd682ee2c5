// The text of an M3U playlist as libvlc gets it from the player, which read
// it: libvlc 3 reads an entry's "#EXTVLCOPT" lines, but no "#EXTHTTP" line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "player/common/stream_address.h"

// The playlist with every entry resolved against base (the playlist's own
// address; an entry that cannot be resolved is left out with the lines
// before it), and right before each entry the User-Agent and Referer its
// lines give, as "#EXTVLCOPT" lines. libvlc's input takes the last option of
// a name, as m3uEntriesWithHeaders takes the last line of a name: where
// "#EXTVLCOPT" and "#EXTHTTP" both give a header, the line nearer the entry
// wins, as with mpv. Headers libvlc cannot send are named in the log.
std::string vlcPlaylistText(const std::string& base, std::string_view text);

// A playlist of one entry, address, opened with headers.
std::string vlcPlaylistOf(const std::string& address, const std::vector<StreamHeader>& headers);
