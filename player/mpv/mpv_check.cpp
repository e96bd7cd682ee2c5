#include "player/mpv/mpv_check.h"

#include <mpv/client.h>

#include <string>

int checkMpv(int code, std::string_view call, std::string_view subject, EngineFailure kind) {
  if (code >= 0) return code;
  if (code == MPV_ERROR_PROPERTY_UNAVAILABLE) kind = EngineFailure::ordinary;
  logEngineFailure(kind, call, subject,
                   std::string(mpv_error_string(code)) + " (" + std::to_string(code) + ")");
  return code;
}
