#include "player/vlc/vlc_failure_log.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

#include "player/common/stream_failure.h"

namespace {

constexpr std::string_view kGivenUp = "VLC is unable to open the MRL '";

// An input opens its access and demux on its own thread, where libvlc also
// says it gave up: what that thread said before is the reason.
thread_local StreamFailureReasons reasons;

void onMessage(void*, int level, const libvlc_log_t*, const char* format, va_list arguments) {
  if (level < LIBVLC_ERROR || !format) return;
  char text[1024];
  va_list copy;
  va_copy(copy, arguments);
  std::vsnprintf(text, sizeof text, format, copy);
  va_end(copy);
  const std::string_view line = text;
  if (line.rfind(kGivenUp, 0) == 0) {
    const std::string_view rest = line.substr(kGivenUp.size());
    reasons.report(rest.substr(0, rest.rfind('\'')));
  } else if (line != "Your input can't be opened") {
    reasons.add(line);
  }
}

}  // namespace

void attachVlcFailureLog(libvlc_instance_t* instance) {
  if (instance) libvlc_log_set(instance, &onMessage, nullptr);
}
