#include "player/vlc/vlc_failure_log.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

#include <glib.h>

#include "player/common/stream_failure.h"

namespace {

constexpr std::string_view kGivenUp = "VLC is unable to open the MRL '";
constexpr std::string_view kHardwareStart = "Using ";
constexpr std::string_view kHardwareEnd = " for hardware decoding";

// An input opens its access and demux on its own thread, where libvlc also
// says it gave up: what that thread said before is the reason.
thread_local StreamFailureReasons reasons;

// libvlc says which decoder serves the picture only as a notice; it says
// nothing when it decodes in software.
void noteHardwareDecoder(const char* format, va_list arguments) {
  if (std::string_view(format).rfind(kHardwareStart, 0) != 0) return;
  char text[256];
  va_list copy;
  va_copy(copy, arguments);
  std::vsnprintf(text, sizeof text, format, copy);
  va_end(copy);
  if (const auto decoder = vlcHardwareDecoderNamed(text))
    g_message("VLC decodes in hardware: %s (its frames copied back into memory)", decoder->c_str());
}

void onMessage(void*, int level, const libvlc_log_t*, const char* format, va_list arguments) {
  if (!format) return;
  if (level == LIBVLC_NOTICE) noteHardwareDecoder(format, arguments);
  if (level < LIBVLC_ERROR) return;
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

std::optional<std::string> vlcHardwareDecoderNamed(std::string_view line) {
  if (line.size() <= kHardwareStart.size() + kHardwareEnd.size() ||
      line.rfind(kHardwareStart, 0) != 0 || !line.ends_with(kHardwareEnd))
    return std::nullopt;
  return std::string(line.substr(kHardwareStart.size(),
                                 line.size() - kHardwareStart.size() - kHardwareEnd.size()));
}

void attachVlcFailureLog(libvlc_instance_t* instance) {
  if (instance) libvlc_log_set(instance, &onMessage, nullptr);
}
