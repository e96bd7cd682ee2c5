// Makes libvlc's media for the address the page gave: the address without
// its header suffix, in the form libvlc opens (see vlcLocation), and the
// headers as options of that media, which its HTTP and adaptive streaming
// inputs read for every request.
#pragma once

#include <vlc/vlc.h>

#include <string>
#include <string_view>
#include <vector>

#include "player/common/stream_address.h"

// The media options that send address's headers. libvlc 3.0 sends a user
// agent and a referrer of an input's own, and no other header.
std::vector<std::string> vlcHeaderOptions(const StreamAddress& address);

// Null when libvlc makes no media of it (logged, without the address).
libvlc_media_t* newStreamMedia(libvlc_instance_t* instance, std::string_view pageAddress);
