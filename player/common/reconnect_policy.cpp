#include "player/common/reconnect_policy.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

std::optional<std::chrono::milliseconds> ReconnectPolicy::nextPause(Clock::time_point now) {
  if (gaveUp_) return std::nullopt;
  std::chrono::milliseconds pause = schedule_.first;
  if (!lossAt_) {
    lossAt_ = now;
  } else {
    pause = std::min(lastPause_ * 2, schedule_.longest);
  }
  if (now + pause - *lossAt_ > schedule_.giveUpAfter) {
    gaveUp_ = true;
    return std::nullopt;
  }
  lastPause_ = pause;
  return pause;
}

void ReconnectPolicy::reset() {
  lossAt_.reset();
  lastPause_ = std::chrono::milliseconds{0};
  gaveUp_ = false;
}

bool isNetworkAddress(std::string_view address) {
  const auto colon = address.find("://");
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string scheme(address.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme != "file";
}

bool mpvStreamIsLive(bool seekable, std::optional<std::int64_t> fileSize,
                     std::string_view fileFormat) {
  if (seekable) return false;
  const bool playlistDriven = fileFormat == "hls" || fileFormat == "dash";
  return playlistDriven || !fileSize || *fileSize <= 0;
}

bool vlcStreamReachedItsEnd(const VlcEndFacts& facts) {
  constexpr float kNearTheEnd = 0.9f;
  if (facts.lengthAtStart && facts.lengthMs > 0) return true;
  return facts.position >= kNearTheEnd;
}
