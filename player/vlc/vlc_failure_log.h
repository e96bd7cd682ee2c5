// Says why a libvlc input could not be opened: libvlc's errors (the HTTP
// status, a refused certificate, a redirection loop, a refused connection)
// are gathered per input thread and logged once with the input's address
// when libvlc gives the input up (see StreamFailureReasons). The decoder
// libvlc chose for hardware decoding is logged as it opens. libvlc's other
// messages stay out of the log, as they stayed out of sight before.
#pragma once

#include <vlc/vlc.h>

#include <optional>
#include <string>
#include <string_view>

// The hardware decoder a libvlc notice names ("Using VA-API video decoder
// for hardware decoding"), or nothing for any other line.
std::optional<std::string> vlcHardwareDecoderNamed(std::string_view line);

// Routes the instance's log here; the instance may live as long as the process.
void attachVlcFailureLog(libvlc_instance_t* instance);
