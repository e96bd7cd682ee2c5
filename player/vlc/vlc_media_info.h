// The stream information text that the page parses, from libvlc's media
// tracks: one block per track, video first, then audio, text and the rest.
#pragma once

#include <vlc/vlc.h>

#include <string>

std::string formatVlcMediaInfo(const libvlc_media_track_t* const* tracks, unsigned count);
