#include "player/common/engine_check.h"

#include <glib.h>

#include <string>

void logEngineFailure(EngineFailure kind, std::string_view call, std::string_view subject,
                      std::string_view reason) {
  std::string line(call);
  if (!subject.empty()) line.append(" ").append(subject);
  line.append(" failed: ").append(reason);
  const GLogLevelFlags level =
      kind == EngineFailure::ordinary ? G_LOG_LEVEL_DEBUG : G_LOG_LEVEL_WARNING;
  g_log(G_LOG_DOMAIN, level, "%s", line.c_str());
}
