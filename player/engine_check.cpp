#include "player/engine_check.h"

#include <glib.h>
#include <mpv/client.h>
#include <vlc/vlc.h>

#include <string>

namespace {

void logFailure(EngineFailure kind, std::string_view call, std::string_view subject,
                std::string_view reason) {
  std::string line(call);
  if (!subject.empty()) line.append(" ").append(subject);
  line.append(" failed: ").append(reason);
  const GLogLevelFlags level =
      kind == EngineFailure::ordinary ? G_LOG_LEVEL_DEBUG : G_LOG_LEVEL_WARNING;
  g_log(G_LOG_DOMAIN, level, "%s", line.c_str());
}

}  // namespace

int checkMpv(int code, std::string_view call, std::string_view subject, EngineFailure kind) {
  if (code >= 0) return code;
  if (code == MPV_ERROR_PROPERTY_UNAVAILABLE) kind = EngineFailure::ordinary;
  logFailure(kind, call, subject,
             std::string(mpv_error_string(code)) + " (" + std::to_string(code) + ")");
  return code;
}

void logVlcFailure(std::string_view call, EngineFailure kind) {
  // libvlc keeps the last error of each thread until it is cleared.
  const char* message = libvlc_errmsg();
  logFailure(kind, call, {}, message ? message : "libvlc gave no reason");
  libvlc_clearerr();
}
