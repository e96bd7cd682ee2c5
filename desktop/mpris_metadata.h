// The values the MPRIS interfaces publish for what the main player has.
#pragma once

#include <glib.h>

#include <cstdint>
#include <string>

#include "desktop/media_shell.h"

namespace desktop::mpris {

// "Playing", "Paused" or "Stopped".
const char* playbackStatus(Playback playback);

// The engine's title, else the last part of the address's path without its
// query, decoded; empty without an address.
std::string displayTitle(const NowPlaying& now);

// The object path that names track number `track` (counted up for each new
// address); the "no track" path when there is no address.
std::string trackId(const NowPlaying& now, std::uint64_t track);

// The Metadata map (a{sv}), floating: the track id, the title and the length
// when there is one. The address itself is not published: a stream's
// address can carry the user's access token.
GVariant* metadata(const NowPlaying& now, std::uint64_t track);

}  // namespace desktop::mpris
