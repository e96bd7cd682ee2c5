// Makes libvlc's media for the address the page gave: the address without
// its header suffix, in the form libvlc opens (see vlcLocation), and the
// headers as options of that media, which its HTTP and adaptive streaming
// inputs read for every request. An M3U playlist the player reads for
// libvlc (see vlc_playlist_source.h).
#pragma once

#include <vlc/vlc.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "player/common/stream_address.h"
#include "player/vlc/vlc_playlist_source.h"

// The media options that send these headers. libvlc 3.0 sends a user agent
// and a referrer of an input's own, and no other header.
std::vector<std::string> vlcHeaderOptions(const std::vector<StreamHeader>& headers);

// Where the headers came from, for the log.
enum class HeaderSource { address, playlist };

// A warning naming the headers libvlc cannot send (never a value), said once
// a process for each source: a stream that needs another header is refused by
// its server, and the log is where to learn why.
void logUnsentHeaders(const std::vector<StreamHeader>& headers, HeaderSource source);

// Null when libvlc makes no media of it (logged, without the address).
// playlistReads: the player's, which end a playlist read under way.
libvlc_media_t* newStreamMedia(libvlc_instance_t* instance, std::string_view pageAddress,
                               std::shared_ptr<VlcPlaylistReads> playlistReads);
