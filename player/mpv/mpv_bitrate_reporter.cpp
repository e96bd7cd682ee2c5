#include "player/mpv/mpv_bitrate_reporter.h"

#include <chrono>

#include "player/mpv/mpv_check.h"
#include "player/mpv/mpv_player.h"
#include "player/common/page_notifications.h"

std::string mpvBitrateReportValue(std::int64_t bitsPerSecond) {
  constexpr float perKibi = 0.0009765625f;
  const float megabits = static_cast<float>(bitsPerSecond) * perKibi * perKibi;
  return notify::cutAfterSecondDecimal(notify::formatFixed(megabits));
}

void runMpvBitrateReporter(MPVPlayer& player) {
  using std::chrono::milliseconds;
  while (player.running.sleepFor(milliseconds(5000))) {
    if (player.stateText() != notify::playing || !player.mpvHandle || !player.eventCallback) {
      continue;
    }
    std::int64_t bitsPerSecond = 0;
    if (checkMpv(
            mpv_get_property(player.mpvHandle, "video-bitrate", MPV_FORMAT_INT64, &bitsPerSecond),
            "mpv_get_property", "video-bitrate", EngineFailure::ordinary) < 0) {
      continue;
    }
    player.emit(player_event::Bitrate{mpvBitrateReportValue(bitsPerSecond)});
  }
}
