#include "player/vlc/vlc_check.h"

#include <vlc/vlc.h>

void logVlcFailure(std::string_view call, EngineFailure kind) {
  // libvlc keeps the last error of each thread until it is cleared.
  const char* message = libvlc_errmsg();
  logEngineFailure(kind, call, {}, message ? message : "libvlc gave no reason");
  libvlc_clearerr();
}
